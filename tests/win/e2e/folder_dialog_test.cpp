// Choosing the starting folder in the system's folder dialog.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>

#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/temp_folder.h"

namespace {

BOOL CALLBACK collectText(HWND child, LPARAM data) {
  wchar_t text[256] = {};
  SendMessageW(child, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
  reinterpret_cast<std::vector<std::wstring>*>(data)->push_back(text);
  return TRUE;
}

// The dialog's folder tree, read and clicked from outside as a user would:
// its texts are read through memory in the dialog's process.
class FolderTree {
 public:
  FolderTree(DWORD processId, HWND dialog)
      : tree_(FindWindowExW(dialog, nullptr, L"SysTreeView32", nullptr)),
        process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId)),
        remote_(process_ ? static_cast<unsigned char*>(VirtualAllocEx(process_, nullptr, sizeof(TVITEMW) + TextBytes,
                                                                      MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))
                         : nullptr) {}
  FolderTree(const FolderTree&) = delete;
  FolderTree& operator=(const FolderTree&) = delete;
  ~FolderTree() {
    if (remote_) VirtualFreeEx(process_, remote_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }

  std::wstring selectedName() const { return name(item(TVGN_CARET, nullptr)); }

  // Opens the way down to `path` ("X:\\folder\\..."), from the desktop through
  // the computer and the drive, and selects its last folder. The computer and
  // the drive are known by the names the shell gives them, in any language.
  bool choose(const std::wstring& path) const {
    HTREEITEM at = item(TVGN_ROOT, nullptr);  // the desktop
    const std::wstring computer = computerName();
    const std::wstring drive = displayName(path.substr(0, 3));
    if (computer.empty() || drive.empty()) return false;
    at = childWhere(at, [&](const std::wstring& text) { return text == computer; });
    at = childWhere(at, [&](const std::wstring& text) { return text == drive; });
    for (std::size_t start = 3; at && start < path.size();) {
      const std::size_t end = std::min(path.find(L'\\', start), path.size());
      const std::wstring step = path.substr(start, end - start);
      at = childWhere(at, [&](const std::wstring& text) { return _wcsicmp(text.c_str(), step.c_str()) == 0; });
      start = end + 1;
    }
    return at && SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(at));
  }

 private:
  static constexpr std::size_t TextBytes = MAX_PATH * sizeof(wchar_t);

  static std::wstring displayName(const std::wstring& path) {
    SHFILEINFOW info{};
    return SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME) ? info.szDisplayName : L"";
  }

  static std::wstring computerName() {
    PIDLIST_ABSOLUTE computer = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer))) return {};
    SHFILEINFOW info{};
    const bool named = SHGetFileInfoW(reinterpret_cast<const wchar_t*>(computer), 0, &info, sizeof info,
                                      SHGFI_PIDL | SHGFI_DISPLAYNAME) != 0;
    ILFree(computer);
    return named ? info.szDisplayName : L"";
  }

  HTREEITEM item(UINT relation, HTREEITEM from) const {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from)));
  }

  std::wstring name(HTREEITEM of) const {
    if (!of || !remote_) return {};
    TVITEMW query{};
    query.mask = TVIF_TEXT;
    query.hItem = of;
    query.pszText = reinterpret_cast<wchar_t*>(remote_ + sizeof(TVITEMW));
    query.cchTextMax = MAX_PATH;
    wchar_t text[MAX_PATH] = {};
    if (WriteProcessMemory(process_, remote_, &query, sizeof query, nullptr) &&
        SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote_)))
      ReadProcessMemory(process_, remote_ + sizeof(TVITEMW), text, sizeof text, nullptr);
    return text;
  }

  // Expands `parent`, as a click on its button does, and finds a child.
  template <class Matches>
  HTREEITEM childWhere(HTREEITEM parent, const Matches& matches) const {
    if (!parent) return nullptr;
    SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
    for (HTREEITEM child = item(TVGN_CHILD, parent); child; child = item(TVGN_NEXT, child))
      if (matches(name(child))) return child;
    return nullptr;
  }

  HWND tree_;
  HANDLE process_;
  unsigned char* remote_;
};

class FolderDialogTest : public testing::Test {
 protected:
  // Clicks "&Folder" without waiting for the dialog to close, and finds it.
  HWND openDialog(const Kestrune& app) const {
    PostMessageW(app.control(IDC_FOLDER_BUTTON), BM_CLICK, 0, 0);
    return findDialog(app);
  }

  static HWND findDialog(const Kestrune& app) {
    const HWND owner = app.window();
    return waitForWindow(app.processId(), [owner](HWND w) { return w != owner && GetWindow(w, GW_OWNER) == owner; });
  }

  static void closeDialog(const Kestrune& app, HWND dialog, int button) {
    PostMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
    const DWORD deadline = GetTickCount() + 20000;
    while (IsWindow(dialog) && static_cast<int>(deadline - GetTickCount()) > 0) Sleep(10);
    EXPECT_FALSE(IsWindow(dialog));
    app.settle();
  }

  // Opens the dialog, picks `folder` in its tree and presses OK.
  void chooseInDialog(const Kestrune& app, const std::wstring& folder) const {
    const HWND dialog = openDialog(app);
    ASSERT_TRUE(dialog);
    {
      const FolderTree tree(app.processId(), dialog);
      ASSERT_TRUE(tree.choose(folder));
    }
    closeDialog(app, dialog, IDOK);
  }

  TempFolder root;
};

TEST_F(FolderDialogTest, OpensTitledOffsetFromTheWindowAndDisablesIt) {
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  for (POINT at : {POINT{150, 120}, POINT{20, 300}}) {
    SetWindowPos(app.window(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    app.settle();
    const HWND dialog = openDialog(app);
    ASSERT_TRUE(dialog);
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.left, at.x + 100);
    EXPECT_EQ(r.top, at.y + 100);
    std::vector<std::wstring> texts;
    EnumChildWindows(dialog, collectText, reinterpret_cast<LPARAM>(&texts));
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Select Starting Folder for Search"), texts.end());
    EXPECT_FALSE(IsWindowEnabled(app.window()));
    closeDialog(app, dialog, IDCANCEL);
    EXPECT_TRUE(IsWindowEnabled(app.window()));
  }
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(FolderDialogTest, CancelLeavesTheFolderBoxAsItWas) {
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  for (const std::wstring& typed : {std::wstring(L"Q:\\not\\a\\folder\\"), std::wstring()}) {
    app.setText(IDC_FOLDER, typed);
    const HWND dialog = openDialog(app);
    ASSERT_TRUE(dialog);
    closeDialog(app, dialog, IDCANCEL);
    EXPECT_EQ(app.text(IDC_FOLDER), typed);
  }
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(FolderDialogTest, AChosenFolderReplacesTheBoxAndKeepsTheResults) {
  const std::wstring data = root / L"data";
  const std::wstring chosen = root / L"chosen folder";
  makeFolder(data);
  makeFolder(chosen);
  writeFile(data + L"\\hit.txt", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", data);
  ASSERT_EQ(app.rows().size(), 1u);

  HWND dialog = openDialog(app);
  ASSERT_TRUE(dialog);
  {
    const FolderTree tree(app.processId(), dialog);
    ASSERT_TRUE(tree.choose(chosen));
    EXPECT_EQ(tree.selectedName(), L"chosen folder");
  }
  closeDialog(app, dialog, IDOK);
  EXPECT_EQ(app.text(IDC_FOLDER), chosen);
  EXPECT_EQ(app.rows().size(), 1u) << "choosing does not search";

  // The dialog opens on the folder box's folder: OK at once keeps it.
  app.setText(IDC_FOLDER, data);
  dialog = openDialog(app);
  ASSERT_TRUE(dialog);
  closeDialog(app, dialog, IDOK);
  EXPECT_EQ(app.text(IDC_FOLDER), data);
  EXPECT_EQ(app.close(), 0u);
}

// The choice goes into the box exactly as the shell gives it, and is
// searched so.
TEST_F(FolderDialogTest, AFolderBeyondTheCodePageIsChosenAndSearchedExactly) {
  if (GetACP() != 1252) GTEST_SKIP() << "the name is beyond code page 1252";
  const std::wstring chosen = root / L"\u0141\u00f3d\u017a";
  const std::wstring file = putFile(chosen, L"a.txt", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  chooseInDialog(app, chosen);
  EXPECT_EQ(app.text(IDC_FOLDER), chosen);
  app.setText(IDC_SEARCH_TEXT, L"hit");
  app.click(IDC_SEARCH_BUTTON);
  EXPECT_EQ(app.rows(), std::vector<std::wstring>{file});
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(FolderDialogTest, EnterOnTheFolderButtonOpensTheDialog) {
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.focus(IDC_FOLDER_BUTTON);
  app.pressKey(VK_RETURN, L'\r');
  const HWND dialog = findDialog(app);
  ASSERT_TRUE(dialog);
  closeDialog(app, dialog, IDCANCEL);
  EXPECT_FALSE(fileExists(app.listFile())) << "no search ran";
  EXPECT_EQ(app.close(), 0u);
}

// Under Wine the shell gives no path of MAX_PATH characters and more (it
// cuts it to 259 and reports success, and finds no folder below it); the
// longest it gives whole comes through.
TEST_F(FolderDialogTest, AFolderOfTheLongestPathTheShellGivesIsChosenWhole) {
  std::wstring chosen = root.path();
  while (chosen.size() < 259) {
    const std::size_t rest = 259 - chosen.size();
    chosen += L"\\" + std::wstring(rest > 101 ? 60 : rest - 1, static_cast<wchar_t>(L'a' + chosen.size() % 26));
  }
  ASSERT_EQ(chosen.size(), 259u);
  makeFolder(chosen);
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  chooseInDialog(app, chosen);
  EXPECT_EQ(app.text(IDC_FOLDER), chosen);
  EXPECT_EQ(app.close(), 0u);
}

// The names that an executable imports from `dll`, from its import table.
std::vector<std::string> importedNames(const std::wstring& executable, const char* dll) {
  std::vector<std::string> names;
  const HMODULE image = LoadLibraryExW(executable.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  if (!image) return names;
  const auto* base = reinterpret_cast<const unsigned char*>(image);
  const auto* headers =
      reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); module->Name;
       ++module) {
    if (_stricmp(reinterpret_cast<const char*>(base + module->Name), dll) != 0) continue;
    const DWORD table = module->OriginalFirstThunk ? module->OriginalFirstThunk : module->FirstThunk;
    for (auto* entry = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + table); entry->u1.AddressOfData; ++entry) {
      if (IMAGE_SNAP_BY_ORDINAL(entry->u1.Ordinal)) continue;
      names.emplace_back(reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + entry->u1.AddressOfData)->Name);
    }
  }
  FreeLibrary(image);
  return names;
}

// The call that takes a buffer size came with Windows Vista: the program
// looks it up, so that it still starts where the shell lacks it.
TEST(FolderDialogImports, TheNewerPathCallIsLookedUpNotImported) {
  const std::vector<std::string> names = importedNames(builtKestrune(), "shell32.dll");
  EXPECT_NE(std::find(names.begin(), names.end(), "SHBrowseForFolderW"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "SHGetPathFromIDListEx"), names.end());
}

}  // namespace
