/*
 * Reads and writes the main window's controls by id, looking up the handle afresh on each call.
 * Texts are read wide and only then turned into 8-bit, which lets spelledControlText report what
 * the code page cannot spell.
 */
#include "window/controls.h"

#include <windows.h>

#include "platform/ansi_text.h"
#include "window/main_window.h"

namespace {

std::wstring wideControlText(int id) {
  const HWND control = GetDlgItem(MainWindow, id);
  // The reported length can exceed the real one, so the text is cut to the count copied; a missing
  // control gives empty text.
  const int length = GetWindowTextLengthW(control);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(control, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

}  // namespace

std::string controlText(int id) { return toAnsi(wideControlText(id)); }

AnsiSpelling spelledControlText(int id) { return spellInAnsi(wideControlText(id)); }

void setControlText(int id, std::string_view text) { setControlText(id, toWide(text)); }

void setControlText(int id, const std::wstring& text) { SetWindowTextW(GetDlgItem(MainWindow, id), text.c_str()); }

std::size_t textLimit(int id) {
  // A box that is missing still gets what a box holds before any limit is
  // set: 30,000 characters.
  constexpr std::size_t DefaultEditLimit = 30000;
  const HWND box = GetDlgItem(MainWindow, id);
  if (!box) return DefaultEditLimit;
  return static_cast<std::size_t>(SendMessageW(box, EM_GETLIMITTEXT, 0, 0));
}

// A missing control reads as 0, unchecked.
std::int32_t checkState(int id) {
  return static_cast<std::int32_t>(SendMessageW(GetDlgItem(MainWindow, id), BM_GETCHECK, 0, 0));
}

void setCheckState(int id, std::int32_t state) {
  SendMessageA(GetDlgItem(MainWindow, id), BM_SETCHECK, static_cast<WPARAM>(state), 0);
}
