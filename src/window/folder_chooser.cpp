/*
 * Runs the shell's folder dialog and puts the choice into the folder box. browseForFolder passes a
 * DialogStart to the callback through the dialog's user data, and the callback places the dialog
 * and selects the starting folder. The call returns only when the dialog is closed, so the
 * DialogStart can live on the stack. The choice comes back as an item id list, which pathOfItem
 * turns into a path.
 */
#include "window/folder_chooser.h"

#include <shlobj.h>

#include <cwchar>
#include <string>

#include "window/controls.h"
#include "window/main_window.h"

namespace {

struct DialogStart {
  std::wstring folder;
  int offsetX;
  int offsetY;
  HWND owner;
};

int CALLBACK folderDialogCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
  const auto& start = *reinterpret_cast<const DialogStart*>(data);
  switch (message) {
    case BFFM_INITIALIZED: {
      RECT owner{};
      // Without an owner rectangle the offsets count from the screen's origin: 100, 100 puts the
      // dialog there.
      if (!GetWindowRect(start.owner, &owner)) owner = RECT{};
      SetWindowPos(dialog, nullptr, owner.left + start.offsetX, owner.top + start.offsetY, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER);
      SetForegroundWindow(dialog);
      // TRUE says that the last argument is a path; FALSE would mean an item id list.
      SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(start.folder.c_str()));
      break;
    }
    case BFFM_SELCHANGED: {
      const bool selected = lParam != 0;
      SendMessageW(dialog, BFFM_ENABLEOK, 0, selected);
      if (!selected) MessageBeep(0);
      break;
    }
    default:
      break;
  }
  return 0;
}

// The chosen item's file-system path, whatever its length. The call that
// takes a buffer size came with Windows Vista; it is looked up, not linked,
// so that the program still starts where it is missing.
bool pathOfItem(PCIDLIST_ABSOLUTE item, std::wstring& path) {
  using PathOfItemEx = BOOL(WINAPI*)(PCIDLIST_ABSOLUTE, PWSTR, DWORD, int);
  // In characters, with the ending null included.
  constexpr DWORD LongestPath = 32768;
  const HMODULE shell = GetModuleHandleW(L"shell32.dll");
  const FARPROC found = shell ? GetProcAddress(shell, "SHGetPathFromIDListEx") : nullptr;
  if (found) {
    const auto pathOfItemEx = reinterpret_cast<PathOfItemEx>(reinterpret_cast<void (*)()>(found));
    path.assign(LongestPath, L'\0');
    if (!pathOfItemEx(item, path.data(), LongestPath, 0 /* GPFIDL_DEFAULT */)) return false;
  } else {
    path.assign(MAX_PATH, L'\0');
    if (!SHGetPathFromIDListW(item, path.data())) return false;
  }
  // The buffer was sized for the longest path, so the text is cut at its null.
  path.resize(std::wcslen(path.c_str()));
  return true;
}

}  // namespace

std::wstring browseForFolder(const std::wstring& title, const std::wstring& startFolder, UINT flags, int offsetX,
                             int offsetY, HWND owner) {
  const DialogStart start{startFolder, offsetX, offsetY, owner};
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.lpszTitle = title.c_str();
  // This style needs COM initialized on the calling thread.
  info.ulFlags = flags | BIF_NEWDIALOGSTYLE;
  info.lpfn = folderDialogCallback;
  info.lParam = reinterpret_cast<LPARAM>(&start);
  const PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (!chosen) return {};
  std::wstring path;
  const bool hasPath = pathOfItem(chosen, path);
  // The id list is the caller's to free, whether or not it gave a path.
  CoTaskMemFree(chosen);
  return hasPath ? path : std::wstring();
}

void chooseFolder() {
  constexpr UINT Flags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_NONEWFOLDERBUTTON;  // 0x203
  const std::wstring folder =
      browseForFolder(L"Select Starting Folder for Search", controlText(IDC_FOLDER), Flags, 100, 100, MainWindow);
  if (!folder.empty()) setControlText(IDC_FOLDER, folder);
}
