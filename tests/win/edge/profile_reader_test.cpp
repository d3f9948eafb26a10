// The quoting rule of the settings texts against the system's own
// private-profile writer and reader, not only against the program's model
// of them: 8-bit, and wide in a UTF-16 file.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "harness/files.h"
#include "harness/temp_folder.h"
#include "platform/utf16.h"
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

// The same through the wide functions, in a file that begins with the UTF-16
// mark, so that they write UTF-16.
class WideProfileReaderTest : public testing::Test {
 protected:
  void SetUp() override { writeFile(file, "\xFF\xFE"); }

  std::u16string write(const std::u16string& value) const {
    WritePrivateProfileStringW(L"All", L"key", toSystemWide(value).c_str(), file.c_str());
    wchar_t read[260] = {};
    const DWORD length = GetPrivateProfileStringW(L"All", L"key", L"default", read, 260, file.c_str());
    return toUtf16(std::wstring_view(read, length));
  }

  TempFolder root;
  const std::wstring file = root / L"quoting.ini";
};

// The awkward texts in UTF-16, and the same beside Unicode's other blanks and
// characters beyond the code page.
std::vector<std::u16string> wideAwkwardTexts() {
  std::vector<std::u16string> texts;
  for (const std::string_view text : AwkwardProfileTexts) {
    const std::u16string wide(text.begin(), text.end());
    texts.push_back(wide);
    texts.push_back(u"\u0141" + wide + u"\u017a");
  }
  for (const char16_t* text :
       {u"\u00a0a\u00a0", u"\u3000", u"\u2003a", u"a\u2028", u"\ufeffa\ufeff", u"\u0085", u"\U0001F600", u"\xD800"})
    texts.push_back(text);
  return texts;
}

TEST_F(WideProfileReaderTest, EveryQuotedTextReadsBackUnchangedAndTheReaderDoesWhatTheModelSays) {
  for (const std::u16string& text : wideAwkwardTexts()) {
    const std::u16string quoted = quoteForProfile(text);
    EXPECT_TRUE(write(quoted) == text) << '"' << toAnsi(toSystemWide(text)) << '"';
    EXPECT_TRUE(write(text) == profileReadBack(text)) << '"' << toAnsi(toSystemWide(text)) << '"';
    EXPECT_TRUE(write(quoted) == profileReadBack(quoted)) << '"' << toAnsi(toSystemWide(quoted)) << '"';
  }
  EXPECT_EQ(readFile(file).value_or("").rfind(std::string("\xFF\xFE[\0A\0", 6), 0), 0u) << "still UTF-16";
}

}  // namespace
