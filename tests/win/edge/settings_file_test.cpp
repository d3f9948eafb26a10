// The settings file through the program's own save and load, in a folder of
// the test's own: 8-bit where the ANSI code page spells every text, UTF-16
// where it does not, and either form read back exactly.
#include <gtest/gtest.h>

#include <windows.h>

#include "harness/files.h"
#include "harness/temp_folder.h"
#include "settings/settings_file.h"

namespace {

constexpr std::size_t BoxLimit = 30000;
const std::wstring Lodz = L"\u0141\u00f3d\u017a";  // Łódź: code page 1252 has no Ł and no ź

// The bytes of a UTF-16 file: its mark, then the text.
std::string utf16File(const std::wstring& text) {
  // On Windows wchar_t is two bytes with the low byte first, the order the mark FF FE announces,
  // so the characters are copied as they lie in memory. The explicit length is needed because
  // ASCII letters bring zero bytes with them.
  return "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

bool isUtf16(const std::string& bytes) { return bytes.rfind("\xFF\xFE", 0) == 0; }

void expectInputs(const StoredInputs& read, const StoredInputs& expected) {
  EXPECT_EQ(read.searchText, expected.searchText);
  EXPECT_EQ(read.filePatterns, expected.filePatterns);
  EXPECT_EQ(read.folder, expected.folder);
  EXPECT_EQ(read.caseSensitive, expected.caseSensitive);
  EXPECT_EQ(read.subfolders, expected.subfolders);
}

void expectPlacement(const WindowPlacement& read, const WindowPlacement& expected) {
  EXPECT_EQ(read.left, expected.left);
  EXPECT_EQ(read.top, expected.top);
  EXPECT_EQ(read.width, expected.width);
  EXPECT_EQ(read.height, expected.height);
}

class SettingsFileTest : public testing::Test {
 protected:
  TempFolder root;
};

TEST_F(SettingsFileTest, EachSaveIsUtf16ExactlyWhenATextNeedsIt) {
  const struct {
    const char* name;
    StoredInputs inputs;
    bool utf16;
  } cases[] = {
      {"ASCII", {L"search me", L"*.txt", L"C:\\data", 1, 0}, false},
      {"in the code page", {L"caf\u00e9", L"*.\u00e9t\u00e9", L"C:\\Donn\u00e9es", 0, 1}, false},
      {"the folder", {L"text", L"*.txt", L"C:\\Projekty\\" + Lodz, 0, 0}, true},
      {"the patterns", {L"text", Lodz + L"*.txt *.c", L"C:\\data", 0, 0}, true},
      {"the search text", {Lodz, L"*.txt", L"C:\\data", 1, 1}, true},
      {"blanks and quotes at the ends",
       {L" " + Lodz + L" ", L"\"" + Lodz + L"\"", L"\u3000" + Lodz + L"'", 0, 0},
       true},
      {"beyond the first plane", {L"\U0001F600", L"*.txt", L"C:\\\U0001F600", 0, 0}, true},
      {"a lone surrogate", {std::wstring{L'a', wchar_t(0xD800)}, L"*.txt", L"C:\\data", 0, 0}, true},
      {"ASCII after a UTF-16 save: 8-bit again", {L"plain", L"*.txt", L"C:\\data", 0, 0}, false},
  };
  const WindowPlacement placement{11, 22, 333, 444};
  // The settings file's own path may lie beyond the code page too, or be
  // longer than the profile functions take.
  std::wstring deep = root / L"deep";
  while (deep.size() < 263 - std::wstring(L"\\kestrune_dir.ini").size()) deep += L"\\" + std::wstring(20, L'w');
  // Each round above adds 21 characters until the folder has at least 246. With the 17 of
  // "\kestrune_dir.ini" the path then has 263 or more, past MAX_PATH, which is 260.
  for (const std::wstring& folder : {root.path(), root / L"\u0416ini", deep}) {
    makeFolder(folder);
    const std::wstring path = folder + L"\\kestrune_dir.ini";
    // Within one folder the cases save over the same file, so their order counts: the last one
    // follows a UTF-16 save and shows the file returning to 8-bit.
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << ", in " << toAnsi(folder));
      saveSettings(path, placement, c.inputs);
      // A file that was not written reads as empty here, which isUtf16 takes for 8-bit. The check
      // of the first bytes below is what fails an 8-bit case then.
      const std::string bytes = readFile(path).value_or("");
      EXPECT_EQ(isUtf16(bytes), c.utf16);
      if (!c.utf16) {
        EXPECT_EQ(bytes.rfind("[All]\r\nLeft=11\r\n", 0), 0u) << bytes;
        EXPECT_NE(bytes.find("\r\nparentfolder=" + toAnsi(c.inputs.folder) + "\r\n"), std::string::npos) << bytes;
      }
      // The profile functions strip outer blanks and one pair of outer quotes, so the texts with
      // these at their ends come back whole only if the save protected them. The lone surrogate
      // must come back as it was, not replaced.
      const StoredSettings read = loadSettings(path, BoxLimit);
      expectPlacement(read.placement, placement);
      expectInputs(read.inputs, c.inputs);
    }
  }
}

TEST_F(SettingsFileTest, BothFormsLoadExactly) {
  // The quotes in the file keep the blanks at both ends of the search text; the loaded text has
  // the blanks but not the quotes.
  const std::wstring keys = L"[All]\r\nLeft=12\r\nTop=34\r\nWidth=560\r\nHeight=270\r\nsearchstring=\" " + Lodz +
                            L" \"\r\nfilespec=" + Lodz + L"*.txt\r\nparentfolder=C:\\" + Lodz +
                            L"\r\nSubFolders=1\r\nCaseSensitive=1\r\n";
  const struct {
    const char* name;
    // The 8-bit text below splits its literal after \xE9 because a hex escape takes in as many hex
    // digits as follow, and the e of "es" would be one.
    std::string bytes;
    StoredInputs expected;
  } cases[] = {
      // As an earlier version wrote it: 8-bit, in code page 1252.
      {"8-bit",
       "[All]\r\nLeft=12\r\nTop=34\r\nWidth=560\r\nHeight=270\r\nsearchstring=\" caf\xE9 \"\r\nfilespec=*.c *.h\r\n"
       "parentfolder=C:\\Donn\xE9"
       "es\\src\r\nSubFolders=1\r\nCaseSensitive=1\r\n",
       {L" caf\u00e9 ", L"*.c *.h", L"C:\\Donn\u00e9es\\src", 1, 1}},
      {"UTF-16", utf16File(keys), {L" " + Lodz + L" ", Lodz + L"*.txt", L"C:\\" + Lodz, 1, 1}},
  };
  const std::wstring path = root / L"kestrune_dir.ini";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(path, c.bytes);
    const StoredSettings read = loadSettings(path, BoxLimit);
    expectPlacement(read.placement, WindowPlacement{12, 34, 560, 270});
    expectInputs(read.inputs, c.expected);
    EXPECT_EQ(readFile(path), c.bytes) << "the load writes nothing";
  }
}

TEST_F(SettingsFileTest, ATextIsCutAtTheLimitNeverInsideASurrogatePair) {
  const std::wstring path = root / L"kestrune_dir.ini";
  writeFile(path, utf16File(L"[All]\r\nsearchstring=abcd\U0001F600x\r\nfilespec=abc\U0001F600x\r\n"));
  // The limit counts UTF-16 units. After "abcd" the pair would fill units 5 and 6, so it is
  // dropped whole and 4 units remain. After "abc" it fills units 4 and 5, so it is kept and the x
  // is cut.
  const StoredSettings read = loadSettings(path, 5);
  EXPECT_EQ(read.inputs.searchText, L"abcd");
  EXPECT_EQ(read.inputs.filePatterns, L"abc\U0001F600");
}

// A file that is written into key by key, not replaced, becomes UTF-16 in
// place and keeps the keys the save does not write.
TEST_F(SettingsFileTest, AFileWrittenIntoKeyByKeyBecomesUtf16) {
  const struct {
    const char* name;
    DWORD marks;
    bool heldOpen;
  } cases[] = {
      {"hidden", FILE_ATTRIBUTE_HIDDEN, false},
      {"system", FILE_ATTRIBUTE_SYSTEM, false},
      {"held open by another program", 0, true},
  };
  const std::wstring path = root / L"kestrune_dir.ini";
  const StoredInputs inputs{Lodz, Lodz + L"*.txt", L"C:\\" + Lodz, 1, 0};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before leaves a UTF-16 file with its hidden or system mark, while each case has to
    // start from an 8-bit one.
    removeTree(path);
    writeFile(path, "[All]\r\nLeft=10\r\nExtra=caf\xE9\r\nsearchstring=old\r\n");
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), c.marks ? c.marks : FILE_ATTRIBUTE_NORMAL));
    HANDLE holder = INVALID_HANDLE_VALUE;
    // The holder shares reading and writing but not deletion. While it is open the file can be
    // written into, but not deleted or replaced by another, which forces the key-by-key way.
    if (c.heldOpen) {
      holder = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
      ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    }
    saveSettings(path, std::nullopt, inputs);
    // The handle has to stay open through the save and be closed before the test folder is
    // removed, since it would block the deletion.
    if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
    EXPECT_TRUE(isUtf16(readFile(path).value_or("")));
    EXPECT_EQ(GetFileAttributesW(path.c_str()) & c.marks, c.marks);
    const StoredSettings read = loadSettings(path, BoxLimit);
    expectInputs(read.inputs, inputs);
    wchar_t extra[16] = {};
    GetPrivateProfileStringW(L"All", L"Extra", L"", extra, 16, path.c_str());
    EXPECT_STREQ(extra, L"caf\u00e9");
    EXPECT_EQ(read.placement.left, c.heldOpen ? 400 : 10) << "a held file ends with this save's keys alone";
    // These texts are plain ASCII, for which a replaced file would go back to 8-bit. A hidden or
    // system file is written into again and stays UTF-16. The held case is left out because its
    // holder is closed by now.
    if (c.marks) {
      saveSettings(path, std::nullopt, StoredInputs{L"plain", L"*.txt", L"C:\\data", 0, 0});
      EXPECT_TRUE(isUtf16(readFile(path).value_or(""))) << "written into, it keeps its form";
      EXPECT_EQ(loadSettings(path, BoxLimit).inputs.folder, L"C:\\data");
    }
  }
}

TEST_F(SettingsFileTest, AReadOnlyFileStaysAsItIs) {
  const std::wstring path = root / L"kestrune_dir.ini";
  const std::string old = "[All]\r\nsearchstring=old\r\n";
  writeFile(path, old);
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  // These inputs differ from the stored text and would need UTF-16, so even a partial write would
  // show in the comparison of bytes.
  saveSettings(path, std::nullopt, StoredInputs{Lodz, L"*.txt", L"C:\\" + Lodz, 0, 0});
  EXPECT_EQ(readFile(path), old);
}

}  // namespace
