#pragma once
// The per-file test of the scan: does the content, read through a lower-case
// map, hold the needle? The map is the identity for case-sensitive searches.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/code_page_facts.h"

// How common a byte is in text and source code, for picking rare bytes to
// scan for: 0 for a byte taken as rare.
unsigned byteCommonness(unsigned char byte);

std::string applyLowerMap(std::string_view text, const LowerMap& fold);

// Finds a folded needle in content that is folded only while comparing.
// It skips ahead by testing two rare needle bytes, each in every byte form
// that folds to it, sixteen or thirty-two starts at a time, and confirms the
// few candidates through the map.
class NeedleFinder {
 public:
  NeedleFinder(std::string_view needle, const LowerMap& fold);

  bool foundIn(const unsigned char* content, std::size_t size) const;

  // Where the first occurrence at or after `from` begins, or NotFound.
  static constexpr std::size_t NotFound = static_cast<std::size_t>(-1);
  std::size_t find(const unsigned char* content, std::size_t size, std::size_t from) const;

  // The same tests through one chosen kernel, for tests and benchmarks; Avx2
  // only where the processor has it.
  enum class Kernel { Best, Scalar, Sse2, Avx2 };
  bool foundWith(Kernel kernel, const unsigned char* content, std::size_t size) const;
  std::size_t findWith(Kernel kernel, const unsigned char* content, std::size_t size, std::size_t from) const;
  static bool processorHasAvx2();
  bool foundIn(std::string_view content) const {
    return foundIn(reinterpret_cast<const unsigned char*>(content.data()), content.size());
  }
  std::size_t size() const { return needle_.size(); }
  // The two needle offsets whose bytes the skip tests, the rarer first.
  std::array<std::size_t, 2> anchorOffsets() const { return {first_.offset, second_.offset}; }

 private:
  // The byte forms that fold to one needle byte, when few enough for vectors.
  struct Anchor {
    std::size_t offset = 0;
    std::array<unsigned char, 4> forms{};
    int count = 0;  // 0: too many forms; use the scalar table
  };

  bool matchesAt(const unsigned char* start) const;
  std::size_t scalarFrom(const unsigned char* content, std::size_t start, std::size_t lastStart) const;
  std::size_t sse2(const unsigned char* content, std::size_t start, std::size_t lastStart) const;
  std::size_t avx2(const unsigned char* content, std::size_t start, std::size_t lastStart) const;

  std::string needle_;
  LowerMap fold_;
  Anchor first_;
  Anchor second_;
};

// True when some run of consecutive content bytes, each passed through `fold`,
// equals `needle` byte for byte. The needle is already folded.
bool containsFolded(std::string_view content, std::string_view needle, const LowerMap& fold);

// In a double-byte code page an occurrence counts only where it begins a
// character: the needle's bytes found from the second byte of a character on
// are another text. Each occurrence the finder reports is checked by looking
// back from it to the nearest byte that ends a character, never byte by byte
// over the whole content. The needle is whole characters, so an occurrence
// that begins a character also ends one.
//
// Returns where the first occurrence at or after `from` that begins a
// character starts, or NotFound. `content[from]` must begin a character.
std::size_t findOnCharacterStart(const NeedleFinder& finder, const unsigned char* content, std::size_t size,
                                 std::size_t from, const CodePageFacts& facts);

// The same over a whole text, from its first byte.
bool containsOnCharacterStart(std::string_view content, const NeedleFinder& finder, const CodePageFacts& facts);
