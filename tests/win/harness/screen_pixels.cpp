/*
 * Copies an area of the screen into a memory bitmap and from there into 32-bit pixels, which the
 * dark-pixel count then works on. The rectangle helpers give screen coordinates, so their results
 * can be passed on as the area.
 */
#include "harness/screen_pixels.h"

#include <algorithm>

std::vector<std::uint32_t> screenPixels(const RECT& area) {
  const int width = std::max(0, static_cast<int>(area.right - area.left));
  const int height = std::max(0, static_cast<int>(area.bottom - area.top));
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // An empty or inverted area has been clamped to zero and ends here, before GDI is asked for
  // anything.
  if (pixels.empty()) return pixels;
  const HDC screen = GetDC(nullptr);
  const HDC copy = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ old = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  // GetDIBits requires that the bitmap is not selected into a device context.
  SelectObject(copy, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  GetDIBits(copy, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(copy);
  ReleaseDC(nullptr, screen);
  // The top byte of a 32-bit BI_RGB pixel carries no colour, so it is cleared to make equal
  // colours compare equal.
  for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
  return pixels;
}

int darkPixels(const RECT& area) {
  const std::vector<std::uint32_t> pixels = screenPixels(area);
  return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t pixel) {
    // The channels add up to at most 765; grey 0x42 gives 198 and counts as dark, 0x43 gives 201
    // and does not.
    return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 200;
  }));
}

RECT listRowsOnScreen(HWND list) {
  RECT r = screenRect(list);
  r.left += 4;
  r.top += 4;
  r.right -= 24;
  r.bottom -= 4;
  return r;
}

RECT screenRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}
