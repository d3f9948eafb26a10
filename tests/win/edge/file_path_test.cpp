// The paths handed to the file functions: absolute paths of MAX_PATH
// characters and more take the extended-length form, shorter ones stay as
// they are, and the choice goes by the length of the path once resolved, not
// as it was given.
#include <gtest/gtest.h>

#include <windows.h>

#include "harness/files.h"
#include "harness/temp_folder.h"
#include "platform/file_path.h"

namespace {

// Makes the current folder `folder` while it lives, then restores the old one.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::wstring& folder) {
    wchar_t old[MAX_PATH];
    old_.assign(old, GetCurrentDirectoryW(MAX_PATH, old));
    changed_ = SetCurrentDirectoryW(folder.c_str()) != FALSE;
  }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;
  ~CurrentFolder() { SetCurrentDirectoryW(old_.c_str()); }
  bool changed() const { return changed_; }

 private:
  std::wstring old_;
  bool changed_ = false;
};

TEST(FileSystemPathTest, DecidesOnTheLengthOfTheResolvedPath) {
  TempFolder root;
  // A current folder of some 200 characters and a relative path of some 100
  // below it: each is short, together they pass the plain form's limit.
  std::wstring deep = root.path();
  while (deep.size() < 200) deep += L"\\folder";
  const std::wstring relative = L"sub\\" + std::wstring(90, L'n') + L".txt";
  const std::wstring full = deep + L"\\" + relative;
  ASSERT_GT(full.size(), 260u);
  makeFolder(L"\\\\?\\" + full.substr(0, full.rfind(L'\\')));
  writeFile(L"\\\\?\\" + full, "x");
  const CurrentFolder current(deep);
  ASSERT_TRUE(current.changed());

  const struct {
    std::wstring given;
    std::wstring used;
  } cases[] = {
      {relative, L"\\\\?\\" + full},
      {L".\\" + relative, L"\\\\?\\" + full},
      {L"..\\" + deep.substr(deep.rfind(L'\\') + 1) + L"\\" + relative, L"\\\\?\\" + full},
      {full, L"\\\\?\\" + full},
      {L"sub\\short.txt", L"sub\\short.txt"},  // short once resolved: as given
      {root.path(), root.path()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toAnsi(c.given));
    EXPECT_EQ(fileSystemPath(toAnsi(c.given)), c.used);
  }
  const HANDLE file = CreateFileW(fileSystemPath(toAnsi(relative)).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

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
