#include "engine/listing/list_file_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::u16string>;

// UTF-16 text as the interpreter writes it: little-endian, no byte-order mark.
std::string bytesOf(std::u16string_view text) {
  std::string bytes;
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// The lines of `bytes`, handed in `pieceSize` bytes at a time with the lines
// taken after each piece, as the scan does while the file grows; at the end
// the writer has finished, and the rest is a line.
Lines linesOf(const std::string& bytes, std::size_t pieceSize = 4096) {
  ListFileLines reader;
  Lines lines;
  std::u16string line;
  for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
    reader.append(bytes.data() + at, std::min(pieceSize, bytes.size() - at));
    while (reader.next(line)) lines.push_back(line);
  }
  if (reader.rest(line)) lines.push_back(line);
  return lines;
}

struct Case {
  std::string bytes;
  Lines lines;
};

const Case Cases[] = {
    {"", {}},
    {bytesOf(u"a\r\nb\r\n"), {u"a", u"b"}},
    {bytesOf(u"a\r\nb"), {u"a", u"b"}},  // last line without terminator
    // Only CR LF ends a line: a lone CR is a character of a name, which a
    // share or a Linux file system may hold, and never begins another.
    {bytesOf(u"cr\rname.txt\r\nname.txt\r\n"), {u"cr\rname.txt", u"name.txt"}},
    {bytesOf(u"a\rb\r"), {u"a\rb\r"}},
    {bytesOf(u"a\nb\r\n"), {u"a\nb"}},              // lone LF stays in the line
    {bytesOf(u"\r\n\r\na\r\n"), {u"", u"", u"a"}},  // empty lines count
    {bytesOf(u"a\r\r\nb"), {u"a\r", u"b"}},         // CR then CR LF
    {bytesOf(u"a\n\r\r\n"), {u"a\n\r"}},
    // U+001A is a character of a name: no end of the line, nor of the file.
    {bytesOf(u"ctrlz\u001Aname.txt\r\nb\r\n"), {u"ctrlz\u001Aname.txt", u"b"}},
    {bytesOf(u"\u001Aa\r\n\u001A\r\nb\u001A"), {u"\u001Aa", u"\u001A", u"b\u001A"}},
    {bytesOf(std::u16string(u"a\0b\r\n\0\r\n", 7)), {std::u16string(u"a\0b", 3), std::u16string(u"\0\r", 2)}},
    {bytesOf(u"\n"), {u"\n"}},
    {bytesOf(u"\r"), {u"\r"}},
    {bytesOf(u"\r\r\n\r"), {u"\r", u"\r"}},
    // Names of no 8-bit code page, as the file system spells them.
    {bytesOf(u"\u0141ukasz.txt\r\n\U0001F600 \u8868.txt\r\n"), {u"\u0141ukasz.txt", u"\U0001F600 \u8868.txt"}},
    {bytesOf(u"report.txt \r\ndraft.txt.\r\n"), {u"report.txt ", u"draft.txt."}},
    // A 0x1A, 0x0D or 0x0A byte inside another character is no terminator:
    // U+011A, U+1A00, U+0D0A, U+0A0D.
    {bytesOf(u"\u011A\u1A00.txt\r\n\u0D0A\u0A0D\r\nz"), {u"\u011A\u1A00.txt", u"\u0D0A\u0A0D", u"z"}},
    // An odd byte at the end is half a unit, and no character.
    {bytesOf(u"a\r\nb") + "c", {u"a", u"b"}},
    {"c", {}},
};

TEST(ListFileLines, FollowsTheLineRulesPerUtf16Unit) {
  for (const Case& c : Cases) EXPECT_EQ(linesOf(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

TEST(ListFileLines, GivesTheSameLinesHoweverTheBytesArrive) {
  for (const Case& c : Cases)
    for (std::size_t piece : {1u, 2u, 3u, 5u})
      EXPECT_EQ(linesOf(c.bytes, piece), c.lines) << testing::PrintToString(c.bytes) << " piece " << piece;
}

TEST(ListFileLines, ALongLineIsNotCut) {
  const std::u16string longLine(300000, u'x');
  EXPECT_EQ(linesOf(bytesOf(longLine + u"\r\ny"), 1024), (Lines{longLine, u"y"}));
}

// A line that has not come in whole is no line until its terminator comes,
// or its writer ends: the scan never takes a path cut short.
TEST(ListFileLines, ALineIsGivenOnlyOnceItsTerminatorIsIn) {
  ListFileLines reader;
  std::u16string line;
  const std::string first = bytesOf(u"C:\\data\\re");
  reader.append(first.data(), first.size());
  EXPECT_FALSE(reader.next(line));
  const std::string second = bytesOf(u"port.txt\r");
  reader.append(second.data(), 3);  // and half a unit
  EXPECT_FALSE(reader.next(line));
  reader.append(second.data() + 3, second.size() - 3);
  // A CR alone is no terminator yet: it may be a character of the name.
  EXPECT_FALSE(reader.next(line));
  const std::string rest = bytesOf(u"\nb");
  reader.append(rest.data(), rest.size());
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, u"C:\\data\\report.txt");
  EXPECT_FALSE(reader.next(line));
  ASSERT_TRUE(reader.rest(line));
  EXPECT_EQ(line, u"b");
  EXPECT_FALSE(reader.rest(line));
}

}  // namespace
