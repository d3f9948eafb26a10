#include "engine/scan/candidate_check.h"

#include <windows.h>

#include <functional>

#include "engine/match/utf8_reading.h"
#include "engine/match/whole_characters.h"
#include "platform/file_path.h"
#include "platform/system_code_page.h"
#include "platform/unique_handle.h"

namespace {

// An ASCII text in a double-byte code page matches single bytes only, which
// every code page lowers as ASCII: its bytes are folded while comparing, as
// they are in the file, so that its UTF-8 reading sees a letter that the
// code page takes for the second byte of a character as that letter (the
// system would lower the whole two-byte character, or leave the letter).
bool foldsAsciiBytes(const SearchNeedle& needle, const CodePageFacts& facts) {
  return !needle.caseSensitive && needle.ansi && isAlsoReadAsUtf8(*needle.ansi, facts);
}

LowerMap asciiPartOf(const LowerMap& lower) {
  LowerMap map = identityLowerMap();
  for (unsigned byte = 0; byte < 0x80; ++byte) map[byte] = lower[byte];
  return map;
}

LowerMap ansiFoldOf(const SearchNeedle& needle, const CodePageFacts& facts) {
  if (needle.caseSensitive) return identityLowerMap();
  if (facts.kind == CodePageKind::SingleByte) return facts.lower;
  return foldsAsciiBytes(needle, facts) ? asciiPartOf(facts.lower) : identityLowerMap();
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
              facts, needle.caseSensitive ? nullptr : &systemUnitLowering()),
      search_(finder_, CandidatePieceSize, lowerBySystem_ ? wholeCharacterLowering() : nullptr, facts) {}

namespace {

// One candidate's reads, which ask whether to stop before each piece, never
// inside the test of one: the question is the pool's stop, one atomic read,
// so that a worker ends its read within a piece's time.
struct PacedRead {
  HANDLE file;
  const StopAsked& stopAsked;

  std::size_t operator()(unsigned char* buffer, std::size_t capacity) {
    if (stopAsked && stopAsked()) return 0;
    DWORD read = 0;
    if (!ReadFile(file, buffer, static_cast<DWORD>(capacity), &read, nullptr)) return 0;
    return read;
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
  PacedRead read{file.get(), stopAsked};
  return search_.found(static_cast<std::uint64_t>(size.QuadPart), std::ref(read));
}

StreamSearch::LowerFn CandidateCheck::wholeCharacterLowering() {
  return [this](unsigned char* bytes, std::size_t count, bool last) {
    return lowerWholeCharacters(bytes, count, last, facts_,
                                [this](unsigned char* whole, std::size_t size) { lowering_.lower(whole, size); });
  };
}
