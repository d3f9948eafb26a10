#pragma once
// A document's text, read as a stream: the archive's directory is checked,
// its text parts chosen, and each part is inflated piece by piece through
// fixed buffers, decoded (UTF-8, or UTF-16 where the part is so written) and
// read by the XML text reader into the joined text. Nothing is ever held
// whole: the buffers are the same whatever the document's size, and each
// call does a bounded amount of work, so that its caller can stop between
// calls.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/document/byte_source.h"
#include "engine/document/document_parts.h"
#include "engine/document/joined_text.h"
#include "engine/document/xml_text_reader.h"
#include "engine/document/zip_directory.h"

class DocumentTextReader {
 public:
  // Inflated bytes a piece; a call inflates at most MostPiecesPerRead pieces.
  // One large piece a call: zlib copies up to its 32 KiB window out of every
  // call's output, so the fewer calls, the fewer copies.
  static constexpr std::size_t PieceSize = 256 * 1024;
  static constexpr int MostPiecesPerRead = 1;
  // Deflated bytes read from the file at a time.
  static constexpr std::size_t InputSize = 64 * 1024;

  DocumentTextReader();
  ~DocumentTextReader();
  DocumentTextReader(const DocumentTextReader&) = delete;
  DocumentTextReader& operator=(const DocumentTextReader&) = delete;

  // Whether `file` is a document whose directory reads cleanly, none of
  // whose entries is encrypted and whose text parts are stored or deflated
  // inside the file; its text can then be read. `file` must outlive the
  // reading.
  bool open(ByteSource& file);
  DocumentKind kind() const { return kind_; }

  // Writes the next stretch of text into `buffer` (`capacity` of at least
  // 64 bytes) and returns its length. 0 before the end means only that the
  // inflated bytes of this call held no text: call again.
  std::size_t read(unsigned char* buffer, std::size_t capacity);
  bool atEnd() const { return atEnd_; }
  // Whether reading ended on a part that could not be inflated (damaged
  // data, a cut stream): the document is then not readable as one.
  bool failed() const { return failed_; }
  // The paragraphs (cells, strings) ended so far, counted over all parts.
  std::uint64_t paragraphs() const { return joined_.paragraphs(); }

 private:
  struct Inflater;
  bool startPart();
  // Fills the XML bytes with the part's next piece; false at its end (or,
  // with failed_ set, on damage).
  bool nextPiece();
  void decodeUtf16(const unsigned char* bytes, std::size_t size);

  ByteSource* file_ = nullptr;
  DocumentKind kind_ = DocumentKind::None;
  std::vector<unsigned char> scratch_;
  std::vector<ZipEntry> entries_;
  std::vector<TextPart> parts_;
  std::vector<std::uint64_t> dataOffsets_;
  std::unique_ptr<Inflater> inflater_;
  std::vector<unsigned char> input_;
  std::vector<unsigned char> inflated_;
  std::vector<unsigned char> decoded_;
  XmlTextReader xml_;
  JoinedText joined_;

  std::size_t nextPart_ = 0;
  bool partOpen_ = false;
  bool atEnd_ = true;
  bool failed_ = false;
  // The current part.
  const ZipEntry* entry_ = nullptr;
  std::uint64_t readOffset_ = 0;  // of its next compressed byte
  std::uint64_t unread_ = 0;      // compressed bytes not read yet
  bool streamEnded_ = false;
  bool firstPiece_ = false;
  enum class Encoding { Utf8, Utf16Le, Utf16Be } encoding_ = Encoding::Utf8;
  int carriedByte_ = -1;  // UTF-16: an odd byte at a piece's end
  std::uint32_t highSurrogate_ = 0;
  const unsigned char* xmlBytes_ = nullptr;
  std::size_t xmlSize_ = 0;
  std::size_t xmlAt_ = 0;
};
