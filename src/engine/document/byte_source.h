#pragma once
// A file's bytes as the document readers see them: read at an offset, so that
// the readers run on a file's handle and, in tests, on bytes in memory.
#include <cstddef>
#include <cstdint>

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t size() const = 0;
  // Reads up to `count` bytes at `offset`; fewer at the end or on an error.
  virtual std::size_t readAt(std::uint64_t offset, unsigned char* buffer, std::size_t count) = 0;

  // Exactly `count` bytes at `offset`, or false.
  bool readExactly(std::uint64_t offset, unsigned char* buffer, std::size_t count) {
    if (offset > size() || count > size() - offset) return false;
    std::size_t done = 0;
    while (done < count) {
      const std::size_t got = readAt(offset + done, buffer + done, count - done);
      if (got == 0) return false;
      done += got;
    }
    return true;
  }
};
