/*
 * Copies the clipboard's Unicode text out while its memory is locked, and returns a marker text if
 * opening fails.
 */
#include "harness/clipboard_text.h"

#include <windows.h>

std::wstring clipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return L"(clipboard not open)";
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}
