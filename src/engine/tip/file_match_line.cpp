#include "engine/tip/file_match_line.h"

#include <windows.h>

#include "platform/ansi_text.h"
#include "platform/utf16.h"

FileMatchLine FileMatchLineReader::read(const std::wstring& path, std::size_t reach, const StopAsked& stopAsked) {
  FileMatchLine result;
  const UniqueHandle file = openCandidate(path);
  if (!file) {
    result.outcome = FileMatchLine::Outcome::Unreadable;
    result.error = GetLastError();
    return result;
  }
  // A device is never read, as the search never reads one.
  LARGE_INTEGER size;
  if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.get(), &size)) {
    result.outcome = FileMatchLine::Outcome::Unreadable;
    result.error = GetLastError() ? GetLastError() : ERROR_INVALID_FUNCTION;
    return result;
  }
  DWORD readError = 0;
  const ReadAtFn readAt = [&](std::uint64_t offset, unsigned char* buffer, std::size_t capacity) -> std::size_t {
    if (readError || (stopAsked && stopAsked())) return 0;
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    const auto want = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 30));
    if (!ReadFile(file.get(), buffer, want, &got, &at)) {
      const DWORD error = GetLastError();
      if (error != ERROR_HANDLE_EOF) readError = error;
      return 0;
    }
    return got;
  };
  const AnsiDecoder ansi = [](std::string_view bytes) { return toUtf16(toWide(bytes)); };
  const bool sameAsUtf8 = check_.finder().form(FormFinder::FormKind::Utf8) == nullptr;
  const std::optional<MatchLine> found =
      firstMatchLine(check_.search(), sameAsUtf8, static_cast<std::uint64_t>(std::max<LONGLONG>(size.QuadPart, 0)),
                     readAt, ansi, reach);
  if (found) {
    result.outcome = FileMatchLine::Outcome::Found;
    result.match = *found;
  } else if (stopAsked && stopAsked()) {
    result.outcome = FileMatchLine::Outcome::Stopped;
  } else if (readError) {
    result.outcome = FileMatchLine::Outcome::Unreadable;
    result.error = readError;
  }
  return result;
}
