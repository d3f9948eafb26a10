#pragma once
// Reads a zip archive's central directory, trusting it only after checking
// every offset and size against the file: an entry outside the file, or one
// whose data overlaps another's (how zip bombs multiply their work), makes
// the archive unreadable, and it is then searched as the bytes it is.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/document/byte_source.h"

// The most central directory the reader holds: a document's is a few
// kilobytes; a larger one is no document's.
inline constexpr std::size_t LargestZipDirectory = 1024 * 1024;

struct ZipEntry {
  std::string name;
  std::uint16_t method = 0;  // 0 stored, 8 deflate
  bool encrypted = false;
  std::uint32_t compressedSize = 0;
  std::uint32_t size = 0;
  std::uint32_t headerOffset = 0;  // of its local header
  // Where its local header may end and its data must end: the next entry's
  // header, or the central directory.
  std::uint64_t regionEnd = 0;
};

// The entries in directory order, or none when the file is no zip archive
// that reads cleanly. `scratch` is reused from file to file.
std::optional<std::vector<ZipEntry>> readZipDirectory(ByteSource& file, std::vector<unsigned char>& scratch);

// Where an entry's data begins, read from its local header and checked to lie,
// with the data, inside the entry's own region; none when it does not.
std::optional<std::uint64_t> zipEntryDataOffset(ByteSource& file, const ZipEntry& entry);
