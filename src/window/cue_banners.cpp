/*
 * Sends each text box its hint from a fixed table of ids and texts; the boxes must exist by then,
 * since a hint for a missing box is lost.
 */
#include "window/cue_banners.h"

#include <windows.h>
#include <commctrl.h>

#include "window/control_ids.h"
#include "window/main_window.h"

void setCueBanners() {
  struct Hint {
    int id;
    const wchar_t* text;
  };
  constexpr Hint Hints[] = {
      {IDC_SEARCH_TEXT, L"Text to find"},
      {IDC_FILE_PATTERNS, L"File patterns, e.g. *.txt *.log"},
      {IDC_FOLDER, L"Folder"},
  };
  // Common controls 6 (the manifest's) draw these; older ones ignore them.
  for (const Hint& hint : Hints)
    SendMessageW(GetDlgItem(MainWindow, hint.id), EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(hint.text));
}
