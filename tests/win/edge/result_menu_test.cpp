// The menu on a result, the Explorer it starts for a result's folder, and
// a folder dropped on the window, each called in-process.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <vector>

#include "harness/files.h"
#include "harness/import_patch.h"
#include "harness/temp_folder.h"
#include "window/containing_folder.h"
#include "window/control_ids.h"
#include "window/main_window.h"
#include "window/result_menu.h"

namespace {

// The item is looked up by command id, not position, and an id the menu lacks gives an empty text.
std::wstring menuText(HMENU menu, UINT item) {
  wchar_t text[128] = {};
  GetMenuStringW(menu, item, text, 128, MF_BYCOMMAND);
  return text;
}

TEST(ResultMenuTest, HoldsOpenOpenContainingFolderCopyPathCopyAllPathsAndCopyMatchingLineWithOpenTheDefault) {
  const UniqueMenu menu(makeResultMenu());
  ASSERT_TRUE(menu.get());
  ASSERT_EQ(GetMenuItemCount(menu.get()), 5);
  const UINT items[] = {OpenItem, OpenFolderItem, CopyPathItem, CopyAllPathsItem, CopyLineItem};
  const wchar_t* const texts[] = {L"&Open", L"Open containing &folder", L"&Copy path", L"Copy &all paths",
                                  L"Copy matching &line"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(GetMenuItemID(menu.get(), i), items[i]);
    EXPECT_EQ(menuText(menu.get(), items[i]), texts[i]);
  }
  EXPECT_EQ(GetMenuDefaultItem(menu.get(), FALSE, 0), OpenItem);
  EXPECT_FALSE(GetMenuState(menu.get(), CopyLineItem, MF_BYCOMMAND) & MF_GRAYED);
  // Without a search text there is no line to copy.
  const UniqueMenu withoutText(makeResultMenu(false));
  EXPECT_TRUE(GetMenuState(withoutText.get(), CopyLineItem, MF_BYCOMMAND) & MF_GRAYED);
}

// Every process start of this program, recorded instead of made.
struct Start {
  std::wstring application;
  std::wstring commandLine;
};
// The hook has no argument for a context, so it finds the running test's vector through this
// pointer. It does not check for null: the pointer must be set before the patch goes in and stay
// set until the patch is gone.
std::vector<Start>* recordedStarts = nullptr;

BOOL WINAPI recordStart(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                        DWORD, LPVOID, LPCWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION) {
  recordedStarts->push_back({application ? application : L"(none)", commandLine ? commandLine : L"(none)"});
  // The start is reported as failed because the process and thread handles are never filled in. A
  // caller told of success could go on to use them.
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

std::wstring windowsExplorer() {
  wchar_t folder[MAX_PATH] = {};
  GetWindowsDirectoryW(folder, MAX_PATH);
  return std::wstring(folder) + L"\\explorer.exe";
}

struct FolderCase {
  const char* name;
  const wchar_t* file;      // under the test's tree, made unless `gone`
  bool gone;                // the file was deleted (its folder stays unless `folderGone`)
  bool folderGone;          //
  const wchar_t* argument;  // Explorer's argument after the tree's path is put in for "@", or null: no start
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class ContainingFolderTest : public testing::TestWithParam<FolderCase> {};

TEST_P(ContainingFolderTest, StartsTheWindowsFoldersExplorerWithTheWholePath) {
  const FolderCase& c = GetParam();
  const TempFolder root;
  const std::wstring folder = root / L"sub folder";
  const std::wstring path = folder + L"\\" + c.file;
  if (!c.folderGone) makeFolder(folder);
  if (!c.gone) writeFile(path, "x");

  std::vector<Start> starts;
  recordedStarts = &starts;
  {
    const ImportPatch patch("CreateProcessW", reinterpret_cast<void*>(recordStart));
    // Without this check, a patch that did not take would let the call below start a real
    // Explorer.
    ASSERT_TRUE(patch.applied());
    openContainingFolder(path);
  }
  recordedStarts = nullptr;
  if (!c.argument) {
    // The message is built when the expectation fails, so front() is reached with at least one
    // start recorded.
    EXPECT_TRUE(starts.empty()) << starts.front().commandLine;
    return;
  }
  std::wstring argument = c.argument;
  // With the tree at C:\t, "@\sub folder" becomes "C:\t\sub folder". An argument without the @
  // would make find return npos and replace throw.
  argument.replace(argument.find(L'@'), 1, root.path());
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].application, windowsExplorer()) << "named in full: no search path";
  EXPECT_EQ(starts[0].commandLine, L"\"" + windowsExplorer() + L"\" " + argument);
}

// Explorer separates its arguments at commas, so the path has to stand in quotes, and %OS% must
// arrive unexpanded. With the file gone its folder is opened itself, without /select; with the
// folder gone too, nothing is started.
const FolderCase FolderCases[] = {
    {"Plain", L"plain.txt", false, false, L"/select,\"@\\sub folder\\plain.txt\""},
    {"ShellCharacters", L"a b,c&d%OS%e^f (1);.txt", false, false,
     L"/select,\"@\\sub folder\\a b,c&d%OS%e^f (1);.txt\""},
    {"BeyondTheCodePage", L"\u03a9\u0436\u65e5\u672c.txt", false, false,
     L"/select,\"@\\sub folder\\\u03a9\u0436\u65e5\u672c.txt\""},
    {"FileGoneFolderThere", L"gone.txt", true, false, L"\"@\\sub folder\""},
    {"FileAndFolderGone", L"gone.txt", true, true, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Paths, ContainingFolderTest, testing::ValuesIn(FolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An HDROP as the shell makes one: a DROPFILES header, then the wide paths,
// each ended by a zero, and one more zero.
HDROP makeDrop(const std::vector<std::wstring>& paths) {
  std::wstring list;
  // The paths "a" and "bc" give a, 0, b, c, 0, 0: six characters, so twelve bytes after the
  // header. The size counts the inner zeros, at which a C string copy would stop.
  for (const std::wstring& path : paths) list += path + L'\0';
  list += L'\0';
  const std::size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
  // The handle of a movable block is not its address: the header is written through GlobalLock,
  // and the handle is what becomes the HDROP. The block is not freed here but goes to the receiver
  // with the message.
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  std::memcpy(reinterpret_cast<BYTE*>(header) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

std::wstring windowText(HWND window) {
  // One character more than the length leaves room for the ending zero. GetWindowTextW returns its
  // count without that zero, so the resize drops it; an empty window goes from 1 to 0.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

TEST(FolderDropTest, FillsTheFolderBoxWithTheFirstItemsFolderAndStartsNoSearch) {
  const TempFolder root;
  const std::wstring folder = root / L"a b,c\u00e9 \u03a9";
  const std::wstring file = putFile(folder, L"inside.txt", "x");
  const std::wstring other = putFile(root.path(), L"other.txt", "x");
  // The window is a global of the program: one made earlier in this process is used again, and the
  // test leaves it standing.
  if (!MainWindow) createMainWindow();
  ASSERT_TRUE(MainWindow);
  EXPECT_TRUE(GetWindowLongW(MainWindow, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) << "the window takes drops";
  const HWND box = GetDlgItem(MainWindow, IDC_FOLDER);
  const HWND list = GetDlgItem(MainWindow, IDC_RESULTS);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"kept row"));

  struct Drop {
    std::vector<std::wstring> items;
    std::wstring folderBox;
  };
  const Drop drops[] = {
      {{folder}, folder},                    // a folder: itself
      {{file}, folder},                      // a file: its folder
      {{other, folder}, root.path()},        // several: the first
      {{L"Z:\\no such file.txt"}, L"Z:\\"},  // no folder there: the item's folder, a root kept whole
  };
  for (const Drop& drop : drops) {
    SCOPED_TRACE(testing::Message() << drop.items.size() << " item(s), first " << toAnsi(drop.items[0]));
    // The first two drops expect the same folder, so without this reset a second drop that changed
    // nothing would pass on the first one's text.
    SetWindowTextW(box, L"before");
    // The direct call returns after the message is handled, so the box can be read at once.
    windowCallback(MainWindow, WM_DROPFILES, reinterpret_cast<WPARAM>(makeDrop(drop.items)), 0);
    EXPECT_EQ(windowText(box), drop.folderBox);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1) << "no search";
  }
}

}  // namespace
