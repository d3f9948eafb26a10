#pragma once
// The joining of a document's text: the character data of its text elements
// run together, one paragraph's formatting runs into one run of text, and a
// line break between paragraphs, table cells, shared strings and sheet cells,
// so that no search finds a text across two of them. It writes into the
// buffer its reader hands it and holds back what does not fit (the blanks of
// one element may be many), so memory stays that buffer's whatever the
// document holds.
#include <cstddef>
#include <cstdint>

class JoinedText {
 public:
  // Writes from now on into `buffer`, at most `capacity` bytes.
  void writeInto(unsigned char* buffer, std::size_t capacity);
  std::size_t written() const { return written_; }
  std::size_t room() const { return capacity_ - written_; }
  // Whatever was held back is written; false when it still does not fit.
  bool flush();

  // Text in UTF-8; returns how much of it fitted.
  std::size_t text(const unsigned char* bytes, std::size_t size);
  // The end of a paragraph, a heading, a table cell, a shared string or a
  // sheet cell.
  void endParagraph();
  void tab() { blanks('\t', 1); }
  void lineBreak() { blanks('\n', 1); }
  void spaces(std::uint32_t count) { blanks(' ', count); }

  // The paragraphs (and cells, and strings) ended so far: the line breaks
  // that the joining put in, which a text's first match can be counted in.
  std::uint64_t paragraphs() const { return paragraphs_; }
  // Starts a new document.
  void reset();

 private:
  void blanks(unsigned char byte, std::uint32_t count);

  unsigned char* buffer_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t written_ = 0;
  unsigned char heldByte_ = 0;
  std::uint32_t held_ = 0;
  std::uint64_t paragraphs_ = 0;
};
