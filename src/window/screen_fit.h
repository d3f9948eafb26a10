#pragma once
// Keeps the main window where a screen shows it.
#include <windows.h>

// A window whose title bar no monitor shows enough of to drag it by moves
// onto the work area of the nearest monitor, shrunk to fit it where it is
// larger; any other stays exactly where it is (fittedPlacement).
void bringOntoScreen(HWND window);
