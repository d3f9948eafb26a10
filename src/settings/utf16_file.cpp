#include "settings/utf16_file.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/ansi_text.h"
#include "platform/unique_handle.h"

namespace {

constexpr std::string_view Utf16Mark = "\xFF\xFE";
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// The text of a file's bytes as the profile readers take them: after a UTF-8
// mark as UTF-8, any other as 8-bit in the ANSI code page.
std::wstring textOf(std::string_view bytes) {
  if (bytes.substr(0, Utf8Mark.size()) != Utf8Mark) return toWide(bytes);
  const std::string_view utf8 = bytes.substr(Utf8Mark.size());
  std::wstring text(utf8.size(), L'\0');
  text.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                                           text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

bool holdAsUtf16(const std::wstring& path) {
  const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  // A settings file is small; a huge one is nobody's settings.
  if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart > 64 * 1024 * 1024) return false;
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!bytes.empty() &&
      (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size()))
    return false;
  if (bytes.rfind(Utf16Mark, 0) == 0) return true;
  const std::wstring text = textOf(bytes);
  std::string written(Utf16Mark);
  written.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
  DWORD wrote = 0;
  return SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN) == 0 &&
         WriteFile(file.get(), written.data(), static_cast<DWORD>(written.size()), &wrote, nullptr) &&
         wrote == written.size() && SetEndOfFile(file.get());
}
