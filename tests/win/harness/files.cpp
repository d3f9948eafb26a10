/*
 * Moves whole files between disk and byte strings, converts text to and from those bytes, and
 * makes, finds and identifies paths, all through Win32 calls. Reading tells a file that cannot be
 * opened (nothing) from an empty one (an empty string), while writing and folder making report no
 * failure to the caller. Placing a file in a new folder joins folder making to writing, and
 * decoding a list file starts from the same whole-file read.
 */
#include "harness/files.h"

#include <windows.h>

#include <algorithm>

void writeFile(const std::wstring& path, const std::string& bytes) {
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    // WriteFile takes a 32-bit count, so the bytes go out in pieces of at most 16 MiB; `done`
    // moves on by what was really written.
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 24));
    if (!WriteFile(file, bytes.data() + done, piece, &written, nullptr) || written == 0) break;
    done += written;
  }
  CloseHandle(file);
}

std::optional<std::string> readFile(const std::wstring& path) {
  // Sharing read, write and delete lets this open a file that another process still holds open for
  // writing.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

bool fileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void makeFolder(const std::wstring& path) {
  const auto slash = path.find_last_of(L'\\');
  // Parents come first, by recursion: for C:\a\b the last slash is at 4, so C:\a is made before b.
  // A slash at 2 or lower belongs to the drive root and ends the recursion.
  if (slash != std::wstring::npos && slash > 2 && !fileExists(path.substr(0, slash))) makeFolder(path.substr(0, slash));
  CreateDirectoryW(path.c_str(), nullptr);
}

std::wstring fromUtf8(const std::string& utf8) {
  if (utf8.empty()) return {};
  // The first call only measures; the second fills a string of exactly that size. The explicit
  // length means that no terminator is counted.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string utf8Bytes(const std::wstring& text) {
  if (text.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

std::string littleEndianBytes(const std::wstring& text) {
  std::string bytes;
  for (const wchar_t unit : text) {
    // Low byte first: U+0141 becomes 41 01.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>((unit >> 8) & 0xFF);
  }
  return bytes;
}

std::string bigEndianBytes(const std::wstring& text) {
  std::string bytes;
  for (const wchar_t unit : text) {
    bytes += static_cast<char>((unit >> 8) & 0xFF);
    bytes += static_cast<char>(unit & 0xFF);
  }
  return bytes;
}

std::wstring programFolder() {
  wchar_t path[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  std::wstring folder(path, length);
  // The 1 added keeps the backslash: C:\t\a.exe gives C:\t\.
  return folder.substr(0, folder.rfind(L'\\') + 1);
}

std::vector<std::string> textLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    // Without a further LF, find gives npos and min turns it into the size. "a\r\nb" gives "a"
    // from 0 to 2, then "b" from 3 to 4.
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> nonEmptyLines(const std::string& bytes) {
  std::vector<std::string> lines = textLines(bytes);
  std::erase_if(lines, [](const std::string& line) { return line.empty(); });
  return lines;
}

std::wstring putFile(const std::wstring& folder, const std::wstring& name, const std::string& bytes) {
  const std::wstring path = folder + L"\\" + name;
  makeFolder(path.substr(0, path.rfind(L'\\')));
  writeFile(path, bytes);
  return path;
}

std::optional<std::string> readListFile(const std::wstring& path) {
  const std::optional<std::string> bytes = readFile(path);
  if (!bytes) return std::nullopt;
  std::wstring text;
  // Pairs low byte first, through unsigned char so that bytes from 0x80 up are not sign-extended.
  // An odd last byte is dropped.
  for (std::size_t i = 0; i + 1 < bytes->size(); i += 2)
    text += static_cast<wchar_t>(static_cast<unsigned char>((*bytes)[i]) |
                                 (static_cast<unsigned char>((*bytes)[i + 1]) << 8));
  return toAnsi(text);
}

std::wstring makeNestedFolders(const std::wstring& base, const std::vector<std::size_t>& nameLengths) {
  std::wstring folder = base;
  for (const std::size_t length : nameLengths) {
    // The letter follows from the path's length so far: after a path of 10 characters the name is
    // made of 'k'.
    folder += L"\\" + std::wstring(length, static_cast<wchar_t>(L'a' + folder.size() % 26));
    // The extended-length prefix lets the path grow past MAX_PATH; the returned path goes without
    // it.
    CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr);
  }
  return folder;
}

std::wstring shortFormOf(const std::wstring& path) {
  std::wstring shortPath(32768, L'\0');
  const DWORD length = GetShortPathNameW((L"\\\\?\\" + path).c_str(), shortPath.data(), 32768);
  // A result of 32768 or more is a needed size, not a length, so it gives an empty text, as the 0
  // of a failure does.
  shortPath.resize(length < 32768 ? length : 0);
  return shortPath.starts_with(L"\\\\?\\") ? shortPath.substr(4) : shortPath;
}

std::optional<std::pair<unsigned long, unsigned long long>> identityOf(const std::wstring& path) {
  const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  const BOOL got = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!got) return std::nullopt;
  return std::make_pair(info.dwVolumeSerialNumber,
                        (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}
