// The form of the paths handed to the file functions: absolute paths of
// MAX_PATH characters and more need the extended-length prefix, shorter ones
// stay as they are.
#include <gtest/gtest.h>

#include <string>

#include "platform/ansi_text.h"
#include "platform/file_path.h"

namespace {

// "C:\" and folders of 49 characters, the last name padded to `length`.
std::string absolutePath(std::size_t length) {
  std::string path = "C:";
  while (path.size() + 51 < length) path += "\\" + std::string(49, 'f');
  path += "\\";
  path += std::string(length - path.size(), 'n');
  return path;
}

TEST(FileSystemPathTest, PrefixesAbsolutePathsFromTheFullLengthOn) {
  const struct {
    std::size_t length;
    bool prefixed;
  } cases[] = {{3, false}, {259, false}, {260, true}, {261, true}, {400, true}};
  for (const auto& c : cases) {
    const std::string path = absolutePath(c.length);
    ASSERT_EQ(path.size(), c.length);
    const std::wstring expected = (c.prefixed ? L"\\\\?\\" : L"") + toWide(path);
    EXPECT_EQ(fileSystemPath(path), expected) << c.length;
  }
}

}  // namespace
