#include "window/folder_chooser.h"

#include <shlobj.h>

#include "platform/ansi_text.h"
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
      if (!GetWindowRect(start.owner, &owner)) owner = RECT{};
      SetWindowPos(dialog, nullptr, owner.left + start.offsetX, owner.top + start.offsetY, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER);
      SetForegroundWindow(dialog);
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

}  // namespace

std::string browseForFolder(std::string_view title, std::string_view startFolder, UINT flags, int offsetX, int offsetY,
                            HWND owner) {
  const std::wstring wideTitle = toWide(title);
  const DialogStart start{toWide(startFolder), offsetX, offsetY, owner};
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.lpszTitle = wideTitle.c_str();
  info.ulFlags = flags | BIF_NEWDIALOGSTYLE;
  info.lpfn = folderDialogCallback;
  info.lParam = reinterpret_cast<LPARAM>(&start);
  const PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (!chosen) return {};
  wchar_t path[MAX_PATH] = {};
  const bool hasPath = SHGetPathFromIDListW(chosen, path);
  CoTaskMemFree(chosen);
  return hasPath ? toAnsi(path) : std::string();
}

void chooseFolder() {
  constexpr UINT Flags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN | BIF_NONEWFOLDERBUTTON;  // 0x203
  const std::string folder =
      browseForFolder("Select Starting Folder for Search", controlText(IDC_FOLDER), Flags, 100, 100, MainWindow);
  if (!folder.empty()) setControlText(IDC_FOLDER, folder);
}
