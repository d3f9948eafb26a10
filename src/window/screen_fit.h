#pragma once
// Keeps the main window where a screen shows it.
#include <windows.h>

// A window that no monitor shows any part of moves onto the work area of the
// nearest monitor, shrunk to fit it where it is larger; a window that shows
// at least in part stays exactly where it is.
void bringOntoScreen(HWND window);
