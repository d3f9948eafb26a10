#include "settings/utf16_file.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/ansi_text.h"
#include "platform/file_path.h"
#include "platform/unique_handle.h"
#include "settings/profile_text.h"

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

// All of an open file's bytes; nothing when they cannot be read. A settings
// file is small; a huge one is nobody's settings.
std::optional<std::string> bytesOf(HANDLE file) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart > 64 * 1024 * 1024) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!bytes.empty() &&
      (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size()))
    return std::nullopt;
  return bytes;
}

std::optional<std::string> bytesAt(const std::wstring& path) {
  const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  return bytesOf(file.get());
}

bool writeAll(HANDLE file, std::string_view bytes) {
  DWORD wrote = 0;
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) && wrote == bytes.size();
}

}  // namespace

bool holdAsUtf16(const std::wstring& path) {
  const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  const std::optional<std::string> bytes = bytesOf(file.get());
  if (!bytes) return false;
  if (bytes->rfind(Utf16Mark, 0) == 0) return true;
  std::string written(Utf16Mark);
  if (isUtf16WithoutMark(*bytes)) {
    written += *bytes;
  } else {
    const std::wstring text = textOf(*bytes);
    written.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
  }
  return SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN) == 0 && writeAll(file.get(), written) &&
         SetEndOfFile(file.get());
}

bool isUtf16FileWithoutMark(const std::wstring& path) {
  const std::optional<std::string> bytes = bytesAt(path);
  return bytes && isUtf16WithoutMark(*bytes);
}

MarkedUtf16Copy::MarkedUtf16Copy(const std::wstring& path) {
  const std::optional<std::string> bytes = bytesAt(path);
  const std::wstring folder = temporaryFolder();
  if (!bytes || folder.empty()) return;
  wchar_t name[MAX_PATH];
  if (!GetTempFileNameW(folder.c_str(), L"kst", 0, name)) return;
  path_ = name;
  const UniqueHandle copy(
      CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr));
  if (!copy || !writeAll(copy.get(), Utf16Mark) || !writeAll(copy.get(), *bytes)) {
    DeleteFileW(path_.c_str());
    path_.clear();
  }
}

MarkedUtf16Copy::~MarkedUtf16Copy() {
  if (!path_.empty()) DeleteFileW(path_.c_str());
}
