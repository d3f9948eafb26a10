#pragma once
// Zip archives made in memory for the document readers' tests and fuzz
// target: members stored or deflated, and a source that reads them at an
// offset, counting what it is asked for.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/document/byte_source.h"

struct ZipMember {
  std::string name;
  std::string data;
  bool deflate = true;
  std::uint16_t flags = 0;  // bit 0: encrypted
};

inline std::string rawDeflate(std::string_view data) {
  z_stream s{};
  deflateInit2(&s, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&s, static_cast<uLong>(data.size())) + 16, '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

inline void putLe16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8 & 0xFF);
}
inline void putLe32(std::string& out, std::uint32_t v) {
  putLe16(out, v & 0xFFFF);
  putLe16(out, v >> 16);
}

// The archive's bytes, its members in order, the central directory after
// them and the end record last.
inline std::string zipArchive(const std::vector<ZipMember>& members) {
  std::string out, directory;
  for (const ZipMember& m : members) {
    const std::string body = m.deflate ? rawDeflate(m.data) : m.data;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(m.data.data()), static_cast<uInt>(m.data.size())));
    const auto offset = static_cast<std::uint32_t>(out.size());
    const std::uint16_t method = m.deflate ? 8 : 0;
    putLe32(out, 0x04034b50);
    putLe16(out, 20);
    putLe16(out, m.flags);
    putLe16(out, method);
    putLe32(out, 0);
    putLe32(out, crc);
    putLe32(out, static_cast<std::uint32_t>(body.size()));
    putLe32(out, static_cast<std::uint32_t>(m.data.size()));
    putLe16(out, static_cast<std::uint32_t>(m.name.size()));
    putLe16(out, 0);
    out += m.name;
    out += body;
    putLe32(directory, 0x02014b50);
    putLe16(directory, 20);
    putLe16(directory, 20);
    putLe16(directory, m.flags);
    putLe16(directory, method);
    putLe32(directory, 0);
    putLe32(directory, crc);
    putLe32(directory, static_cast<std::uint32_t>(body.size()));
    putLe32(directory, static_cast<std::uint32_t>(m.data.size()));
    putLe16(directory, static_cast<std::uint32_t>(m.name.size()));
    putLe16(directory, 0);
    putLe16(directory, 0);
    putLe16(directory, 0);
    putLe16(directory, 0);
    putLe32(directory, 0);
    putLe32(directory, offset);
    directory += m.name;
  }
  const auto directoryOffset = static_cast<std::uint32_t>(out.size());
  out += directory;
  putLe32(out, 0x06054b50);
  putLe16(out, 0);
  putLe16(out, 0);
  putLe16(out, static_cast<std::uint32_t>(members.size()));
  putLe16(out, static_cast<std::uint32_t>(members.size()));
  putLe32(out, static_cast<std::uint32_t>(directory.size()));
  putLe32(out, directoryOffset);
  putLe16(out, 0);
  return out;
}

// Bytes in memory read at an offset; it fails the test's expectations
// itself if a reader ever asks for a byte outside them.
class MemoryBytes : public ByteSource {
 public:
  explicit MemoryBytes(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t size() const override { return bytes_.size(); }
  std::size_t readAt(std::uint64_t offset, unsigned char* buffer, std::size_t count) override {
    ++reads;
    if (offset >= bytes_.size()) {
      outside = true;
      return 0;
    }
    if (count > bytes_.size() - offset) outside = true;
    const std::size_t n = std::min<std::size_t>(count, bytes_.size() - static_cast<std::size_t>(offset));
    std::memcpy(buffer, bytes_.data() + offset, n);
    bytesRead += n;
    return n;
  }
  // Whether the bytes are offered as in memory already, as a small
  // candidate's are, for the readers to inflate where they stand.
  const unsigned char* held() const override {
    return offersHeld ? reinterpret_cast<const unsigned char*>(bytes_.data()) : nullptr;
  }
  bool offersHeld = false;
  bool outside = false;
  std::size_t reads = 0;
  std::uint64_t bytesRead = 0;

 private:
  std::string_view bytes_;
};

// The minimal members that make an archive a document of each kind.
inline std::vector<ZipMember> wordDocument(std::string body, std::vector<ZipMember> more = {}) {
  std::vector<ZipMember> members{
      {"[Content_Types].xml", "<Types/>"},
      {"word/document.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document><w:body>" + body + "</w:body></w:document>"}};
  members.insert(members.end(), more.begin(), more.end());
  return members;
}
