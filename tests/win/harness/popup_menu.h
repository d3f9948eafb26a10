#pragma once
// The program's menu on a result, opened and driven from outside.
#include <windows.h>

#include "harness/kestrune_app.h"

// A point in the result list's client area in the middle of row `row`, as
// mouse messages carry it (below the last row for a row past it).
POINT pointInRow(const Kestrune& app, int row);

// A right-click there, as the mouse gives it: down, then up.
void rightClickList(const Kestrune& app, POINT inList);

// The program's visible popup menu, waited for up to `timeout`; null if none.
HWND waitForPopupMenu(const Kestrune& app, DWORD timeout = 20000);
// Whether one shows now.
bool popupMenuShown(const Kestrune& app);

// Picks an item of the open menu by its underlined letter, as the keyboard
// does, and waits until the item's work is done.
void chooseByMnemonic(const Kestrune& app, HWND menu, wchar_t letter);
