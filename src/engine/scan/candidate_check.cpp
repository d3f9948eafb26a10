#include "engine/scan/candidate_check.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "engine/match/utf8_reading.h"
#include "engine/match/whole_characters.h"
#include "platform/file_path.h"
#include "platform/processor_vector_sets.h"
#include "platform/system_code_page.h"
#include "platform/unique_handle.h"

namespace {

TextForms documentForms(const SearchNeedle& needle) {
  TextForms forms = textForms(needle, needle.caseSensitive ? nullptr : &systemUnitLowering());
  forms.utf16.clear();
  if (!isAscii(needle.text)) forms.ansi.reset();
  return forms;
}

// An ASCII text in a double-byte code page matches single bytes only, which
// every code page lowers as ASCII: its bytes are folded while comparing, as
// they are in the file, so that its UTF-8 reading sees a letter that the
// code page takes for the second byte of a character as that letter (the
// system would lower the whole two-byte character, or leave the letter).
bool foldsAsciiBytes(const SearchNeedle& needle, const CodePageFacts& facts) {
  return !needle.caseSensitive && needle.ansi && isAlsoReadAsUtf8(*needle.ansi, facts);
}

LowerMap ansiFoldOf(const SearchNeedle& needle, const CodePageFacts& facts) {
  if (needle.caseSensitive) return identityLowerMap();
  if (facts.kind == CodePageKind::SingleByte) return facts.lower;
  return foldsAsciiBytes(needle, facts) ? asciiLowerMap() : identityLowerMap();
}

}  // namespace

// A single-byte code page folds the content while comparing, through a map
// built once; a multi-byte one is lowered character by character as the
// system lowers them, keeping its length, since its trail bytes must not be
// folded on their own, and in a double-byte one only occurrences that begin
// a character count. The UTF-8 and UTF-16 forms fold through the system's
// one-unit lowering, made once.
CandidateCheck::CandidateCheck(const SearchNeedle& needle, const CodePageFacts& facts)
    : facts_(facts),
      lowerBySystem_(!needle.caseSensitive && facts.kind != CodePageKind::SingleByte &&
                     !foldsAsciiBytes(needle, facts)),
      lowering_(facts, lowerCharacterBySystem),
      finder_(textForms(needle, needle.caseSensitive ? nullptr : &systemUnitLowering()), ansiFoldOf(needle, facts),
              facts, needle.caseSensitive ? nullptr : &systemUnitLowering(),
              FormFinder::kernelFor(processorVectorSets())),
      search_(finder_, CandidatePieceSize, lowerBySystem_ ? wholeCharacterLowering() : nullptr, facts),
      documentFinder_(documentForms(needle), needle.caseSensitive ? identityLowerMap() : asciiLowerMap(),
                      CodePageFacts{}, needle.caseSensitive ? nullptr : &systemUnitLowering(),
                      FormFinder::kernelFor(processorVectorSets())),
      documentSearch_(documentFinder_, CandidatePieceSize) {}

namespace {

// A candidate's bytes at an offset, for the document readers.
class FileBytes : public ByteSource {
 public:
  FileBytes(HANDLE file, std::uint64_t size) : file_(file), size_(size) {}
  std::uint64_t size() const override { return size_; }
  std::size_t readAt(std::uint64_t offset, unsigned char* buffer, std::size_t count) override {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD read = 0;
    const auto want = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
    if (!ReadFile(file_, buffer, want, &read, &at)) return 0;
    return read;
  }

 private:
  HANDLE file_;
  std::uint64_t size_;
};

// A small document's bytes, read whole beforehand.
class HeldBytes : public ByteSource {
 public:
  HeldBytes(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
  std::uint64_t size() const override { return size_; }
  std::size_t readAt(std::uint64_t offset, unsigned char* buffer, std::size_t count) override {
    if (offset >= size_) return 0;
    const std::size_t n = std::min<std::size_t>(count, size_ - static_cast<std::size_t>(offset));
    std::memcpy(buffer, bytes_ + offset, n);
    return n;
  }
  const unsigned char* held() const override { return bytes_; }

 private:
  const unsigned char* bytes_;
  std::size_t size_;
};

// Reads on from the file's pointer until `count` bytes are in: false if the
// file ends first or a read fails.
bool readOn(HANDLE file, unsigned char* buffer, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    DWORD got = 0;
    if (!ReadFile(file, buffer + done, static_cast<DWORD>(count - done), &got, nullptr) || got == 0) return false;
    done += got;
  }
  return true;
}

// One document's text, asking whether to stop before each piece of it.
struct PacedText {
  DocumentTextReader& document;
  const StopAsked& stopAsked;
  bool stopped = false;

  std::size_t operator()(unsigned char* buffer, std::size_t capacity) {
    for (;;) {
      if (stopAsked && stopAsked()) {
        stopped = true;
        return 0;
      }
      const std::size_t got = document.read(buffer, capacity);
      if (got > 0 || document.atEnd()) return got;
    }
  }
};

// One candidate's reads, which ask whether to stop before each piece, never
// inside the test of one: the question is the pool's stop, one atomic read,
// so that a worker ends its read within a piece's time.
struct PacedRead {
  HANDLE file;
  const StopAsked& stopAsked;
  // Bytes of the file's start read already, handed out first.
  const unsigned char* head = nullptr;
  std::size_t headSize = 0;

  std::size_t operator()(unsigned char* buffer, std::size_t capacity) {
    if (stopAsked && stopAsked()) return 0;
    const std::size_t given = std::min(headSize, capacity);
    std::memcpy(buffer, head, given);
    head += given;
    headSize -= given;
    DWORD read = 0;
    if (capacity > given && !ReadFile(file, buffer + given, static_cast<DWORD>(capacity - given), &read, nullptr))
      return given;
    return given + read;
  }
};

}  // namespace

UniqueHandle openCandidate(const std::wstring& path) {
  // Shared with writers and deleters, so that a file an editor or a logger
  // holds open is still searched.
  return UniqueHandle(CreateFileW(exactFileSystemPath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

bool CandidateCheck::holdsNeedle(const std::wstring& path, const StopAsked& stopAsked) {
  const UniqueHandle file = openCandidate(path);
  // Only disk files: a listed device name (CON, NUL, COM1, a pipe) opens a
  // device, which must never be read.
  if (!file || GetFileType(file.get()) != FILE_TYPE_DISK) return false;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0) return false;
  // The first bytes tell a zip archive, and are then the first of the
  // bytes searched: under Wine a read at an offset costs more than one that
  // goes on from the last.
  unsigned char start[4];
  DWORD got = 0;
  if (!ReadFile(file.get(), start, sizeof start, &got, nullptr)) return false;
  // A document is searched in its text only; one that is not readable as a
  // document is searched as its bytes, as every other file.
  if (got == sizeof start && std::memcmp(start, "PK\x03\x04", 4) == 0) {
    DocumentVerdict verdict;
    const auto whole = static_cast<std::size_t>(std::min<LONGLONG>(size.QuadPart, WholeDocumentSize + 1));
    if (whole <= WholeDocumentSize) {
      if (wholeDocument_.empty()) wholeDocument_.resize(WholeDocumentSize);
      std::memcpy(wholeDocument_.data(), start, sizeof start);
    }
    // A file cut short meanwhile is read at offsets, as a large one.
    if (whole <= WholeDocumentSize && readOn(file.get(), wholeDocument_.data() + sizeof start, whole - sizeof start)) {
      HeldBytes bytes(wholeDocument_.data(), whole);
      verdict = searchDocument(bytes, stopAsked);
    } else {
      FileBytes bytes(file.get(), static_cast<std::uint64_t>(size.QuadPart));
      verdict = searchDocument(bytes, stopAsked);
    }
    if (verdict != DocumentVerdict::Unreadable) return verdict == DocumentVerdict::Found;
    LARGE_INTEGER origin{};
    if (!SetFilePointerEx(file.get(), origin, nullptr, FILE_BEGIN)) return false;
    got = 0;
  }
  PacedRead read{file.get(), stopAsked, start, got};
  return search_.found(static_cast<std::uint64_t>(size.QuadPart), std::ref(read));
}

CandidateCheck::DocumentVerdict CandidateCheck::searchDocument(ByteSource& file, const StopAsked& stopAsked) {
  if (!document_.open(file)) return DocumentVerdict::Unreadable;
  PacedText text{document_, stopAsked};
  if (documentSearch_.found(UINT64_MAX, std::ref(text))) return DocumentVerdict::Found;
  if (text.stopped || !document_.failed()) return DocumentVerdict::NotFound;
  return DocumentVerdict::Unreadable;
}

StreamSearch::LowerFn CandidateCheck::wholeCharacterLowering() {
  return [this](unsigned char* bytes, std::size_t count, bool last) {
    return lowerWholeCharacters(bytes, count, last, facts_,
                                [this](unsigned char* whole, std::size_t size) { lowering_.lower(whole, size); });
  };
}
