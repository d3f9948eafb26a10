#pragma once
// Splits the list file into lines as its bytes come in, also while the
// interpreter is still appending to it. The interpreter writes the listing
// in UTF-16, little-endian and without a byte-order mark, so every name is
// spelled as the file system has it. A line ends at CR LF only, as DIR ends
// its lines: a lone CR or a lone LF belongs to the line, since a name from a
// share or a Linux file system may hold either. The interpreter writes no end-of-file mark in
// a UTF-16 listing, so U+001A is a character of a name like any other (a
// share or a Linux file system may hold such a name).
#include <cstddef>
#include <string>

class ListFileLines {
 public:
  // Adds bytes read from the file, in file order.
  void append(const char* bytes, std::size_t count);

  // The next line whose terminator has come in, without the terminator; false
  // when no such line is there yet.
  bool next(std::u16string& line);

  // Once next() has given every line: what stands after the last terminator,
  // as a line of its own, since the writer has ended and its last line needs
  // no terminator. False when nothing does.
  bool rest(std::u16string& line);

 private:
  void dropConsumed();

  std::u16string units_;
  std::size_t pos_ = 0;
  bool hasOddByte_ = false;  // a unit's first byte, waiting for its second
  unsigned char oddByte_ = 0;
};
