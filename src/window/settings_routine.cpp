#include "window/settings_routine.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "engine/listing/search_request.h"
#include "platform/ansi_text.h"
#include "platform/utf16.h"
#include "settings/settings_file.h"
#include "window/controls.h"
#include "window/main_window.h"
#include "window/screen_fit.h"

namespace {

void load() {
  // A text is read whole as far as the boxes can hold it.
  const std::size_t longestText =
      std::min({textLimit(IDC_SEARCH_TEXT), textLimit(IDC_FILE_PATTERNS), textLimit(IDC_FOLDER)});
  const StoredSettings settings = loadSettings(longestText);
  constexpr UINT KeepZOrder = SWP_NOZORDER | SWP_NOACTIVATE;
  const WindowPlacement& placement = settings.placement;
  SetWindowPos(MainWindow, nullptr, placement.left, placement.top, 0, 0, SWP_NOSIZE | KeepZOrder);
  SetWindowPos(MainWindow, nullptr, 0, 0, placement.width, placement.height, SWP_NOMOVE | KeepZOrder);
  // After a monitor is gone, or from a damaged file, the window would open
  // where nobody can reach it.
  bringOntoScreen(MainWindow);

  const StoredInputs& inputs = settings.inputs;
  SearchRequest& request = TheSearchRequest;
  request.typedSearchText = toUtf16(inputs.searchText);
  request.searchText = toAnsi(inputs.searchText);
  request.filePatterns = toUtf16(inputs.filePatterns);
  request.typedFolder = toUtf16(inputs.folder);
  request.folder = searchedFolder(request.typedFolder);
  request.caseSensitive = inputs.caseSensitive;
  request.subfolders = inputs.subfolders;

  setCheckState(IDC_CASE_SENSITIVE, request.caseSensitive);
  setCheckState(IDC_SUBFOLDERS, request.subfolders);
  // The boxes get the texts exactly as the file keeps them.
  setControlText(IDC_SEARCH_TEXT, inputs.searchText);
  setControlText(IDC_FILE_PATTERNS, inputs.filePatterns);
  setControlText(IDC_FOLDER, inputs.folder);
}

// No placement is kept for a minimized or maximized window, so that the next
// run opens at the default one.
std::optional<WindowPlacement> restoredPlacement() {
  if (IsIconic(MainWindow) || IsZoomed(MainWindow)) return std::nullopt;
  RECT outer{};
  GetWindowRect(MainWindow, &outer);
  return WindowPlacement{outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
}

void save() {
  const SearchRequest& request = TheSearchRequest;
  // The texts as typed, beyond the code page too.
  saveSettings(restoredPlacement(),
               StoredInputs{toSystemWide(request.typedSearchText), toSystemWide(request.filePatterns),
                            toSystemWide(request.typedFolder), request.caseSensitive, request.subfolders});
}

}  // namespace

void settingsRoutine(std::string_view action) {
  if (action == "get") {
    load();
  } else if (action == "save") {
    save();
  }
}
