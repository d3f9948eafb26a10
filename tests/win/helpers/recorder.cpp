// Appends its own command line, as UTF-8 and one line a start, to the file
// that KESTRUNE_RECORD names, or to "recorded.txt" next to itself.
#include <windows.h>

#include <string>

int wmain() {
  std::wstring target(32768, L'\0');
  DWORD length = GetEnvironmentVariableW(L"KESTRUNE_RECORD", target.data(), static_cast<DWORD>(target.size()));
  if (length == 0 || length >= target.size()) {
    length = GetModuleFileNameW(nullptr, target.data(), static_cast<DWORD>(target.size()));
    target.resize(length);
    target.resize(target.rfind(L'\\') + 1);
    target += L"recorded.txt";
  } else {
    target.resize(length);
  }
  const std::wstring commandLine = std::wstring(GetCommandLineW()) + L"\n";
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, commandLine.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, commandLine.c_str(), -1, utf8.data(), bytes, nullptr, nullptr);
  utf8.pop_back();
  const HANDLE file = CreateFileW(target.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  CloseHandle(file);
  return 0;
}
