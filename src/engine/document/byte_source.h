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
  // All of the bytes, when they are in memory already, so that they are
  // inflated where they stand; nullptr when they must be read.
  virtual const unsigned char* held() const { return nullptr; }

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
