#include "engine/list_file_lines.h"

#include <gtest/gtest.h>

#include "support/memory_source.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Reads `bytes` through a reader whose buffer holds `bufferSize` bytes and
// whose source hands out at most `pieceSize` bytes a call.
std::vector<std::string> linesOf(const std::string& bytes, std::size_t bufferSize = 4096,
                                 std::size_t pieceSize = 4096) {
  MemorySource source(bytes, pieceSize);
  ListFileLines reader(source.reader(), bufferSize);
  std::vector<std::string> lines;
  std::string line;
  while (reader.next(line)) lines.push_back(line);
  return lines;
}

using Lines = std::vector<std::string>;

struct Case {
  std::string bytes;
  Lines lines;
};

const Case Cases[] = {
    {"", {}},
    {"a\r\nb\r\n", {"a", "b"}},
    {"a\r\nb", {"a", "b"}},            // last line without terminator
    {"a\rb\r", {"a", "b"}},            // lone CR ends a line
    {"a\nb\r\n", {"a\nb"}},            // lone LF stays in the line
    {"\r\n\r\na\r\n", {"", "", "a"}},  // empty lines count
    {"a\r\r\nb", {"a", "", "b"}},      // CR then CR LF
    {"\x1A"
     "a\r\n",
     {}},  // Ctrl-Z first: no lines
    {"a\x1A"
     "b\r\nc\r\n",
     {"a"}},  // Ctrl-Z ends the line and the file
    {"a\r\n\x1A"
     "b\r\n",
     {"a"}},
    {"a\r\x1A\nb", {"a"}},
    {std::string("a\0b\r\n\0\r\n", 8), {std::string("a\0b", 3), std::string("\0", 1)}},
    {"\n", {"\n"}},
    {"\r", {""}},
};

TEST(ListFileLines, FollowsTheLineRules) {
  for (const Case& c : Cases) EXPECT_EQ(linesOf(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

TEST(ListFileLines, GivesTheSameLinesWhateverTheBufferAndReadSizes) {
  for (const Case& c : Cases) {
    for (std::size_t buffer : {1u, 2u, 3u, 7u}) {
      for (std::size_t piece : {1u, 2u, 5u}) {
        EXPECT_EQ(linesOf(c.bytes, buffer, piece), c.lines)
            << testing::PrintToString(c.bytes) << " buffer " << buffer << " piece " << piece;
      }
    }
  }
}

TEST(ListFileLines, ALongLineIsNotCut) {
  const std::string longLine(300000, 'x');
  EXPECT_EQ(linesOf(longLine + "\r\ny", 1024), (Lines{longLine, "y"}));
}

// Reads `bytes` in pieces of `pieceSize`, then fails instead of ending.
std::vector<std::string> linesBeforeAnError(const std::string& bytes, std::size_t pieceSize) {
  std::size_t offset = 0;
  ListFileLines reader(
      [&](char* buffer, std::size_t capacity) -> std::optional<std::size_t> {
        if (offset == bytes.size()) return std::nullopt;
        const std::size_t n = std::min({capacity, pieceSize, bytes.size() - offset});
        std::memcpy(buffer, bytes.data() + offset, n);
        offset += n;
        return n;
      },
      3);
  std::vector<std::string> lines;
  std::string line;
  while (reader.next(line)) lines.push_back(line);
  EXPECT_FALSE(reader.next(line)) << "the lines stay ended";
  return lines;
}

TEST(ListFileLines, AReadErrorEndsTheLinesWithoutAPartialOne) {
  const struct {
    std::string bytes;  // read before the error
    Lines lines;
  } cases[] = {
      {"", {}},
      {"C:\\data\\a.txt", {}},     // cut in the middle of a path
      {"a\r\nC:\\da", {"a"}},      // a whole line, then part of one
      {"a\r\nb\r\n", {"a", "b"}},  // the error right after a terminator
      {"a\r", {"a"}},              // a CR ends its line; the error only hides an LF
      {"a\x1A"
       "b",
       {"a"}},  // Ctrl-Z ended the file before the error
  };
  for (const auto& c : cases) {
    for (std::size_t piece : {1u, 2u, 64u}) {
      EXPECT_EQ(linesBeforeAnError(c.bytes, piece), c.lines) << testing::PrintToString(c.bytes) << " piece " << piece;
    }
  }
}

}  // namespace
