/*
 * Turns a zip-based document into plain text, one bounded stretch a call. open() checks the
 * directory and fixes the parts with their data offsets. read() then repeats one cycle:
 * startPart() resets the state of a part, nextPiece() fetches and inflates up to PieceSize bytes,
 * decodeUtf16() turns them into UTF-8 where needed, and the XML reader drains them into joined_. A
 * call may stop partway through a part, so the positions live in members. Text comes only after
 * open() has returned true.
 */
#include "engine/document/document_text_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string_view>

// One raw deflate stream, made once and reset for each part, so that its
// window is allocated once per reader.
struct DocumentTextReader::Inflater {
  z_stream stream{};
  bool ready = false;
  // Negative window bits make zlib expect bare deflate data without header or checksum, which is
  // how zip entries hold it.
  Inflater() { ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
  ~Inflater() {
    if (ready) inflateEnd(&stream);
  }
};

namespace {
// OpenDocument names its type in the first bytes of its stored mimetype.
constexpr std::size_t MimetypeRoom = 80;
}  // namespace

// The buffers are taken at the first document, the UTF-16 one at the first
// such part, so that a search of no documents costs no memory.
DocumentTextReader::DocumentTextReader() : inflater_(std::make_unique<Inflater>()) {}

// Defaulted here because unique_ptr can delete an Inflater only where that type is complete.
DocumentTextReader::~DocumentTextReader() = default;

bool DocumentTextReader::open(ByteSource& file) {
  file_ = &file;
  kind_ = DocumentKind::None;
  // Stays set until every check below has passed, so read() after a refused open() returns 0 and
  // touches no part.
  atEnd_ = true;
  failed_ = false;
  partOpen_ = false;
  nextPart_ = 0;
  joined_.reset();
  auto entries = readZipDirectory(file, scratch_);
  if (!entries || !inflater_->ready) return false;
  entries_ = std::move(*entries);
  for (const ZipEntry& entry : entries_)
    if (entry.encrypted) return false;

  std::string mimetype;
  for (const ZipEntry& entry : entries_) {
    if (entry.name != MimetypeMember || entry.method != 0) continue;
    const auto data = zipEntryDataOffset(file, entry);
    if (!data) return false;
    mimetype.resize(std::min<std::size_t>(entry.size, MimetypeRoom));
    if (entry.compressedSize < mimetype.size() ||
        !file.readExactly(*data, reinterpret_cast<unsigned char*>(mimetype.data()), mimetype.size()))
      return false;
    break;
  }
  kind_ = documentKindOf(entries_, mimetype);
  if (kind_ == DocumentKind::None) return false;

  parts_ = textPartsOf(kind_, entries_);
  input_.resize(InputSize);
  inflated_.resize(PieceSize);
  // Runs parallel to parts_, one offset for each, since startPart() indexes both with nextPart_.
  dataOffsets_.clear();
  for (const TextPart& part : parts_) {
    const ZipEntry& entry = entries_[part.entry];
    if (entry.method != 0 && entry.method != Z_DEFLATED) return false;
    const auto data = zipEntryDataOffset(file, entry);
    if (!data) return false;
    dataOffsets_.push_back(*data);
  }
  atEnd_ = false;
  return true;
}

bool DocumentTextReader::startPart() {
  const TextPart& part = parts_[nextPart_];
  entry_ = &entries_[part.entry];
  readOffset_ = dataOffsets_[nextPart_];
  unread_ = entry_->compressedSize;
  ++nextPart_;
  streamEnded_ = false;
  firstPiece_ = true;
  encoding_ = Encoding::Utf8;
  carriedByte_ = -1;
  highSurrogate_ = 0;
  xmlSize_ = xmlAt_ = 0;
  xml_.start(part.reading);
  if (entry_->method == Z_DEFLATED) {
    z_stream& s = inflater_->stream;
    if (inflateReset(&s) != Z_OK) return false;
    // With avail_in at 0, nextPiece() fetches input before it inflates, so nothing left over from
    // an earlier part is used.
    s.next_in = input_.data();
    s.avail_in = 0;
  }
  partOpen_ = true;
  return true;
}

bool DocumentTextReader::nextPiece() {
  std::size_t got = 0;
  if (entry_->method == 0) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(unread_, PieceSize));
    if (want == 0) return false;
    if (!file_->readExactly(readOffset_, inflated_.data(), want)) {
      failed_ = true;
      return false;
    }
    readOffset_ += want;
    unread_ -= want;
    got = want;
  } else {
    if (streamEnded_) return false;
    z_stream& s = inflater_->stream;
    s.next_out = inflated_.data();
    s.avail_out = static_cast<uInt>(PieceSize);
    while (s.avail_out > 0) {
      // A source that holds its bytes in memory gives zlib the whole rest of the part at once,
      // without a copy; otherwise input_ is refilled step by step. The bound is tested by
      // subtraction, once readOffset_ is known to lie within the file, so no sum can overflow.
      if (s.avail_in == 0 && unread_ > 0 && file_->held()) {
        if (readOffset_ > file_->size() || unread_ > file_->size() - readOffset_ || unread_ > UINT32_MAX) {
          failed_ = true;
          return false;
        }
        // zlib only reads its input, whatever its type says.
        s.next_in = const_cast<unsigned char*>(file_->held() + readOffset_);
        s.avail_in = static_cast<uInt>(unread_);
        readOffset_ += unread_;
        unread_ = 0;
      } else if (s.avail_in == 0 && unread_ > 0) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(unread_, input_.size()));
        if (!file_->readExactly(readOffset_, input_.data(), want)) {
          failed_ = true;
          return false;
        }
        readOffset_ += want;
        unread_ -= want;
        s.next_in = input_.data();
        s.avail_in = static_cast<uInt>(want);
      }
      // Z_BUF_ERROR means that no progress was possible. It is tolerated only while more of the
      // part can be fetched; with unread_ at 0 the stream lacks its end, and the reading fails.
      const int status = inflate(&s, Z_NO_FLUSH);
      if (status == Z_STREAM_END) {
        streamEnded_ = true;
        break;
      }
      // Damaged data, or a stream cut before its end: not readable.
      if (status != Z_OK && !(status == Z_BUF_ERROR && s.avail_in == 0 && unread_ > 0)) {
        failed_ = true;
        return false;
      }
    }
    got = PieceSize - s.avail_out;
    // Output that fills a piece exactly can leave the stream's end to be found by the next call,
    // which then gets no bytes. That is the end of the part, not damage.
    if (got == 0) return false;
  }

  const unsigned char* bytes = inflated_.data();
  if (firstPiece_) {
    firstPiece_ = false;
    // A part declared UTF-16 says so by its mark, or by its declaration's
    // first character spelled in two bytes.
    if (got >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
      encoding_ = Encoding::Utf16Le;
    else if (got >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
      encoding_ = Encoding::Utf16Be;
    else if (got >= 4 && std::memcmp(bytes, "<\0?\0", 4) == 0)
      encoding_ = Encoding::Utf16Le;
    else if (got >= 4 && std::memcmp(bytes, "\0<\0?", 4) == 0)
      encoding_ = Encoding::Utf16Be;
  }
  // UTF-8 is parsed in place, so inflated_ must stay untouched until xmlAt_ reaches xmlSize_.
  if (encoding_ == Encoding::Utf8) {
    xmlBytes_ = bytes;
    xmlSize_ = got;
  } else {
    decodeUtf16(bytes, got);
  }
  xmlAt_ = 0;
  return true;
}

void DocumentTextReader::decodeUtf16(const unsigned char* bytes, std::size_t size) {
  decoded_.resize(PieceSize * 2 + 8);  // three bytes at most for every two
  unsigned char* out = decoded_.data();
  std::size_t n = 0;
  const bool little = encoding_ == Encoding::Utf16Le;
  auto put = [&](std::uint32_t c) {
    if (c < 0x80) {
      out[n++] = static_cast<unsigned char>(c);
    } else if (c < 0x800) {
      out[n++] = static_cast<unsigned char>(0xC0 | c >> 6);
      out[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out[n++] = static_cast<unsigned char>(0xE0 | c >> 12);
      out[n++] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
      out[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else {
      out[n++] = static_cast<unsigned char>(0xF0 | c >> 18);
      out[n++] = static_cast<unsigned char>(0x80 | (c >> 12 & 0x3F));
      out[n++] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
      out[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
  };
  // Makes a unit of two bytes and pairs surrogates: D83D waits in highSurrogate_, then DE00 gives
  // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The wait is kept in a member because a pair may
  // straddle two pieces. A surrogate that the next unit shows to be unpaired becomes U+FFFD.
  auto unit = [&](unsigned char a, unsigned char b) {
    const std::uint32_t u = little ? (a | b << 8) : (a << 8 | b);
    if (u >= 0xD800 && u < 0xDC00) {
      if (highSurrogate_) put(0xFFFD);
      highSurrogate_ = u;
      return;
    }
    if (u >= 0xDC00 && u < 0xE000) {
      if (highSurrogate_)
        put(0x10000 + ((highSurrogate_ - 0xD800) << 10) + (u - 0xDC00));
      else
        put(0xFFFD);
      highSurrogate_ = 0;
      return;
    }
    if (highSurrogate_) put(0xFFFD);
    highSurrogate_ = 0;
    if (u != 0xFEFF) put(u);  // the mark is no character of the text
  };
  std::size_t i = 0;
  if (carriedByte_ >= 0 && size > 0) {
    unit(static_cast<unsigned char>(carriedByte_), bytes[0]);
    carriedByte_ = -1;
    i = 1;
  }
  for (; i + 1 < size; i += 2) unit(bytes[i], bytes[i + 1]);
  // Five bytes with none carried make two units and leave the fifth for the next piece.
  if (i < size) carriedByte_ = bytes[i];
  xmlBytes_ = out;
  xmlSize_ = n;
}

std::size_t DocumentTextReader::read(unsigned char* buffer, std::size_t capacity) {
  joined_.writeInto(buffer, capacity);
  int pieces = 0;
  while (!atEnd_) {
    if (xmlAt_ < xmlSize_) {
      xmlAt_ += xml_.read(xmlBytes_ + xmlAt_, xmlSize_ - xmlAt_, joined_);
      if (xmlAt_ < xmlSize_) break;  // the buffer is full
      continue;
    }
    if (!partOpen_) {
      // A line break may still be held back from the part before. It has to go out first, since
      // setting atEnd_ with it pending would lose it.
      if (!joined_.flush()) break;
      if (nextPart_ == parts_.size()) {
        atEnd_ = true;
        break;
      }
      if (!startPart()) {
        failed_ = atEnd_ = true;
        break;
      }
      continue;
    }
    // Checked before inflating, so a call still parses the piece it fetched and can open the next
    // part before it stops.
    if (pieces == MostPiecesPerRead) break;
    ++pieces;
    if (!nextPiece()) {
      if (failed_) {
        atEnd_ = true;
        break;
      }
      // Parts never run together.
      partOpen_ = false;
      joined_.lineBreak();
    }
  }
  return joined_.written();
}
