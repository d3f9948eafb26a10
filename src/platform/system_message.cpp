/*
 * Fetches the system's text for an error code, trims its end, and falls back on the bare number
 * where there is no text.
 */
#include "platform/system_message.h"

#include <windows.h>

std::wstring systemMessage(std::uint32_t error) {
  wchar_t* buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length ? std::wstring(buffer, length) : L"Error " + std::to_wstring(error) + L".";
  // FormatMessageW allocated this buffer, so it is freed once copied; after a failure it is still
  // null, which LocalFree accepts.
  LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
  return text;
}
