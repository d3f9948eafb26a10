#pragma once
// A file's bytes in memory, handed out the way the program's readers ask for
// them: at most `readSize` bytes a call. It counts the calls, and what it
// has handed out so far.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

struct MemorySource {
  explicit MemorySource(std::string_view source, std::size_t most = SIZE_MAX) : bytes(source), readSize(most) {}

  // For the readers that fill a char buffer and for those that fill an
  // unsigned char one; the source must outlive it.
  auto reader() {
    return [this](auto* buffer, std::size_t capacity) -> std::size_t {
      ++reads;
      const std::size_t n = std::min({capacity, readSize, bytes.size() - offset});
      std::memcpy(buffer, bytes.data() + offset, n);
      offset += n;
      return n;
    };
  }

  std::string_view bytes;
  std::size_t readSize;
  std::size_t offset = 0;
  std::size_t reads = 0;
};
