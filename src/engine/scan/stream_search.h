#pragma once
// Searches one file's bytes piece by piece through a buffer that is reused
// from file to file: memory stays bounded by the piece size whatever the
// file's size, and reading stops at the first occurrence of any form of the
// text. Consecutive pieces overlap by the longest match less one, so no
// occurrence is missed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/match/form_finder.h"
#include "platform/code_page_facts.h"

class StreamSearch {
 public:
  // Reads up to `capacity` bytes; 0 at the end of the file or on an error.
  using ReadFn = std::function<std::size_t(unsigned char* buffer, std::size_t capacity)>;
  // Lowers bytes in place and returns how many leading bytes it lowered: a
  // multi-byte character cut by the end of a piece waits for the next one.
  // With `last` set, everything is lowered. Only the ANSI form's copy of a
  // piece is lowered; the other forms see the bytes as they are.
  using LowerFn = std::function<std::size_t(unsigned char* bytes, std::size_t count, bool last)>;

  // In a double-byte code page (`facts`), only ANSI occurrences that begin a
  // character count; where the first character of each piece begins is
  // carried over from the piece before.
  StreamSearch(const FormFinder& finder, std::size_t pieceSize, LowerFn lower = {}, const CodePageFacts& facts = {});

  // Whether the first `size` bytes that `read` yields hold the text.
  bool found(std::uint64_t size, const ReadFn& read);

  // Where the first match of any form begins and ends in the file, and in
  // which form; reading ends with the piece that holds it. `passed` hears
  // every byte before the match once, in order, as the file holds them.
  struct FileMatch {
    std::uint64_t start = 0, end = 0;
    FormFinder::FormKind kind = FormFinder::FormKind::Ansi;
    UnitOrder order = UnitOrder::Unmarked;
  };
  using PassedFn = std::function<void(const unsigned char* bytes, std::size_t count)>;
  std::optional<FileMatch> firstMatch(std::uint64_t size, const ReadFn& read, const PassedFn& passed = {});

 private:
  // Hands every piece to `test(piece, keep)`, which answers whether to end.
  template <class Test>
  bool walk(std::uint64_t size, const ReadFn& read, const Test& test);

  const FormFinder& finder_;
  std::size_t pieceSize_;
  LowerFn lower_;
  CodePageFacts facts_;
  bool onCharacterStarts_;
  std::vector<unsigned char> buffer_;
  std::vector<unsigned char> lowered_;  // the ANSI form's copy, when the code page lowers by characters
};
