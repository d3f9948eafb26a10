#pragma once
// What the screen shows, read back pixel by pixel.
#include <windows.h>

#include <cstdint>
#include <vector>

// The pixels of `area` (screen coordinates) as the screen shows them now,
// row by row, each 0x00RRGGBB.
std::vector<std::uint32_t> screenPixels(const RECT& area);

// How many pixels of `area` are dark: text, on a light background.
int darkPixels(const RECT& area);

// The window's rectangle on the screen.
RECT screenRect(HWND window);

// Where a list box's rows show on the screen: inside its border and left of
// its scroll bar.
RECT listRowsOnScreen(HWND list);
