#pragma once
// Reads the list file line by line through a buffer. A line ends at CR LF or
// at a lone CR; a lone LF belongs to the line; Ctrl-Z (0x1A) ends the file.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ListFileLines {
 public:
  // Fills the buffer and returns how many bytes it wrote: 0 at the end of the
  // file, nothing on a read error. An error ends the lines too, but the bytes
  // gathered of a line before it are no line: they may be a path cut short.
  using ReadFn = std::function<std::optional<std::size_t>(char* buffer, std::size_t capacity)>;

  explicit ListFileLines(ReadFn read, std::size_t bufferSize = 64 * 1024);

  // The next line without its terminator, or false when the file has ended.
  bool next(std::string& line);

 private:
  bool available();

  ReadFn read_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool exhausted_ = false;
  bool failed_ = false;
};
