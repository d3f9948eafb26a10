// Appends its own command line, as UTF-8 and one line a start, to the file
// that KESTRUNE_RECORD names, or to "recorded.txt" next to itself; and, when
// KESTRUNE_RECORD_SHOW names a file, how it was asked to show its window:
// one line a start, the start-up flags and the show command, in decimal.
#include <windows.h>

#include <string>

namespace {

// The value of an environment variable; empty when it is not set.
std::wstring environment(const wchar_t* name) {
  std::wstring value(32768, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
  value.resize(length < value.size() ? length : 0);
  return value;
}

// One write, so that a reader sees the whole line or none of it.
bool appendLine(const std::wstring& target, const std::wstring& line) {
  const std::wstring text = line + L"\n";
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), bytes, nullptr, nullptr);
  utf8.pop_back();
  const HANDLE file = CreateFileW(target.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  CloseHandle(file);
  return true;
}

}  // namespace

int wmain() {
  const std::wstring show = environment(L"KESTRUNE_RECORD_SHOW");
  if (!show.empty()) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    appendLine(show, std::to_wstring(startup.dwFlags) + L" " + std::to_wstring(startup.wShowWindow));
  }
  std::wstring target = environment(L"KESTRUNE_RECORD");
  if (target.empty()) {
    target.resize(32768);
    target.resize(GetModuleFileNameW(nullptr, target.data(), static_cast<DWORD>(target.size())));
    target.resize(target.rfind(L'\\') + 1);
    target += L"recorded.txt";
  }
  return appendLine(target, GetCommandLineW()) ? 0 : 1;
}
