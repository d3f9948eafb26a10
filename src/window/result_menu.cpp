#include "window/result_menu.h"

#include <windowsx.h>

#include <optional>

#include "window/clipboard.h"
#include "window/containing_folder.h"
#include "window/control_ids.h"
#include "window/main_window.h"
#include "window/open_result.h"
#include "window/result_tip.h"

namespace {

// Where the menu opens: on the row under a click, which becomes the
// selected one, or below the selected row for the keyboard.
std::optional<POINT> menuPlace(HWND list, LPARAM where) {
  if (where == -1) {
    const LRESULT row = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (row == LB_ERR) return std::nullopt;
    RECT rect{};
    if (SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect)) == LB_ERR)
      return std::nullopt;
    POINT place{rect.left, rect.bottom};
    ClientToScreen(list, &place);
    return place;
  }
  const POINT place{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  POINT inList = place;
  ScreenToClient(list, &inList);
  RECT client{};
  GetClientRect(list, &client);
  if (!PtInRect(&client, inList)) return std::nullopt;
  const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(inList.x, inList.y));
  if (HIWORD(hit) != 0) return std::nullopt;  // below the last row, or no row at all
  SendMessageW(list, LB_SETCURSEL, LOWORD(hit), 0);
  return place;
}

}  // namespace

HMENU makeResultMenu(bool lineToCopy) {
  const HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  AppendMenuW(menu, MF_STRING, OpenItem, L"&Open");
  AppendMenuW(menu, MF_STRING, OpenFolderItem, L"Open containing &folder");
  AppendMenuW(menu, MF_STRING, CopyPathItem, L"&Copy path");
  AppendMenuW(menu, MF_STRING, CopyAllPathsItem, L"Copy &all paths");
  AppendMenuW(menu, MF_STRING | (lineToCopy ? 0 : MF_GRAYED), CopyLineItem, L"Copy matching &line");
  SetMenuDefaultItem(menu, OpenItem, FALSE);
  return menu;
}

void showResultMenu(HWND from, LPARAM where) {
  const HWND list = GetDlgItem(MainWindow, IDC_RESULTS);
  if (from != list || !list) return;
  const std::optional<POINT> place = menuPlace(list, where);
  if (!place) return;
  ResultTip* const tip = ResultTip::of(MainWindow);
  const UniqueMenu menu(makeResultMenu(tip && tip->canCopyMatchingLine()));
  if (!menu.get()) return;
  // The choice comes back here rather than as a command, so that the
  // menu's items never meet the controls' identifiers.
  const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                         place->x, place->y, MainWindow, nullptr));
  switch (chosen) {
    case OpenItem:
      openSelectedResult();
      break;
    case OpenFolderItem:
      openSelectedResultFolder();
      break;
    case CopyPathItem:
      copySelectedPath();
      break;
    case CopyAllPathsItem:
      copyAllPaths();
      break;
    case CopyLineItem:
      if (tip) tip->copyMatchingLine();
      break;
    default:
      break;
  }
}
