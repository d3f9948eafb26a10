// The tests' temporary folders: a folder that cannot be made fails the test
// at once instead of being tried again until the time-out.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>

#include "harness/files.h"
#include "harness/temp_folder.h"

namespace {

TEST(TempFolderTest, AFolderThatCannotBeMadeFailsAtOnce) {
  const TempFolder root;
  writeFile(root / L"file", "x");
  wchar_t previous[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(L"TMP", previous, MAX_PATH);
  // Under a plain file nothing can be made: the error is not a taken name.
  SetEnvironmentVariableW(L"TMP", (root / L"file\\").c_str());
  EXPECT_THROW(TempFolder(), std::runtime_error);
  SetEnvironmentVariableW(L"TMP", length > 0 && length < MAX_PATH ? previous : nullptr);
  const TempFolder fresh;
  EXPECT_TRUE(fileExists(fresh.path()));
}

}  // namespace
