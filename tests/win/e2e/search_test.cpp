// Whole searches through the real window: the listing commands, the list
// file and the scan, against real files.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/row_collector.h"
#include "harness/temp_folder.h"
#include "platform/unique_handle.h"

namespace {

using Rows = std::vector<std::wstring>;

Rows sorted(Rows rows) {
  std::sort(rows.begin(), rows.end());
  return rows;
}

class SearchTest : public testing::Test {
 protected:
  void SetUp() override {
    data = root / L"data";
    makeFolder(data);
  }

  // A file under the data folder, made with its parents.
  std::wstring put(const std::wstring& name, const std::string& bytes) { return putFile(data, name, bytes); }

  std::vector<std::string> listLines(const Kestrune& app) {
    return textLines(readListFile(app.listFile()).value_or(""));
  }

  TempFolder root;
  std::wstring data;
};

TEST_F(SearchTest, MatchesWithoutRegardToCaseUnlessCaseSensitive) {
  const auto upper = put(L"upper.txt", "say HELLO there");
  const auto lower = put(L"lower.txt", "say hello there");
  const auto mixed = put(L"mixed.txt", "say HeLLo there");
  put(L"none.txt", "nothing to see");
  const auto grave = put(L"grave.txt", "caf\xC0 au lait");  // A grave in cp1252
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());

  app.search(L"Hello", L"*.txt", data);
  EXPECT_EQ(sorted(app.rows()), sorted({upper, lower, mixed}));
  app.search(L"hello", L"*.txt", data, true);
  EXPECT_EQ(app.rows(), Rows{lower});
  app.search(L"caf\u00e0", L"*.txt", data);  // a grave matches A grave
  EXPECT_EQ(app.rows(), Rows{grave});
  app.search(L"caf\u00e0", L"*.txt", data, true);
  EXPECT_TRUE(app.rows().empty());
  EXPECT_EQ(app.selectedRow(), LB_ERR) << "no row is selected after a search";
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, FindsTheTextAnywhereInBinaryContentInUtf16Too) {
  const auto first = put(L"first.bin", "needle and more");
  const auto last = put(L"last.bin", std::string("\0\x01\xff\0 binary then needle", 24));
  put(L"short.bin", "needl");
  put(L"empty.bin", "");
  const auto wide = put(L"wide.bin", std::string("n\0e\0e\0d\0l\0e\0", 12));
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"needle", L"*.bin", data);
  EXPECT_EQ(sorted(app.rows()), sorted({first, last, wide}));
  EXPECT_EQ(app.close(), 0u);
}

// Each file holds "Hello M\u00fcller" (or nothing like it) in one encoding;
// every search is run with an ASCII text and with a text beyond ASCII.
TEST_F(SearchTest, FindsTheTextInWhateverEncodingItsFileHoldsIt) {
  const std::wstring text = L"Hello M\u00fcller";
  const std::string binary("\0\x01\x02\xff\x7f\0\x10\x80", 8);
  const struct {
    const wchar_t* name;
    std::string bytes;
    bool holds;
  } files[] = {
      {L"ansi.txt", toAnsi(text), true},
      {L"utf8.txt", utf8Bytes(text), true},
      {L"utf8-marked.txt", "\xEF\xBB\xBF" + utf8Bytes(text), true},
      {L"utf16le.txt", "\xFF\xFE" + littleEndianBytes(text), true},
      {L"utf16be.txt", "\xFE\xFF" + bigEndianBytes(text), true},
      {L"even.bin", binary + littleEndianBytes(text) + binary, true},
      {L"odd.bin", binary + "\x01" + littleEndianBytes(text) + binary, true},
      {L"across-units.txt", "\xFF\xFEx" + littleEndianBytes(text) + "x", false},
      {L"le-in-be.txt", "\xFE\xFF" + littleEndianBytes(text), false},
      {L"be-in-le.txt", "\xFF\xFE" + bigEndianBytes(text), false},
      {L"none.txt", utf8Bytes(L"Hallo Mueller, Hell o M\u00fc ller"), false},
  };
  Rows holding;
  for (const auto& f : files) {
    const std::wstring path = put(f.name, f.bytes);
    if (f.holds) holding.push_back(path);
  }
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  const struct {
    const wchar_t* text;
    bool caseSensitive;
    bool found;
  } searches[] = {
      {L"hello", false, true},      {L"HELLO", false, true},       {L"Hello", true, true},
      {L"hello", true, false},      {L"m\u00fcller", false, true}, {L"M\u00dcLLER", false, true},
      {L"M\u00fcller", true, true}, {L"M\u00dcller", true, false}, {L"o M\u00fcl", false, true},
  };
  for (const auto& s : searches) {
    SCOPED_TRACE(testing::Message() << toAnsi(s.text) << (s.caseSensitive ? ", case-sensitive" : ""));
    app.search(s.text, L"*.txt *.bin", data, s.caseSensitive);
    EXPECT_EQ(sorted(app.rows()), s.found ? sorted(holding) : Rows{});
  }
  EXPECT_EQ(app.close(), 0u);
}

// A match cut by the end of the first piece the scan reads (256 KiB), at
// every byte of the text, in every form.
TEST_F(SearchTest, FindsAMatchThatTheEndOfAPieceCutsInEveryForm) {
  constexpr std::size_t Piece = 256 * 1024;
  const std::wstring text = L"M\u00fcller";
  const struct {
    const wchar_t* form;
    std::string mark;
    std::string bytes;
  } forms[] = {
      {L"ansi", "", toAnsi(text)},
      {L"utf8", "", utf8Bytes(text)},
      {L"le", "\xFF\xFE", littleEndianBytes(text)},
      {L"be", "\xFE\xFF", bigEndianBytes(text)},
      {L"le-unmarked", "", littleEndianBytes(text)},
  };
  Rows expected;
  for (const auto& f : forms)
    for (std::size_t cut = 1; cut < f.bytes.size(); ++cut) {
      // Marked files keep the text on whole units.
      const std::size_t at = Piece - cut - (f.mark.empty() ? 0 : cut % 2);
      std::string bytes = f.mark + std::string(at - f.mark.size(), '.') + f.bytes + "...";
      expected.push_back(put(std::wstring(f.form) + L"-" + std::to_wstring(cut) + L".txt", bytes));
    }
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  for (const bool caseSensitive : {false, true}) {
    app.search(text, L"*.txt", data, caseSensitive);
    EXPECT_EQ(sorted(app.rows()), sorted(expected));
  }
  EXPECT_EQ(app.close(), 0u);
}

// "Zq" 14,999 times and then "e" is a candidate at every other byte of a
// file of "Zq": confirmed over the whole text at each, such a search took
// minutes. Its time is linear now; the limit is generous.
TEST_F(SearchTest, APeriodicTextInAPeriodicFileEndsSoon) {
  std::wstring text;
  for (int i = 0; i < 14999; ++i) text += L"Zq";
  text += L"e";
  std::string periodic;
  for (int i = 0; i < (1 << 20); ++i) periodic += "Zq";
  put(L"periodic.txt", periodic);
  put(L"periodic16.txt", "\xFF\xFE" + littleEndianBytes(toWide(periodic)));
  const auto holding = put(L"holding.txt", periodic + toAnsi(text));
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  for (const bool caseSensitive : {false, true}) {
    ASSERT_TRUE(app.searchWithin(20000, text, L"*.txt", data, caseSensitive)) << "the search had not ended";
    EXPECT_EQ(app.rows(), Rows{holding});
  }
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, EmptyTextListsEveryCandidateFolderEntriesIncluded) {
  const auto a = put(L"a.txt", "x");
  const auto b = put(L"b.txt", "");
  makeFolder(data + L"\\folder.txt");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"", L"*.txt", data);
  EXPECT_EQ(sorted(app.rows()), sorted({a, b, data + L"\\folder.txt"}));
  // With a text, the folder entry is opened and is no match.
  app.search(L"x", L"*.txt", data);
  EXPECT_EQ(app.rows(), Rows{a});
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, ListsPatternsInTheirOrderAndABlankBoxListsEverythingOnce) {
  const auto bas = put(L"one.bas", "hit");
  const auto txt = put(L"two.txt", "hit");
  const auto other = put(L"three.dat", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());

  app.search(L"hit", L"*.txt *.bas", data);
  EXPECT_EQ(app.rows(), (Rows{txt, bas}));
  EXPECT_EQ(listLines(app), (std::vector<std::string>{"two.txt", "one.bas"}));

  // A file that two patterns both list gives two rows.
  app.search(L"hit", L"*.txt two.*", data);
  EXPECT_EQ(app.rows(), (Rows{txt, txt}));

  // A tab does not separate: "*.txt\t*.bas" is one pattern matching nothing.
  app.search(L"hit", L"*.txt\t*.bas", data);
  EXPECT_TRUE(app.rows().empty());

  // A box of blanks alone, or an empty one, is one empty pattern, which lists
  // every entry of the folder once.
  for (const wchar_t* blanks : {L"", L" ", L"   "}) {
    app.search(L"hit", blanks, data);
    EXPECT_EQ(sorted(app.rows()), sorted({bas, txt, other})) << '"' << blanks << '"';
  }
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, BlanksTooManyAroundPatternsListNothingMore) {
  const auto txt = put(L"a.txt", "hit");
  const auto log = put(L"b.log", "hit");
  put(L"prog.exe", "hit");
  put(L"notes.doc", "hit");
  const auto deepTxt = put(L"sub\\c.txt", "hit");
  put(L"sub\\d.doc", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  const struct {
    const wchar_t* patterns;
    bool subfolders;
    Rows rows;  // in this order
  } cases[] = {
      {L"*.txt ", false, {txt}},
      {L" *.txt", false, {txt}},
      {L"*.txt  *.log", false, {txt, log}},
      {L"  *.txt   *.log  ", false, {txt, log}},
      {L"*.txt ", true, {txt, deepTxt}},
      {L"*.txt  *.log", true, {txt, deepTxt, log}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.patterns << "\" subfolders " << c.subfolders);
    app.search(L"hit", c.patterns, data, false, c.subfolders);
    EXPECT_EQ(app.rows(), c.rows);
    EXPECT_EQ(listLines(app).size(), c.rows.size()) << "one listing per pattern, no more";
    EXPECT_EQ(app.text(IDC_FILE_PATTERNS), c.patterns) << "the box keeps the text as typed";
  }
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, AFolderPastedInQuotesIsTheFolderBetweenThem) {
  const auto top = put(L"a.txt", "hit");
  const auto deep = put(L"sub\\b.txt", "hit");
  const std::wstring quoted = L"\"" + data + L"\"";
  {
    Kestrune app(root / L"app");
    ASSERT_TRUE(app.window());
    app.search(L"hit", L"*.txt", quoted);
    EXPECT_EQ(app.rows(), Rows{top}) << "a bare row joins the folder between the quotes";
    app.search(L"hit", L"*.txt", quoted, false, true);
    EXPECT_EQ(sorted(app.rows()), sorted({top, deep}));
    // Any other quote still lists nothing, and says why; the list file of
    // the search before stays as it was.
    const std::vector<std::string> before = listLines(app);
    for (const std::wstring& other : {L"\"" + data, data + L"\"", L"\"" + data + L"\" ", L"\"" + data + L"\"x\""}) {
      const std::optional<ShownMessage> shown = app.searchExpectingMessage(L"hit", L"*.txt", other);
      ASSERT_TRUE(shown) << toAnsi(other);
      EXPECT_NE(shown->text.find(L"double quote"), std::wstring::npos) << toAnsi(shown->text);
      EXPECT_TRUE(app.rows().empty()) << toAnsi(other);
      EXPECT_EQ(listLines(app), before) << toAnsi(other) << ": no command ran";
    }
    app.search(L"hit", L"*.txt", quoted);
    EXPECT_EQ(app.text(IDC_FOLDER), quoted) << "the box keeps the text as typed";
    EXPECT_EQ(app.close(), 0u);
  }
  // The settings keep it as typed too, and the next run searches the same.
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  EXPECT_EQ(app.text(IDC_FOLDER), quoted);
  app.click(IDC_SEARCH_BUTTON);
  EXPECT_EQ(app.rows(), Rows{top});
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, RecursiveRowsAreFullPathsBareRowsJoinTheFolder) {
  const auto top = put(L"top.txt", "hit");
  const auto deep = put(L"sub\\deeper\\deep.txt", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", data + L"\\\\", false, true);  // trailing backslashes are dropped
  EXPECT_EQ(sorted(app.rows()), sorted({top, deep}));
  for (const std::string& line : listLines(app)) EXPECT_EQ(line.find(toAnsi(data)), 0u) << line;

  app.search(L"hit", L"*.txt", data + L"\\", false, false);
  EXPECT_EQ(app.rows(), Rows{top});
  EXPECT_EQ(listLines(app), std::vector<std::string>{"top.txt"});
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, BareRowsOfAPatternWithAFolderPartJoinTheFolderDirListed) {
  const auto top = put(L"top.txt", "hit");
  const auto docs = put(L"docs\\d.txt", "hit");
  const auto sub = put(L"docs\\sub\\s.txt", "hit");
  const std::wstring outside = root / L"x\\x.txt";
  makeFolder(root / L"x");
  writeFile(outside, "hit");
  // Beside each real match, a decoy of the same name in the search folder.
  const auto decoyD = put(L"d.txt", "hit");
  const auto decoyS = put(L"s.txt", "hit");
  const auto decoyX = put(L"x.txt", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  const struct {
    const wchar_t* patterns;
    Rows rows;
  } cases[] = {
      {L"*.txt", sorted({top, decoyD, decoyS, decoyX})},
      {L"docs\\*.txt", {docs}},
      {L"docs", {docs}},  // DIR lists the folder's contents; its "sub" entry holds nothing
      {L"docs\\sub\\*.txt", {sub}},
      {L"..\\x\\*.txt", {data + L"\\..\\x\\x.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toAnsi(c.patterns));
    app.search(L"hit", c.patterns, data);
    EXPECT_EQ(sorted(app.rows()), c.rows);
  }
  // Several patterns in one search: each command's lines join its own folder.
  app.search(L"hit", L"docs\\sub\\*.txt ..\\x\\*.txt docs\\*.txt", data);
  EXPECT_EQ(app.rows(), (Rows{sub, data + L"\\..\\x\\x.txt", docs}));
  // With an empty text the folder entry is a row too, under the listed folder.
  app.search(L"", L"docs", data);
  EXPECT_EQ(sorted(app.rows()), sorted({docs, data + L"\\docs\\sub"}));
  // Recursive rows are DIR's full paths, as they were.
  app.search(L"hit", L"docs\\*.txt", data, false, true);
  EXPECT_EQ(sorted(app.rows()), sorted({docs, sub}));
  std::vector<std::string> listed = listLines(app);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{toAnsi(docs), toAnsi(sub)}));
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, AFolderInWhichCmdWouldExpandAVariableIsNotListed) {
  wchar_t os[32] = L"";
  ASSERT_GT(GetEnvironmentVariableW(L"OS", os, 32), 0u) << "the test needs OS set, as Windows and Wine set it";
  // What the interpreter would list instead, holding the text as well.
  const auto decoy = put(std::wstring(L"p") + os + L"q\\decoy.txt", "hit");
  put(L"p%OS%q\\real.txt", "hit");
  const auto lone = put(L"100%\\lone.txt", "hit");
  const auto undefined = put(L"p%KESTRUNE_NOT_SET%q\\undefined.txt", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  for (const wchar_t* folder : {L"p%OS%q", L"p%os%q", L"p%OS:~0,20%q"}) {
    SCOPED_TRACE(toAnsi(folder));
    for (const bool recursive : {false, true}) {
      for (const wchar_t* text : {L"hit", L""}) {
        const std::optional<ShownMessage> shown =
            app.searchExpectingMessage(text, L"*.txt", data + L"\\" + folder, false, recursive);
        ASSERT_TRUE(shown);
        EXPECT_NE(shown->text.find(L"%"), std::wstring::npos) << "names the variable: " << toAnsi(shown->text);
        EXPECT_TRUE(app.rows().empty());
      }
    }
    EXPECT_EQ(readFile(app.listFile()).value_or(""), "") << "no command ran";
  }
  // A pattern alone can do the same: it is passed over, and named.
  const std::optional<ShownMessage> shown = app.searchExpectingMessage(L"", L"p%OS%q\\*.txt", data);
  ASSERT_TRUE(shown);
  EXPECT_NE(shown->text.find(L"\"p%OS%q\\*.txt\""), std::wstring::npos) << toAnsi(shown->text);
  EXPECT_TRUE(app.rows().empty());
  // A lone percent sign, or a pair around a name nothing defines, is listed.
  app.search(L"hit", L"*.txt", data + L"\\100%", false, true);
  EXPECT_EQ(app.rows(), Rows{lone});
  app.search(L"hit", L"*.txt", data + L"\\p%KESTRUNE_NOT_SET%q", false, true);
  EXPECT_EQ(app.rows(), Rows{undefined});
  EXPECT_TRUE(fileExists(decoy));
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, TwoCopiesFromOneFolderEachShowOnlyTheirOwnRows) {
  // Every file holds both texts, so a line of the other copy's listing, or
  // one lost to its removal of the list file, shows in the rows.
  Rows alpha, beta;
  for (int i = 0; i < 30; ++i) {
    alpha.push_back(put(L"alpha\\a" + std::to_wstring(i) + L".txt", "alpha beta"));
    beta.push_back(put(L"beta\\b" + std::to_wstring(i) + L".txt", "alpha beta"));
  }
  // Three commands each, so that the two listings overlap.
  auto thrice = [](const Rows& rows) {
    Rows all;
    for (int i = 0; i < 3; ++i) all.insert(all.end(), rows.begin(), rows.end());
    return sorted(all);
  };
  const std::wstring appFolder = root / L"app";
  Kestrune first(appFolder);
  Kestrune second(appFolder);
  ASSERT_TRUE(first.window());
  ASSERT_TRUE(second.window());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    first.startSearch(L"alpha", L"*.txt *.txt *.txt", data + L"\\alpha", false, true);
    second.startSearch(L"beta", L"*.txt *.txt *.txt", data + L"\\beta", false, true);
    first.settle();
    second.settle();
    EXPECT_EQ(sorted(first.rows()), thrice(alpha));
    EXPECT_EQ(sorted(second.rows()), thrice(beta));
  }
  EXPECT_EQ(first.close(), 0u);
  EXPECT_EQ(second.close(), 0u);
}

TEST_F(SearchTest, FolderWithBlanksAndShellCharactersIsListedLikeAnyOther) {
  const auto hit = put(L"my & data (1);^=,\\file & more.txt", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", data + L"\\my & data (1);^=,");
  EXPECT_EQ(app.rows(), Rows{hit});
  app.search(L"hit", L"file&*.txt f*", data + L"\\my & data (1);^=,");
  EXPECT_EQ(app.rows(), Rows{hit});
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, StartedWithoutAConsoleItListsAndFindsTheSame) {
  // As the desktop starts it, with no console. Given a console of its own,
  // Wine's interpreter writes the list in the OEM code page, which has no
  // euro sign: that file would be lost, and the list would differ from the
  // one written under a console the program inherits.
  const auto top = put(L"caf\u00e9 & cr\u00e8me.txt", "a hit");
  const auto deep = put(L"my & data (1)\\\u20ac na\u00efve \u00df.txt", "HIT");
  put(L"my & data (1)\\miss.txt", "nothing");
  const auto dat = put(L"my & data (1)\\other.dat", "hit");
  Kestrune desktop(root / L"desktop", L"", StartConsole::None);
  ASSERT_TRUE(desktop.window());
  desktop.search(L"hit", L"*.txt *.dat", data, false, true);
  EXPECT_EQ(sorted(desktop.rows()), sorted({top, deep, dat}));
  EXPECT_TRUE(desktop.searchExpectingMessage(L"hit", L"*.txt", data + L"\\missing", false, true));
  EXPECT_TRUE(desktop.rows().empty());
  desktop.search(L"hit", L"caf*", data, false, false);
  EXPECT_EQ(desktop.rows(), Rows{top});

  Kestrune prompt(root / L"prompt");
  ASSERT_TRUE(prompt.window());
  for (const bool subfolders : {false, true}) {
    desktop.search(L"hit", L"*.txt *", data, false, subfolders);
    prompt.search(L"hit", L"*.txt *", data, false, subfolders);
    EXPECT_EQ(readFile(desktop.listFile()), readFile(prompt.listFile()));
    EXPECT_EQ(desktop.rows(), prompt.rows());
  }
  EXPECT_EQ(desktop.close(), 0u);
  EXPECT_EQ(prompt.close(), 0u);
}

TEST_F(SearchTest, ADoubleQuoteStopsItsCommandOnly) {
  const auto bas = put(L"one.bas", "hit");
  const auto txt = put(L"two.txt", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  const std::optional<ShownMessage> skipped = app.searchExpectingMessage(L"hit", L"*.bas a\"b *.txt", data);
  ASSERT_TRUE(skipped);
  EXPECT_NE(skipped->text.find(L"\"a\"b\""), std::wstring::npos) << "names the pattern";
  EXPECT_EQ(app.rows(), (Rows{bas, txt}));

  const std::vector<std::string> before = listLines(app);
  EXPECT_TRUE(app.searchExpectingMessage(L"hit", L"*.bas *.txt", data + L"\\\""));
  EXPECT_TRUE(app.rows().empty());
  EXPECT_EQ(listLines(app), before) << "no command ran";
  EXPECT_EQ(app.close(), 0u);
}

// What best fit would make of a text: the look-alike a character that the
// code page cannot spell would become.
std::wstring bestFitOf(const std::wstring& text) {
  char bytes[64] = {};
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), bytes, sizeof bytes - 1, nullptr,
                      nullptr);
  return toWide(bytes);
}

TEST_F(SearchTest, ACharacterTheCodePageCannotSpellIsNeverReadAsALookAlike) {
  const std::wstring lodz = L"\u0141\u00f3d\u017a";  // Łódź
  const std::wstring slashed = L"a\u2215b";          // with a division slash
  ASSERT_NE(bestFitOf(lodz), lodz) << "the test needs a code page without Ł";
  // Decoys where best fit would look: the folder and the file its look-alike
  // names, a real subfolder a\b, and a file holding the look-alike text; and
  // one holding the stand-in text "?ód?".
  put(bestFitOf(lodz) + L"\\hit.txt", "hit");
  put(bestFitOf(lodz) + L".txt", "hit");
  put(L"stand-in.txt", toAnsi(lodz));
  put(L"a\\b\\hit.txt", "hit");
  put(L"lodz.txt", "hit in " + toAnsi(bestFitOf(lodz)) + " and Lodz");
  const auto bas = put(L"hit.bas", "hit");
  makeFolder(data + L"\\" + lodz);
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());

  // The folder is listed as typed: it holds nothing, and its look-alike is
  // never listed.
  for (const wchar_t* text : {L"hit", L""}) {
    app.search(text, L"*.txt *.bas", data + L"\\" + lodz, false, true);
    EXPECT_TRUE(app.rows().empty());
    EXPECT_TRUE(listLines(app).empty()) << "nothing was listed";
  }
  // A division slash is no separator: no such folder is there, and that is said.
  EXPECT_TRUE(app.searchExpectingMessage(L"hit", L"*.txt *.bas", data + L"\\" + slashed, false, true));
  EXPECT_TRUE(app.rows().empty());
  // A pattern is listed as typed too: nothing bears that name.
  app.search(L"hit", lodz + L".txt *.bas", data);
  EXPECT_EQ(app.rows(), Rows{bas});
  EXPECT_EQ(listLines(app), std::vector<std::string>{"hit.bas"});
  // A search text holds the same letters only as typed: one that the code
  // page cannot spell is in no ANSI file, neither as its stand-in nor as its
  // look-alike, and is searched in UTF-8 and UTF-16 only, with no word.
  for (const bool caseSensitive : {false, true}) {
    app.search(lodz, L"*.txt", data, caseSensitive);
    EXPECT_TRUE(app.rows().empty());
  }
  app.search(L"Lodz", L"*.txt", data);
  EXPECT_EQ(app.rows(), Rows{data + L"\\lodz.txt"}) << "the fixture holds the look-alike";
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, LeavesTheListFileAndNeverLeaksAStaleOne) {
  const auto fresh = put(L"fresh.txt", "hit");
  const auto stale = put(L"stale.dat", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", data);
  EXPECT_EQ(listLines(app), std::vector<std::string>{"fresh.txt"});

  // A list file that names a real match, hidden, system and read-only.
  writeFile(app.listFile(), utf16Bytes(stale + L"\r\n"));
  SetFileAttributesW(app.listFile().c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
  app.search(L"hit", L"*.txt", data, false, true);
  EXPECT_EQ(app.rows(), Rows{fresh});
  EXPECT_EQ(listLines(app), std::vector<std::string>{toAnsi(fresh)});
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, EmptiesTheResultListEvenWhenNothingIsListed) {
  const auto hit = put(L"hit.txt", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", data);
  ASSERT_EQ(app.rows(), Rows{hit});
  EXPECT_TRUE(app.searchExpectingMessage(L"hit", L"*.txt", data + L"\\missing"));
  EXPECT_TRUE(app.rows().empty());
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, RunsTheSystemCommandInterpreterNeverADecoy) {
  const auto hit = put(L"hit.txt", "hit");
  const std::wstring appFolder = root / L"app";
  const std::wstring working = root / L"work";
  makeFolder(appFolder);
  makeFolder(working);
  const std::wstring recorder = programFolder() + L"recorder.exe";
  ASSERT_TRUE(CopyFileW(recorder.c_str(), (appFolder + L"\\cmd.exe").c_str(), FALSE));
  ASSERT_TRUE(CopyFileW(recorder.c_str(), (working + L"\\cmd.exe").c_str(), FALSE));
  Kestrune app(appFolder, working);
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", data);
  EXPECT_EQ(app.rows(), Rows{hit});
  EXPECT_FALSE(fileExists(appFolder + L"\\recorded.txt"));
  EXPECT_FALSE(fileExists(working + L"\\recorded.txt"));
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, FindsCandidatesWhosePathsPassTheOldLengthLimit) {
  // A folder that DIR still lists, holding a name that takes the joined
  // candidate path past 260 characters.
  std::wstring deepFolder = L"deep";
  while (data.size() + deepFolder.size() < 200) deepFolder += L"\\folder";
  const std::wstring longName = std::wstring(120, L'n') + L".txt";
  const auto deep = put(deepFolder + L"\\" + longName, "hit");
  ASSERT_GT(deep.size(), 300u);
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", data + L"\\" + deepFolder);
  EXPECT_EQ(app.rows(), Rows{deep});
  app.search(L"hit", L"*.txt", data, false, true);
  EXPECT_EQ(app.rows(), Rows{deep});
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, SearchesFilesOthersHoldOpenUnlessTheyShareNothing) {
  const auto shared = put(L"shared.txt", "hit");
  const auto exclusive = put(L"exclusive.txt", "hit");
  const UniqueHandle writer(CreateFileW(shared.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  const UniqueHandle locker(
      CreateFileW(exclusive.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(writer);
  ASSERT_TRUE(locker);
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", data);
  EXPECT_EQ(app.rows(), Rows{shared});
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, FindsACandidateThatAnotherProgramHoldsOpenWithDeleteAccess) {
  const auto held = put(L"held.txt", "hit");
  // As a program that may rename or delete the file while it has it open.
  const UniqueHandle holder(CreateFileW(held.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(holder);
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", data);
  EXPECT_EQ(app.rows(), Rows{held});
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, AnUpperCaseNeedleBeyondAsciiIsLoweredByTheCodePage) {
  const auto acute = put(L"acute.txt", "caf\xE9 noir");  // e acute in cp1252
  put(L"plain.txt", "cafe noir");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"CAF\u00c9", L"*.txt", data);
  EXPECT_EQ(app.rows(), Rows{acute});
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, EnterInTheInputsRunsASearch) {
  const auto hit = put(L"hit.txt", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.setText(IDC_SEARCH_TEXT, L"hit");
  app.setText(IDC_FILE_PATTERNS, L"*.txt");
  app.setText(IDC_FOLDER, data);
  for (int id :
       {IDC_SEARCH_TEXT, IDC_FILE_PATTERNS, IDC_FOLDER, IDC_CASE_SENSITIVE, IDC_SUBFOLDERS, IDC_SEARCH_BUTTON}) {
    SCOPED_TRACE(id);
    SendMessageW(app.control(IDC_RESULTS), LB_RESETCONTENT, 0, 0);
    app.focus(id);
    app.pressKey(VK_RETURN, L'\r');
    app.settle();
    EXPECT_EQ(app.rows(), Rows{hit});
  }
  // Alt+S clicks "&Search" from anywhere.
  SendMessageW(app.control(IDC_RESULTS), LB_RESETCONTENT, 0, 0);
  app.focus(IDC_FOLDER);
  app.pressKey('S', L's', true);
  app.settle();
  EXPECT_EQ(app.rows(), Rows{hit});
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, CheckBoxClicksStartNothing) {
  put(L"hit.txt", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.setText(IDC_FOLDER, data);
  app.click(IDC_CASE_SENSITIVE);
  app.click(IDC_SUBFOLDERS);
  EXPECT_EQ(app.checkState(IDC_CASE_SENSITIVE), BST_CHECKED);
  EXPECT_FALSE(fileExists(app.listFile()));
  EXPECT_TRUE(app.rows().empty());
  EXPECT_EQ(app.close(), 0u);
}

}  // namespace
