// Word, Excel, PowerPoint and OpenDocument files searched in their text,
// never in their markup, member names or compressed bytes; a file that is no
// readable document searched as its bytes; a document that inflates to more
// than a gigabyte found at its end and stopped at once; a zip bomb passed
// over. The documents come from scripts/with-documents.sh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/physical_input.h"
#include "harness/screen_pixels.h"
#include "harness/temp_folder.h"
#include "harness/waiting.h"

namespace {

using Rows = std::vector<std::wstring>;
// In milliseconds: the bound for waits that should end far sooner, so that a hang fails the test
// instead of blocking it.
constexpr DWORD Patience = 60000;

// An unset variable gives an empty string, by which the tests know that they have no documents and
// skip themselves.
std::wstring folderNamed(const char* variable) {
  const char* folder = std::getenv(variable);
  return folder ? toWide(folder) : std::wstring();
}

// The names of the rows, in their order.
std::vector<std::wstring> namesOf(const Rows& rows) {
  std::vector<std::wstring> names;
  // Without a backslash rfind gives npos, and npos + 1 wraps round to 0, so the row is kept whole.
  for (const std::wstring& row : rows) names.push_back(row.substr(row.rfind(L'\\') + 1));
  return names;
}

struct Search {
  const char* what;
  std::wstring text;
  bool caseSensitive;
  std::vector<std::wstring> found;  // in the listing's order (DIR's: by name here)
};

TEST(DocumentTest, DocumentsAreSearchedInTheirTextOnly) {
  const std::wstring documents = folderNamed("KESTRUNE_DOCUMENTS");
  if (documents.empty()) GTEST_SKIP() << "run through scripts/with-documents.sh";
  // Each word is searched over all the documents, so a row too many fails as well as a row
  // missing. The cases with an empty list look for words in places that must not count as text, or
  // for words that only meet when two paragraphs or cells are joined without a break.
  const std::vector<Search> searches = {
      {"one run", L"invoice 4711", false, {L"letter.docx"}},
      {"split across runs, one in bold", L"Quarterly report", true, {L"letter.docx"}},
      {"in a table cell", L"Cellvalue", false, {L"letter.docx"}},
      {"a shared string of runs", L"Sharedstring", false, {L"book.xlsx"}},
      {"a cell's number and an inline string", L"31415", false, {L"book.xlsx"}},
      {"an inline string", L"Inlineword", false, {L"book.xlsx"}},
      {"on a slide", L"roadmap", false, {L"deck.pptx"}},
      {"in the notes of a slide", L"Speakernote", false, {L"deck.pptx"}},
      {"in a footnote", L"Footnotetext", false, {L"letter.docx"}},
      {"in a header", L"Headertext", false, {L"letter.docx"}},
      {"OpenDocument's header, in its styles", L"Kopfzeile", false, {L"letter.odt"}},
      {"with &", L"Smith & Sons", false, {L"letter.docx"}},
      {"beyond ASCII, in either case", L"GR\u00d6\u00dfE", false, {L"book.xlsx", L"letter.docx", L"letter.odt"}},
      {"OpenDocument's blanks", L"Offerte  0815", false, {L"letter.odt"}},
      {"a spreadsheet's cell", L"Tabellenwert", false, {L"sheet.ods"}},
      {"a presentation's text box", L"Folientext", false, {L"slides.odp"}},
      {"a part written in UTF-16", L"Widetext", false, {L"wide.docx"}},
      {"the chosen alternate content", L"Choiceword", false, {L"letter.docx"}},
      {"a renamed document, by its members", L"Renamedword", false, {L"renamed.dat"}},
      {"a plain zip, by its stored bytes", L"Plainzipword", false, {L"plain.zip"}},
      {"a damaged document, by its stored bytes", L"Damagedword", false, {L"damaged.docx"}},
      {"across two paragraphs", L"AlphaBeta", false, {}},
      {"across two table cells", L"CellvalueNextcell", false, {}},
      {"an attribute's value", L"Attrmarker", false, {}},
      {"a style's name", L"Stylemarker", false, {}},
      {"a field code", L"Fieldcodeword", false, {}},
      {"deleted text", L"Deletedword", false, {}},
      {"the fallback copy of alternate content", L"Fallbackword", false, {}},
      {"a layout's placeholder", L"Placeholdertitle", false, {}},
      // The damaged document is searched as its bytes, names and markup
      // included.
      {"a member's name", L"Content_Types", false, {L"damaged.docx"}},
      {"a stored mimetype", L"opendocument", false, {}},
      {"markup", L"w:document", false, {L"damaged.docx"}},
  };
  TempFolder root;
  // One program serves all the searches, so each also shows that nothing is left over from the one
  // before.
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  for (const Search& search : searches) {
    app.search(search.text, L"*", documents, search.caseSensitive);
    EXPECT_EQ(namesOf(app.rows()), search.found) << search.what;
  }
  // The empty text still lists every candidate.
  app.search(L"", L"*", documents);
  // The ten are the files named in the table above, from letter.docx to damaged.docx, each listed
  // once.
  EXPECT_EQ(app.rows().size(), 10u);
  EXPECT_EQ(app.close(), 0u);
}

TEST(DocumentTest, ADocumentOfMoreThanAGigabyteIsFoundByTheTextAtItsEnd) {
  const std::wstring huge = folderNamed("KESTRUNE_HUGE_DOCUMENT");
  if (huge.empty()) GTEST_SKIP() << "run through scripts/with-documents.sh";
  TempFolder root;
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  // The mask names the one file, so the result depends on reading it through to its end.
  app.search(L"last hit", L"huge.docx", huge);
  EXPECT_EQ(namesOf(app.rows()), std::vector<std::wstring>{L"huge.docx"});
  EXPECT_EQ(app.close(), 0u);
}

// The button's caption tells the state: it reads Stop while a search runs.
bool searching(const Kestrune& app) { return app.caption(IDC_SEARCH_BUTTON) == L"&Stop"; }
POINT centreOf(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
// Looks at the pixels on the screen, so a row counts only once it is painted, not when the list
// merely holds it.
bool aRowIsDrawn(const Kestrune& app) { return darkPixels(listRowsOnScreen(app.control(IDC_RESULTS))) > 0; }

enum class Stop { Escape, StopButton };

TEST(DocumentTest, EscapeOrTheStopButtonStopTheSearchInsideAHugeDocument) {
  const std::wstring huge = folderNamed("KESTRUNE_HUGE_DOCUMENT");
  if (huge.empty()) GTEST_SKIP() << "run through scripts/with-documents.sh";
  // Each way of stopping gets its own program and folder, so the second does not start from what
  // the first left behind.
  for (const Stop stop : {Stop::Escape, Stop::StopButton}) {
    SCOPED_TRACE(stop == Stop::Escape ? "Escape" : "the Stop button");
    TempFolder root;
    Kestrune app(root / L"app");
    ASSERT_TRUE(app.window());
    SetForegroundWindow(app.window());
    app.settle();
    // Key presses go to the window in front, and Windows may refuse SetForegroundWindow, so this
    // is checked before any key is sent.
    ASSERT_EQ(GetForegroundWindow(), app.window());
    const DWORD started = GetTickCount();
    // One command each, so that the three are read in this order.
    app.startSearch(L"hit", L"a.txt huge.docx z.txt", huge);
    ASSERT_TRUE(waitFor([&] { return aRowIsDrawn(app); }, Patience)) << "the first file's row was not drawn";
    // Well into the huge document, which takes seconds to inflate.
    while (GetTickCount() - started < 1000) Sleep(10);
    // If the search had already ended, the checks below would pass without anything having been
    // stopped.
    ASSERT_TRUE(searching(app)) << "the huge document was read too soon to be stopped";
    const DWORD pressed = GetTickCount();
    if (stop == Stop::Escape) {
      tapKeys({VK_ESCAPE});
    } else {
      // The click lands wherever the pointer is, so the pointer has to be moved first.
      movePointer(centreOf(screenRect(app.control(IDC_SEARCH_BUTTON))));
      clickMouse();
    }
    ASSERT_TRUE(waitFor([&] { return app.answers(); }, Patience));
    // The difference of two tick counts is unsigned and stays right even if the counter wraps
    // round between them.
    EXPECT_LT(GetTickCount() - pressed, 1000u) << "the window waited for the document's end";
    // The row found before the stop is kept, while huge.docx, broken off before its hit, and
    // z.txt, not yet begun, are missing.
    EXPECT_EQ(namesOf(app.rows()), std::vector<std::wstring>{L"a.txt"});
    EXPECT_TRUE(app.waitForItsChildren()) << "no interpreter is left running";
    EXPECT_EQ(app.close(), 0u);
  }
}

TEST(DocumentTest, AnOverlappingEntryBombEndsSoonAndTheProgramLives) {
  const std::wstring bomb = folderNamed("KESTRUNE_DOCUMENT_BOMB");
  if (bomb.empty()) GTEST_SKIP() << "run through scripts/with-documents.sh";
  TempFolder root;
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  // A thousand entries naming one member of 64 MiB: read as a document, a
  // search would inflate 64 GiB.
  const DWORD started = GetTickCount();
  // Two limits work here: Patience ends a search that hangs, and the 10 seconds below judge one
  // that ends but did too much work.
  ASSERT_TRUE(app.searchWithin(Patience, L"hit", L"*", bomb)) << "the search did not end";
  EXPECT_LT(GetTickCount() - started, 10000u) << "the bomb multiplied the work";
  // The mask lets every file in, so the missing row of the bomb shows that it was passed over and
  // the search went on to after.txt.
  EXPECT_EQ(namesOf(app.rows()), std::vector<std::wstring>{L"after.txt"});
  // A second search in the same process shows that the first left it able to work.
  app.search(L"hit", L"after.txt", bomb);
  EXPECT_EQ(namesOf(app.rows()), std::vector<std::wstring>{L"after.txt"}) << "the program lives on";
  EXPECT_EQ(app.close(), 0u);
}

}  // namespace
