// The quoting rule of the settings texts against the system's own
// private-profile writer and reader, not only against the program's model
// of them.
#include <gtest/gtest.h>

#include <windows.h>

#include "harness/files.h"
#include "harness/temp_folder.h"
#include "settings/profile_text.h"
#include "support/profile_texts.h"

namespace {

class ProfileReaderTest : public testing::Test {
 protected:
  std::string write(const std::string& value) const {
    WritePrivateProfileStringA("All", "key", value.c_str(), file.c_str());
    char read[260] = {};
    const DWORD length = GetPrivateProfileStringA("All", "key", "default", read, sizeof read, file.c_str());
    return std::string(read, length);
  }

  TempFolder root;
  const std::string file = toAnsi(root / L"quoting.ini");
};

TEST_F(ProfileReaderTest, EveryQuotedTextReadsBackUnchanged) {
  for (const char* text : AwkwardProfileTexts) EXPECT_EQ(write(quoteForProfile(text)), text) << '"' << text << '"';
}

TEST_F(ProfileReaderTest, TheReaderDoesWhatTheModelSays) {
  for (const char* text : AwkwardProfileTexts) {
    EXPECT_EQ(write(text), profileReadBack(text)) << '"' << text << '"';
    const std::string quoted = quoteForProfile(text);
    EXPECT_EQ(write(quoted), profileReadBack(quoted)) << '"' << quoted << '"';
  }
}

}  // namespace
