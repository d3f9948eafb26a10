// The settings routine in-process: only the exact action words act.
#include <gtest/gtest.h>

#include <windows.h>

#include "harness/files.h"
#include "harness/temp_folder.h"
#include "platform/file_path.h"
#include "window/settings_routine.h"

namespace {

// The settings file of this test program: next to it, as for Kestrune.
class SettingsWordsTest : public testing::Test {
 protected:
  void SetUp() override { removeTree(path); }
  void TearDown() override { removeTree(path); }
  const std::wstring path = executableFolder() + L"kestrune_dir.ini";
};

TEST_F(SettingsWordsTest, OnlyTheExactWordsAct) {
  for (const char* word : {"Save", "SAVE", "save ", "", "Get", "GET", "load"}) {
    settingsRoutine(word);
    EXPECT_FALSE(fileExists(path)) << word;
  }
  settingsRoutine("save");
  EXPECT_TRUE(fileExists(path));
}

}  // namespace
