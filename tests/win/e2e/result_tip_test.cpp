// The tip beside a result row: the line where the row's file first holds the
// text, read from the program's tooltip after the pointer rests on the row
// or the keyboard selects it; and the menu's copy of that line.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/popup_menu.h"
#include "harness/temp_folder.h"
#include "harness/waiting.h"
#include "platform/system_message.h"

namespace {

// Drives the running program with real pointer and key input and reads its tooltip window from
// outside the process, comparing the text with what each test file should give. The fixture writes
// the files before each test, and a test then starts the program, searches, points at a row or
// selects it, and polls until the tip or the clipboard holds the expected text. The pointer goes
// off the list before a tip is read, so that an earlier row's tip is not taken for the new one.
// The mouse pointer, the foreground window and the clipboard belong to the desktop, so these tests
// cannot run side by side on it.
constexpr DWORD TipTimeout = 10000;

// Travels through the LPARAM of EnumWindows: the process to look for goes in, its tooltip windows
// come out.
struct Tooltips {
  DWORD processId;
  std::vector<HWND> found;
};

// Tooltips are top-level windows, so EnumWindows reaches them. The class name has 16 characters
// and fits the buffer with its terminator. TRUE keeps the enumeration going, since a process can
// own several tooltips.
BOOL CALLBACK collectTooltip(HWND window, LPARAM context) {
  auto& tooltips = *reinterpret_cast<Tooltips*>(context);
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == tooltips.processId && std::wstring(name) == L"tooltips_class32") tooltips.found.push_back(window);
  return TRUE;
}

// The text of the program's tooltip that shows, or nothing.
std::optional<std::wstring> shownTip(const Kestrune& app) {
  Tooltips tooltips{app.processId(), {}};
  EnumWindows(collectTooltip, reinterpret_cast<LPARAM>(&tooltips));
  for (const HWND tip : tooltips.found) {
    // A tooltip window lives on while hidden, so finding one does not yet mean that a tip shows.
    if (!IsWindowVisible(tip)) continue;
    wchar_t text[1024] = {};
    // The system carries WM_GETTEXT's buffer across processes. TTM_GETTEXT would pass a pointer
    // that means nothing in the program's address space. The 1024 counts the terminator, so longer
    // text is cut at 1023 characters.
    SendMessageW(tip, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return std::wstring(text);
  }
  return std::nullopt;
}

// A search in a window tall enough to show every row.
void searchInTallWindow(const Kestrune& app, const std::wstring& text, const std::wstring& patterns,
                        const std::wstring& folder) {
  // In front, so that no other window covers the rows the pointer is to rest on.
  SetForegroundWindow(app.window());
  SetWindowPos(app.window(), nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
  app.settle();
  app.search(text, patterns, folder);
}

// The pointer moved as the mouse moves it.
void pointTo(POINT at) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute moves count 65536 steps across the primary screen, whatever its resolution. Adding
  // half the width before dividing rounds to the nearest step: x = 100 on a width of 1920 gives
  // (6553600 + 960) / 1920 = 3413, for an exact 3413.33.
  input.mi.dx = static_cast<LONG>((at.x * 65536 + GetSystemMetrics(SM_CXSCREEN) / 2) / GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = static_cast<LONG>((at.y * 65536 + GetSystemMetrics(SM_CYSCREEN) / 2) / GetSystemMetrics(SM_CYSCREEN));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
}

// pointInRow answers in the list's client coordinates, while pointTo needs screen coordinates.
POINT rowOnScreen(const Kestrune& app, int row) {
  POINT at = pointInRow(app, row);
  ClientToScreen(app.control(IDC_RESULTS), &at);
  return at;
}

// Away from the list, on the window's title bar, until no tip shows.
void pointAway(const Kestrune& app) {
  const RECT outer = app.outerRect();
  pointTo(POINT{outer.left + 40, outer.top + 8});
  EXPECT_TRUE(waitFor([&app] { return !shownTip(app); }, TipTimeout)) << "the tip went";
}

// The tip of `row` once it has its answer (not "…").
std::wstring tipOfRow(const Kestrune& app, int row) {
  pointAway(app);
  pointTo(rowOnScreen(app, row));
  // Stays as the result if the wait runs out, so a failed comparison shows that no finished tip
  // came.
  std::wstring text = L"(no tip)";
  waitFor(
      [&] {
        // Read once per poll, so that the text tested is also the text kept.
        const std::optional<std::wstring> tip = shownTip(app);
        if (tip && *tip != L"\u2026") text = *tip;
        return tip && *tip != L"\u2026";
      },
      TipTimeout);
  return text;
}

// Rows are full paths, so the name is compared with their end. The size check keeps the
// subtraction from wrapping on a shorter row. The first match wins and no separator is required:
// "e.txt" would find "le.txt" or "be.txt", so no test file's name may end in another's.
int rowOf(const std::vector<std::wstring>& rows, const std::wstring& name) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].size() >= name.size() && rows[i].compare(rows[i].size() - name.size(), name.size(), name) == 0)
      return static_cast<int>(i);
  return -1;
}

// A failed open, as while another process holds the clipboard, gives a text that no test expects,
// so a polling caller tries again. The handle remains the clipboard's: the text is copied out
// before the unlock, and nothing is freed here.
std::wstring clipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return L"(clipboard not open)";
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// Lowest byte first, as zip stores its numbers: 0x04034b50 in 4 bytes becomes 50 4B 03 04, the
// "PK" that opens a member.
void putLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// The CRC-32 that zip uses, bit by bit with the reversed polynomial. The cast matters for bytes
// above 0x7F, such as the C3 A9 of the document's text: sign-extended, they would disturb the
// upper 24 bits. Empty data gives 0.
std::uint32_t crc32Of(const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const char c : data) {
    crc ^= static_cast<unsigned char>(c);
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
  }
  return ~crc;
}

// A Word document of the members it needs, stored in a zip archive.
std::string wordDocument(const std::string& body) {
  const std::pair<std::string, std::string> members[] = {
      {"[Content_Types].xml", "<Types/>"},
      {"word/document.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document><w:body>" + body + "</w:body></w:document>"}};
  std::string out, directory;
  for (const auto& [name, data] : members) {
    // Taken before the member's header is appended, since the directory must point at that header.
    // The first member is at 0, the second at 57: 30 bytes of header, 19 of name and 8 of data.
    const auto offset = static_cast<std::uint32_t>(out.size());
    // The 24 bytes that the local header and the directory entry have in common, built once so
    // that the two agree.
    std::string common;
    putLe(common, 0, 2);  // flags
    putLe(common, 0, 2);  // stored
    putLe(common, 0, 4);  // time and date
    putLe(common, crc32Of(data), 4);
    // Packed and unpacked size are equal, because the data is stored without compression.
    putLe(common, static_cast<std::uint32_t>(data.size()), 4);
    putLe(common, static_cast<std::uint32_t>(data.size()), 4);
    putLe(common, static_cast<std::uint32_t>(name.size()), 2);
    putLe(common, 0, 2);
    putLe(out, 0x04034b50, 4);
    putLe(out, 20, 2);
    out += common + name + data;
    putLe(directory, 0x02014b50, 4);
    putLe(directory, 20, 2);
    putLe(directory, 20, 2);
    directory += common;
    putLe(directory, 0, 2 + 2 + 2 + 4);  // comment, disk, internal and external attributes
    putLe(directory, offset, 4);
    directory += name;
  }
  // Measured before the directory is appended, so it is where the directory starts.
  const auto directoryOffset = static_cast<std::uint32_t>(out.size());
  out += directory;
  putLe(out, 0x06054b50, 4);
  putLe(out, 0, 4);
  // Entries on this disk, then entries in total. Both must follow the number of members above.
  putLe(out, 2, 2);
  putLe(out, 2, 2);
  putLe(out, static_cast<std::uint32_t>(directory.size()), 4);
  putLe(out, directoryOffset, 4);
  putLe(out, 0, 2);
  return out;
}

// The name's extension must fit the patterns "*.txt *.dat *.docx", because tests compare the
// number of rows with the number of cases.
struct TipCase {
  const wchar_t* name;
  std::string bytes;
  std::wstring tip;
};

// One line longer than a tip shows. The tip keeps 58 characters on each side of the 4 matched, 120
// together, with an ellipsis at each cut end.
const std::string Long = std::string(300, 'a') + "caf\xE9" + std::string(300, 'b');

// A lone byte E9 is é in code page 1252, which the ANSI cases count on. In bin.dat the explicit
// length 6 keeps the leading zero byte, which puts the match at offset 6; its three control bytes
// show as blanks after the one that follows the colon.
std::vector<TipCase> tipCases() {
  return {
      {L"ansi.txt", "one\r\ntwo caf\xE9 three\r\nfour", L"line 2: two caf\u00e9 three"},
      {L"utf8.txt", "x\ny\nle CAF\xC3\x89 ici", L"line 3: le CAF\u00c9 ici"},
      {L"le.txt", "\xFF\xFE" + littleEndianBytes(L"a\r\nb caf\u00e9 c\r\nd"), L"line 2: b caf\u00e9 c"},
      {L"be.txt", "\xFE\xFF" + bigEndianBytes(L"Caf\u00e9 first\nsecond"), L"line 1: Caf\u00e9 first"},
      {L"bin.dat", std::string("\0\x01\x02xx ", 6) + "caf\xE9 yy", L"offset 0x0006:    xx caf\u00e9 yy"},
      {L"long.txt", Long,
       L"line 1: \u2026" + std::wstring(58, L'a') + L"caf\u00e9" + std::wstring(58, L'b') + L"\u2026"},
      {L"first.txt", "caf\xE9 at the first byte\r\nsecond", L"line 1: caf\u00e9 at the first byte"},
      {L"last.txt", "one\ntwo\nends with caf\xE9", L"line 3: ends with caf\u00e9"},
      {L"word.docx",
       wordDocument("<w:p><w:r><w:t>Title</w:t></w:r></w:p><w:p><w:r><w:t>The caf\xC3\xA9 opens</w:t></w:r></w:p>"),
       L"paragraph 2: The caf\u00e9 opens"},
  };
}

class ResultTipTest : public testing::Test {
 protected:
  // Fresh files for each test, so one test may change or delete them. The data folder lies beside
  // the program's folder, which a search of the data therefore does not enter.
  void SetUp() override {
    data = root / L"data";
    makeFolder(data);
    for (const TipCase& c : tipCases()) writeFile(data + L"\\" + c.name, c.bytes);
  }

  TempFolder root;
  std::wstring data;
};

TEST_F(ResultTipTest, ShowsTheFirstMatchingLineOfEveryKindOfFile) {
  // These two come on top of the fixture's files, hence the 2 added to the expected row count.
  writeFile(data + L"\\changed.txt", "the caf\xE9 is here");
  writeFile(data + L"\\deleted.txt", "the caf\xE9 was here");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  searchInTallWindow(app, L"caf\u00e9", L"*.txt *.dat *.docx", data);
  const std::vector<std::wstring> rows = app.rows();
  ASSERT_EQ(rows.size(), tipCases().size() + 2);
  for (const TipCase& c : tipCases()) {
    const int row = rowOf(rows, c.name);
    ASSERT_GE(row, 0) << toAnsi(c.name);
    EXPECT_EQ(tipOfRow(app, row), c.tip) << toAnsi(c.name);
  }
  // Changed after the search, while the rows stay listed: the tip must tell what the file holds
  // now, not what the search found.
  writeFile(data + L"\\changed.txt", "nothing of the kind");
  DeleteFileW((data + L"\\deleted.txt").c_str());
  EXPECT_EQ(tipOfRow(app, rowOf(rows, L"changed.txt")), L"no longer holds the text");
  EXPECT_EQ(tipOfRow(app, rowOf(rows, L"deleted.txt")), L"cannot be read: " + systemMessage(ERROR_FILE_NOT_FOUND));
  // A new search takes the tip away.
  ASSERT_TRUE(shownTip(app));
  app.search(L"caf\u00e9", L"*.txt", data);
  EXPECT_FALSE(shownTip(app));
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(ResultTipTest, ShowsBesideTheRowTheKeyboardSelectsAndGoesOnEscape) {
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  searchInTallWindow(app, L"caf\u00e9", L"*.txt *.dat *.docx", data);
  const std::vector<std::wstring> rows = app.rows();
  ASSERT_EQ(rows.size(), tipCases().size());
  // With the pointer off the list, a tip can come only from the keyboard's selection.
  pointAway(app);
  app.focus(IDC_RESULTS);
  app.selectRow(0);
  app.settle();
  app.pressKey(VK_DOWN);
  app.settle();
  ASSERT_EQ(app.selectedRow(), 1);
  // The order of the rows is not assumed, so the expected tip is looked up by the name of
  // whichever file stands second.
  const std::wstring name = rows[1].substr(rows[1].rfind(L'\\') + 1);
  std::wstring expected;
  for (const TipCase& c : tipCases())
    if (name == c.name) expected = c.tip;
  // An absent tip compares unequal to any string, even an empty one, so this cannot pass without a
  // tip.
  EXPECT_TRUE(waitFor([&] { return shownTip(app) == expected; }, TipTimeout)) << toAnsi(name);
  app.pressKey(VK_ESCAPE);
  EXPECT_TRUE(waitFor([&] { return !shownTip(app); }, TipTimeout)) << "Escape took the tip away";
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(ResultTipTest, TheMenuCopiesTheWholeMatchingLine) {
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  // Rows come in the order of the patterns, which the lines below follow.
  searchInTallWindow(app, L"caf\u00e9", L"long.txt ansi.txt", data);
  ASSERT_EQ(app.rows().size(), 2u);
  const std::wstring lines[] = {std::wstring(300, L'a') + L"caf\u00e9" + std::wstring(300, L'b'),
                                L"two caf\u00e9 three"};
  for (const int row : {0, 1}) {
    const std::wstring& expected = lines[row];
    rightClickList(app, pointInRow(app, row));
    const HWND menu = waitForPopupMenu(app);
    ASSERT_TRUE(menu);
    chooseByMnemonic(app, menu, L'l');
    EXPECT_TRUE(waitFor([&] { return clipboardText() == expected; }, TipTimeout)) << "row " << row;
  }
  EXPECT_EQ(app.close(), 0u);
}

// A file whose first match stands 5 GiB in, past what 32 bits count (its zeros sparse on disk).
void writeFarMatch(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER at{};
  // 5368709120, or 0x140000000, the offset the tip must name. The LL is needed because the shift
  // would overflow an int.
  at.QuadPart = 5LL << 30;
  SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
  DWORD written = 0;
  // Writing past the end extends the file, and the gap reads as zeros. Just 4 bytes go out,
  // without a terminator, so the match ends the file.
  WriteFile(file, "caf\xE9", 4, &written, nullptr);
  CloseHandle(file);
}

TEST_F(ResultTipTest, SaysItIsStillLookingUntilAFarMatchIsFound) {
  const std::wstring distant = root / L"distant";
  makeFolder(distant);
  writeFarMatch(distant + L"\\far.dat");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  searchInTallWindow(app, L"caf\u00e9", L"far.dat", distant);
  ASSERT_EQ(app.rows().size(), 1u);
  pointAway(app);
  pointTo(rowOnScreen(app, 0));
  // Must be seen before the answer replaces it, which is why the match lies so far in.
  EXPECT_TRUE(waitFor([&] { return shownTip(app) == std::wstring(L"\u2026"); }, TipTimeout)) << "still looking";
  EXPECT_TRUE(waitFor(
      [&] {
        // Nothing follows the match, so the 120 characters are 116 zero bytes shown as blanks and
        // the 4 matched. The one ellipsis marks the cut in front.
        return shownTip(app) ==
               L"offset 0x140000000: " + std::wstring(L"\u2026") + std::wstring(116, L' ') + L"caf\u00e9";
      },
      30000))
      << "then the match's place";
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(ResultTipTest, NoTipWithTheEmptySearchText) {
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  searchInTallWindow(app, L"", L"ansi.txt", data);
  // Without a row under the pointer, the missing tip would prove nothing.
  ASSERT_EQ(app.rows().size(), 1u);
  pointAway(app);
  pointTo(rowOnScreen(app, 0));
  // Three hover times at the least, where a tip shows within one.
  EXPECT_FALSE(waitFor([&] { return shownTip(app).has_value(); }, 1500));
  EXPECT_EQ(app.close(), 0u);
}

}  // namespace
