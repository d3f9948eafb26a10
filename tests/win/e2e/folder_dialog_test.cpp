// Choosing the starting folder in the system's folder dialog.
#include <gtest/gtest.h>

#include <shlobj.h>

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

class FolderDialogTest : public testing::Test {
 protected:
  // Clicks "&Folder" without waiting for the dialog to close, and finds it.
  HWND openDialog(const Kestrune& app) const {
    PostMessageW(app.control(IDC_FOLDER_BUTTON), BM_CLICK, 0, 0);
    return findDialog(app);
  }

  // Visible only once it has initialised, and so moved itself and selected
  // its starting folder.
  static HWND findDialog(const Kestrune& app) {
    const HWND owner = app.window();
    return waitForWindow(app.processId(), [owner](HWND w) {
      return w != owner && GetWindow(w, GW_OWNER) == owner && IsWindowVisible(w);
    });
  }

  static void closeDialog(const Kestrune& app, HWND dialog, int button) {
    PostMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
    const DWORD deadline = GetTickCount() + 20000;
    while (IsWindow(dialog) && static_cast<int>(deadline - GetTickCount()) > 0) Sleep(10);
    EXPECT_FALSE(IsWindow(dialog));
    app.settle();
  }

  // Selects a folder in the dialog as the dialog's own interface does; the
  // path must live in the dialog's process for that.
  static void selectInDialog(const Kestrune& app, HWND dialog, const std::wstring& path) {
    const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, app.processId());
    ASSERT_TRUE(process);
    const std::size_t bytes = (path.size() + 1) * sizeof(wchar_t);
    void* remote = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_TRUE(remote);
    WriteProcessMemory(process, remote, path.c_str(), bytes, nullptr);
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(remote));
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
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
  selectInDialog(app, dialog, chosen);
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

}  // namespace
