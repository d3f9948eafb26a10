/*
 * Turns the tail of a zip file into a list of entries whose data cannot overlap. The end record is
 * looked for first, then the directory it points at is read whole into `scratch`, parsed record by
 * record, and its entries are measured against one another in file order. Any failed check or read
 * gives up the whole archive, not just one entry. The local header is read only later, per entry,
 * by zipEntryDataOffset, which relies on the `regionEnd` worked out here.
 */
#include "engine/document/zip_directory.h"

#include <algorithm>

namespace {

constexpr std::uint32_t EndSignature = 0x06054b50;
constexpr std::uint32_t CentralSignature = 0x02014b50;
constexpr std::uint32_t LocalSignature = 0x04034b50;
constexpr std::size_t EndSize = 22;
constexpr std::size_t CentralSize = 46;
constexpr std::size_t LocalSize = 30;
// The comment's length is a 16-bit field, so the end record starts at most 22 + 65535 bytes before
// the file's end.
constexpr std::size_t LongestComment = 0xFFFF;

std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
// Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would not fit
// after moving 24 bits.
std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct EndRecord {
  std::uint64_t offset = 0;
  std::uint16_t entries = 0;
  std::uint32_t directorySize = 0;
  std::uint32_t directoryOffset = 0;
};

// The end record whose comment reaches exactly to the file's end: a stray
// signature inside a comment or inside the last entry's data ends elsewhere.
std::optional<EndRecord> findEndRecord(ByteSource& file, std::vector<unsigned char>& scratch) {
  const std::uint64_t size = file.size();
  if (size < EndSize) return std::nullopt;
  // Most archives carry no comment: one small read finds their record.
  for (const std::uint64_t tail : {std::uint64_t{EndSize}, std::min<std::uint64_t>(size, EndSize + LongestComment)}) {
    scratch.resize(static_cast<std::size_t>(tail));
    const std::uint64_t start = size - tail;
    if (!file.readExactly(start, scratch.data(), scratch.size())) return std::nullopt;
    // Runs backwards from the last position where a whole record fits down to 0, so the reads at
    // `r` stay inside the buffer; a 22-byte tail has just position 0.
    for (std::size_t at = scratch.size() - EndSize + 1; at-- > 0;) {
      const unsigned char* r = scratch.data() + at;
      if (le32(r) != EndSignature) continue;
      if (start + at + EndSize + le16(r + 20) != size) continue;
      // One disk only; a zip64 archive's fields are its markers, and no
      // document needs one.
      if (le16(r + 4) != 0 || le16(r + 6) != 0 || le16(r + 8) != le16(r + 10)) return std::nullopt;
      EndRecord end{start + at, le16(r + 10), le32(r + 12), le32(r + 16)};
      if (end.entries == 0xFFFF || end.directorySize == 0xFFFFFFFF || end.directoryOffset == 0xFFFFFFFF)
        return std::nullopt;
      return end;
    }
    // The tail already covered the whole file, so a second pass would only read the same bytes
    // again.
    if (tail == size) break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<ZipEntry>> readZipDirectory(ByteSource& file, std::vector<unsigned char>& scratch) {
  const auto end = findEndRecord(file, scratch);
  if (!end) return std::nullopt;
  if (end->directorySize > LargestZipDirectory) return std::nullopt;
  // Added in 64 bits, since two 32-bit fields could wrap round to a small sum. The directory has
  // to end at or before the end record.
  if (std::uint64_t{end->directoryOffset} + end->directorySize > end->offset) return std::nullopt;
  scratch.resize(end->directorySize);
  if (!file.readExactly(end->directoryOffset, scratch.data(), scratch.size())) return std::nullopt;

  std::vector<ZipEntry> entries;
  entries.reserve(end->entries);
  std::size_t at = 0;
  for (std::size_t i = 0; i < end->entries; ++i) {
    // `at` never passes the buffer's end, because each record is checked to fit before it is
    // added; so this subtraction cannot wrap.
    if (scratch.size() - at < CentralSize) return std::nullopt;
    const unsigned char* h = scratch.data() + at;
    if (le32(h) != CentralSignature) return std::nullopt;
    const std::size_t nameLength = le16(h + 28);
    const std::size_t recordSize = CentralSize + nameLength + le16(h + 30) + le16(h + 32);
    if (scratch.size() - at < recordSize) return std::nullopt;
    ZipEntry entry;
    entry.encrypted = (le16(h + 8) & 1) != 0;
    entry.method = le16(h + 10);
    entry.compressedSize = le32(h + 20);
    entry.size = le32(h + 24);
    entry.headerOffset = le32(h + 42);
    if (le16(h + 34) != 0 || entry.compressedSize == 0xFFFFFFFF || entry.size == 0xFFFFFFFF ||
        entry.headerOffset == 0xFFFFFFFF)
      return std::nullopt;
    entry.name.assign(reinterpret_cast<const char*>(h + CentralSize), nameLength);
    entries.push_back(std::move(entry));
    at += recordSize;
  }

  // Every entry owns the stretch from its local header to the next one's (or
  // the directory): two entries at one header, or data longer than its
  // stretch, is an overlap.
  std::vector<std::size_t> order(entries.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Indices are sorted instead of the entries, which keeps the returned list in directory order.
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return entries[a].headerOffset < entries[b].headerOffset; });
  for (std::size_t k = 0; k < order.size(); ++k) {
    ZipEntry& entry = entries[order[k]];
    const std::uint64_t regionEnd =
        k + 1 < order.size() ? std::uint64_t{entries[order[k + 1]].headerOffset} : end->directoryOffset;
    if (regionEnd <= entry.headerOffset) return std::nullopt;
    // Only the fixed 30 bytes of the local header are counted, as its name and extra lengths are
    // not read yet. With a header at 0, 100 bytes of data and the next header at 120, 130 > 120
    // refuses the archive.
    if (std::uint64_t{entry.headerOffset} + LocalSize + entry.compressedSize > regionEnd) return std::nullopt;
    entry.regionEnd = regionEnd;
  }
  return entries;
}

std::optional<std::uint64_t> zipEntryDataOffset(ByteSource& file, const ZipEntry& entry) {
  unsigned char header[LocalSize];
  if (!file.readExactly(entry.headerOffset, header, LocalSize)) return std::nullopt;
  if (le32(header) != LocalSignature) return std::nullopt;
  // The local header's own name and extra lengths decide where the data starts; they may differ
  // from the directory's.
  const std::uint64_t data = std::uint64_t{entry.headerOffset} + LocalSize + le16(header + 26) + le16(header + 28);
  if (data + entry.compressedSize > entry.regionEnd || entry.regionEnd > file.size()) return std::nullopt;
  return data;
}
