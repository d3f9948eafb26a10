/*
 * Checks the reading of a zip archive's directory, from a good archive to ones damaged in a single
 * place. The good archive is built in memory, and the helpers find its end record and directory so
 * that a test can overwrite one field at a known offset. A damaged directory must give no entries
 * at all, and the reader must not ask for bytes outside the archive while finding that out.
 */
#include "engine/document/zip_directory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/zip_archives.h"

namespace {

// One member is deflated and one stored, so that both methods are covered; the stored one can be
// compared byte by byte in the archive.
const std::vector<ZipMember> twoMembers = {{"a.xml", "<a>first</a>", true}, {"b.txt", "second", false}};

std::optional<std::vector<ZipEntry>> directoryOf(const std::string& archive, bool* outside = nullptr) {
  MemoryBytes bytes(archive);
  std::vector<unsigned char> scratch;
  auto entries = readZipDirectory(bytes, scratch);
  // Taken after the reading, since the flag tells what happened during it.
  if (outside) *outside = bytes.outside;
  return entries;
}

// Holds only for an archive without a comment, whose end record is its last 22 bytes.
std::size_t endRecordAt(const std::string& archive) { return archive.size() - 22; }
std::size_t directoryAt(const std::string& archive) {
  // The end record keeps the directory's offset in its bytes 16 to 19, lowest byte first.
  const auto* p = reinterpret_cast<const unsigned char*>(archive.data() + endRecordAt(archive) + 16);
  // Only the highest byte is widened before the shift: 80 hex or more, moved by 24 bits, would not
  // fit an int.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::size_t>(p[3]) << 24;
}
void setLe32(std::string& s, std::size_t at, std::uint32_t v) {
  std::string le;
  putLe32(le, v);
  s.replace(at, 4, le);
}
void setLe16(std::string& s, std::size_t at, std::uint32_t v) {
  std::string le;
  putLe16(le, v);
  s.replace(at, 2, le);
}

TEST(ZipDirectoryTest, ReadsTheEntriesOfAnArchive) {
  const std::string archive = zipArchive(twoMembers);
  const auto entries = directoryOf(archive);
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].name, "a.xml");
  EXPECT_EQ((*entries)[0].method, 8);
  EXPECT_EQ((*entries)[0].size, 12u);
  EXPECT_EQ((*entries)[1].name, "b.txt");
  EXPECT_EQ((*entries)[1].method, 0);
  EXPECT_EQ((*entries)[1].compressedSize, 6u);
  MemoryBytes bytes(archive);
  // The directory leads only to the member's local header; the data begins behind that header and
  // its name, which is what this call works out.
  const auto data = zipEntryDataOffset(bytes, (*entries)[1]);
  ASSERT_TRUE(data);
  EXPECT_EQ(archive.substr(static_cast<std::size_t>(*data), 6), "second");
}

TEST(ZipDirectoryTest, FindsTheEndRecordBehindAComment) {
  std::string archive = zipArchive(twoMembers);
  // The length, 9 for "a comment", is set before the text is appended, because endRecordAt counts
  // from the archive's end.
  setLe16(archive, endRecordAt(archive) + 20, 9);
  archive += "a comment";
  EXPECT_TRUE(directoryOf(archive));
}

TEST(ZipDirectoryTest, TrustsNoDamagedOrHostileDirectory) {
  const std::string good = zipArchive(twoMembers);
  const std::size_t end = endRecordAt(good);
  const std::size_t directory = directoryAt(good);
  // A central header has 46 fixed bytes, followed here by the 5 of the name "a.xml".
  const std::size_t second = directory + 46 + 5;  // the second central header
  struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
  };
  // Offsets in the end record: 4 the disk, 8 and 10 the entry counts, 12 the directory's size, 16
  // its offset. In a central header: 20 the compressed size, 28 the name's length, 42 the local
  // header's offset.
  const std::vector<Damage> damages = {
      {"empty", [](std::string& s) { s.clear(); }},
      {"no end record", [&](std::string& s) { s.resize(end); }},
      {"bytes after the end record", [](std::string& s) { s += "xx"; }},
      {"the directory beyond the end record",
       [&](std::string& s) { setLe32(s, end + 16, static_cast<std::uint32_t>(end)); }},
      {"the directory larger than the file", [&](std::string& s) { setLe32(s, end + 12, 0x7FFFFFFF); }},
      {"more entries than the directory holds",
       [&](std::string& s) {
         // Both counts are raised alike, so that the missing third entry is the only thing wrong,
         // not a difference between the counts.
         setLe16(s, end + 8, 3);
         setLe16(s, end + 10, 3);
       }},
      {"a second disk", [&](std::string& s) { setLe16(s, end + 4, 1); }},
      {"zip64 markers", [&](std::string& s) { setLe32(s, end + 16, 0xFFFFFFFF); }},
      {"a broken central signature", [&](std::string& s) { s[second] = 'X'; }},
      {"a name running past the directory", [&](std::string& s) { setLe16(s, second + 28, 500); }},
      {"two entries at one header (an overlap)", [&](std::string& s) { setLe32(s, second + 42, 0); }},
      {"data longer than its place", [&](std::string& s) { setLe32(s, directory + 20, 1000); }},
      {"a header beyond the directory",
       [&](std::string& s) { setLe32(s, second + 42, static_cast<std::uint32_t>(directory)); }},
  };
  for (const Damage& damage : damages) {
    // A new copy for each damage, so that they do not add up.
    std::string archive = good;
    damage.apply(archive);
    bool outside = false;
    EXPECT_FALSE(directoryOf(archive, &outside)) << damage.what;
    EXPECT_FALSE(outside) << damage.what;
  }
}

TEST(ZipDirectoryTest, FindsNoDataBehindABrokenLocalHeader) {
  std::string archive = zipArchive(twoMembers);
  const auto entries = directoryOf(archive);
  ASSERT_TRUE(entries);
  const ZipEntry& second = (*entries)[1];
  std::string broken = archive;
  broken[second.headerOffset] = 'X';
  MemoryBytes bytes(broken);
  EXPECT_FALSE(zipEntryDataOffset(bytes, second));
  std::string longName = archive;
  // The name's length in the local header grows from 5 to 200, which moves the start of the data
  // 195 bytes on. The entry still comes from the intact archive.
  setLe16(longName, second.headerOffset + 26, 200);  // the data would run into the directory
  MemoryBytes longBytes(longName);
  EXPECT_FALSE(zipEntryDataOffset(longBytes, second));
}

}  // namespace
