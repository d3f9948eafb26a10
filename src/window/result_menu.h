#pragma once
// The menu on a result: open it, show it in its folder, copy its path,
// every row's, or the line where its file holds the text.
#include <windows.h>

// The menu's items, as TrackPopupMenu returns them.
enum ResultMenuItem : UINT {
  OpenItem = 1,
  OpenFolderItem = 2,
  CopyPathItem = 3,
  CopyAllPathsItem = 4,
  CopyLineItem = 5
};

// Owns a menu and destroys it when it goes out of scope.
class UniqueMenu {
 public:
  explicit UniqueMenu(HMENU menu) : menu_(menu) {}
  UniqueMenu(const UniqueMenu&) = delete;
  UniqueMenu& operator=(const UniqueMenu&) = delete;
  ~UniqueMenu() {
    if (menu_) DestroyMenu(menu_);
  }
  HMENU get() const { return menu_; }

 private:
  HMENU menu_;
};

// The menu's five items, "&Open" the default one, as a double-click opens;
// "Copy matching &line" only where the search had a text.
HMENU makeResultMenu(bool lineToCopy = true);

// Answers WM_CONTEXTMENU from `from` at screen point `where` (-1 from the
// keyboard): on a row of the result list that row is selected and the menu
// opens at the pointer; from the keyboard it opens at the selected row. No
// menu opens on an empty list, below the last row or without a selected row.
void showResultMenu(HWND from, LPARAM where);
