/*
 * Opens one file, looks for the search text's first match in it, and returns the line around that
 * match or the reason there is none. A file that begins like a ZIP is first tried as a document,
 * whose inflated text is searched; if it does not read as one, its raw bytes are searched like
 * those of other files. Both ways draw on one positional byte source, which answers 0 bytes at the
 * end, on a fault and on a stop alike. What a search without a match means is therefore settled
 * afterwards, from the stop question and the fault the source kept.
 */
#include "engine/tip/file_match_line.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "platform/ansi_text.h"
#include "platform/utf16.h"

namespace {

// The file's bytes at offsets, its read faults kept; a stop reads nothing.
class TipFileBytes : public ByteSource {
 public:
  TipFileBytes(HANDLE file, std::uint64_t size, const StopAsked& stopAsked)
      : file_(file), size_(size), stopAsked_(stopAsked) {}
  std::uint64_t size() const override { return size_; }
  std::size_t readAt(std::uint64_t offset, unsigned char* buffer, std::size_t count) override {
    // The first fault is final: later reads yield nothing, so the error reported is the one that
    // ended the reading.
    if (error_ || (stopAsked_ && stopAsked_())) return 0;
    // The offset travels with each read, so no file position is shared between the ZIP test, the
    // document reader and the byte search.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    // ReadFile counts in a DWORD; a larger request comes back short, and the caller asks again
    // from there.
    const auto want = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
    if (!ReadFile(file_, buffer, want, &got, &at)) {
      const DWORD error = GetLastError();
      // Reading at or past the end is no fault.
      if (error != ERROR_HANDLE_EOF) error_ = error;
      return 0;
    }
    return got;
  }
  DWORD error() const { return error_; }

 private:
  HANDLE file_;
  std::uint64_t size_;
  // Held by reference: the caller's function must outlive this object.
  const StopAsked& stopAsked_;
  DWORD error_ = 0;
};

FileMatchLine unreadable(DWORD error) {
  FileMatchLine result;
  result.outcome = FileMatchLine::Outcome::Unreadable;
  result.error = error ? error : ERROR_READ_FAULT;
  return result;
}

// What a read that found nothing means.
FileMatchLine withoutMatch(const TipFileBytes& bytes, const StopAsked& stopAsked) {
  // Asked anew, so it must go on answering true once it has; a stop outranks a read fault.
  if (stopAsked && stopAsked()) {
    FileMatchLine stopped;
    stopped.outcome = FileMatchLine::Outcome::Stopped;
    return stopped;
  }
  if (bytes.error()) return unreadable(bytes.error());
  return FileMatchLine{};
}

bool beginsAsZip(ByteSource& file) {
  unsigned char start[4];
  return file.readExactly(0, start, 4) && std::memcmp(start, "PK\x03\x04", 4) == 0;
}

}  // namespace

FileMatchLine FileMatchLineReader::read(const std::wstring& path, std::size_t reach, const StopAsked& stopAsked) {
  const UniqueHandle file = openCandidate(path);
  if (!file) return unreadable(GetLastError());
  // A device is never read, as the search never reads one.
  LARGE_INTEGER size;
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return unreadable(ERROR_INVALID_FUNCTION);
  if (!GetFileSizeEx(file.get(), &size)) return unreadable(GetLastError());
  // A negative size would turn into a huge unsigned one.
  TipFileBytes bytes(file.get(), static_cast<std::uint64_t>(std::max<LONGLONG>(size.QuadPart, 0)), stopAsked);
  if (beginsAsZip(bytes))
    if (std::optional<FileMatchLine> document = readDocument(bytes, reach, stopAsked)) return *document;
  const ReadAtFn readAt = [&bytes](std::uint64_t offset, unsigned char* buffer, std::size_t capacity) {
    return bytes.readAt(offset, buffer, capacity);
  };
  const AnsiDecoder ansi = [](std::string_view text) { return toUtf16(toWide(text)); };
  const bool sameAsUtf8 = check_.finder().form(FormFinder::FormKind::Utf8) == nullptr;
  const std::optional<MatchLine> found = firstMatchLine(check_.search(), sameAsUtf8, bytes.size(), readAt, ansi, reach);
  if (!found) return withoutMatch(bytes, stopAsked);
  FileMatchLine result;
  result.outcome = FileMatchLine::Outcome::Found;
  result.match = *found;
  return result;
}

std::optional<FileMatchLine> FileMatchLineReader::readDocument(ByteSource& file, std::size_t reach,
                                                               const StopAsked& stopAsked) {
  if (!document_.open(file)) return std::nullopt;
  // The text read forward as it inflates; a read that must go back opens
  // the document again.
  const ReadAtFn text = forwardReadAt([this, &file] { return document_.open(file); },
                                      [this](unsigned char* buffer, std::size_t capacity) {
                                        // Zero bytes before the end only mean that this call
                                        // produced no text; passed on, they would be taken for the
                                        // end.
                                        for (;;) {
                                          const std::size_t got = document_.read(buffer, capacity);
                                          if (got > 0 || document_.atEnd()) return got;
                                        }
                                      });
  const bool sameAsUtf8 = check_.documentFinder().form(FormFinder::FormKind::Utf8) == nullptr;
  const std::optional<MatchLine> found = firstMatchParagraph(check_.documentSearch(), sameAsUtf8, text, reach);
  // Holds because read(), the one caller, passes a TipFileBytes.
  const auto& bytes = static_cast<const TipFileBytes&>(file);
  if (found) {
    FileMatchLine result;
    result.outcome = FileMatchLine::Outcome::Found;
    result.match = *found;
    return result;
  }
  // A document that does not read as one to its end is searched as bytes.
  if (document_.failed() && !(stopAsked && stopAsked()) && !bytes.error()) return std::nullopt;
  return withoutMatch(bytes, stopAsked);
}
