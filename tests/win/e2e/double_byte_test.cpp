// Whole searches through the real window in a double-byte ANSI code page:
// this program and the kestrune.exe it starts run under the Japanese locale
// (scripts/with-japanese-locale.sh), so both have code page 932, Shift-JIS.
// There the second byte of a character may be a backslash or an ASCII
// letter.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/temp_folder.h"

namespace {

using Rows = std::vector<std::wstring>;

Rows sorted(Rows rows) {
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Shift-JIS bytes of some characters.
const std::string KatakanaA = "\x83\x41";      // U+30A2: its second byte is "A"
const std::string Nihon = "\x93\xFA\x96\x7B";  // U+65E5 U+672C
// A folder name whose last byte is 0x5C: U+767A U+8868, 94 AD 95 5C.
const std::wstring FolderEndingIn5C = L"\u767A\u8868";

class DoubleByteTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetACP(), 932u) << "run under the Japanese locale (ctest does, through with-japanese-locale.sh)";
    data = root / L"data";
    makeFolder(data);
  }

  std::wstring put(const std::wstring& name, const std::string& bytes) { return putFile(data, name, bytes); }

  TempFolder root;
  std::wstring data;
};

TEST_F(DoubleByteTest, AFolderEndingInACharacterWhoseSecondByteIsABackslashIsSearched) {
  ASSERT_EQ(toAnsi(FolderEndingIn5C), "\x94\xAD\x95\x5C");
  const auto hit = put(FolderEndingIn5C + L"\\a.txt", "a hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  const std::wstring folder = data + L"\\" + FolderEndingIn5C;
  app.search(L"hit", L"*.txt", data, false, true);
  EXPECT_EQ(app.rows(), Rows{hit});
  app.search(L"hit", L"*.txt", folder);
  EXPECT_EQ(app.rows(), Rows{hit});
  app.search(L"hit", L"*.txt", folder, false, true);
  EXPECT_EQ(app.rows(), Rows{hit});
  app.search(L"hit", L"*.txt", folder + L"\\");  // only the typed backslash goes
  EXPECT_EQ(app.rows(), Rows{hit});
  EXPECT_EQ(app.close(), 0u);
  // The settings file keeps the folder whole as well.
  Kestrune again(root / L"app");
  ASSERT_TRUE(again.window());
  EXPECT_EQ(again.text(IDC_FOLDER), folder);
  EXPECT_EQ(again.close(), 0u);
}

TEST_F(DoubleByteTest, AMatchBeginsOnACharacterNeverOnItsSecondByte) {
  put(L"katakana.txt", KatakanaA);
  const auto letter = put(L"letter.txt", Nihon + "A" + Nihon);
  const auto both = put(L"both.txt", KatakanaA + "A");
  // Katakana A across the boundary of the first piece the scan reads, so
  // that its second byte begins the second piece.
  put(L"boundary.txt", std::string(256 * 1024 - 1, 'x') + KatakanaA);
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"A", L"*.txt", data, true);
  EXPECT_EQ(sorted(app.rows()), sorted({letter, both}));
  app.search(L"a", L"*.txt", data, false);
  EXPECT_EQ(sorted(app.rows()), sorted({letter, both}));
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(DoubleByteTest, WithoutRegardToCaseWholeCharactersAreLowered) {
  const auto hello = put(L"hello.txt", Nihon + "HELLO" + KatakanaA + "\r\n" + Nihon);
  const auto katakana = put(L"katakana.txt", "x" + KatakanaA + "y");
  put(L"none.txt", Nihon + "HELL" + Nihon + "O");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"hello", L"*.txt", data);
  EXPECT_EQ(app.rows(), Rows{hello});
  // Katakana A stays as it is: its second byte "A" is not lowered on its own.
  app.search(L"\u30A2", L"*.txt", data);
  EXPECT_EQ(sorted(app.rows()), sorted({hello, katakana}));
  app.search(L"\u30A2", L"*.txt", data, true);
  EXPECT_EQ(sorted(app.rows()), sorted({hello, katakana}));
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(DoubleByteTest, AJapaneseTextIsFoundInItsCodePageInUtf8AndInUtf16) {
  const std::wstring nihon = L"\u65E5\u672C";
  const auto ansi = put(L"ansi.txt", "x" + Nihon + "y");
  const auto utf8 = put(L"utf8.txt", utf8Bytes(L"x" + nihon + L"y"));
  const auto le = put(L"le.txt", "\xFF\xFE" + littleEndianBytes(L"x" + nihon));
  const auto be = put(L"be.txt", "\xFE\xFF" + bigEndianBytes(L"x" + nihon));
  const auto strings = put(L"strings.bin", "MZ\x90" + littleEndianBytes(nihon));
  // Its code page's bytes from a character's second byte on are another text.
  std::string shifted = "\x81";
  shifted.append(Nihon, 1, 3).append(Nihon, 0, 1);
  put(L"shifted.txt", shifted);
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  for (const bool caseSensitive : {false, true}) {
    app.search(nihon, L"*.txt *.bin", data, caseSensitive);
    EXPECT_EQ(sorted(app.rows()), sorted({ansi, utf8, le, be, strings}));
  }
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(DoubleByteTest, AnAsciiTextRightAfterAJapaneseCharacterInUtf8IsFound) {
  // The last byte of small a and of a (E3 81 81, E3 81 82) reads as a lead
  // byte that takes the first letter for its second byte; in UTF-8 the
  // letter begins a character. After a, the pair is a full-width capital
  // letter in the code page, which lowers as a whole.
  const auto smallA = put(L"small-a.c", utf8Bytes(L"// \u3041TODO: this"));
  const auto a = put(L"a.c", utf8Bytes(L"/* \u3042todo */"));
  // Shift-JIS sa, whose second byte is T, stays another text.
  put(L"sa.c", "x\x83TODO");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"TODO", L"*.c", data, true);
  EXPECT_EQ(app.rows(), Rows{smallA});
  app.search(L"TODO", L"*.c", data, false);
  EXPECT_EQ(sorted(app.rows()), sorted({smallA, a}));
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(DoubleByteTest, FullWidthLettersFoldInUtf8AndUtf16) {
  const std::wstring upper = L"\uFF21\uFF22\uFF23";  // full-width A B C
  const std::wstring lower = L"\uFF41\uFF42\uFF43";
  const auto utf8Upper = put(L"utf8-upper.txt", utf8Bytes(upper));
  const auto utf8Lower = put(L"utf8-lower.txt", utf8Bytes(L"x" + lower));
  const auto le = put(L"le.txt", "\xFF\xFE" + littleEndianBytes(lower));
  const auto ansi = put(L"ansi.txt", toAnsi(upper));
  put(L"none.txt", utf8Bytes(L"ABC abc \uFF21\uFF22"));
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(lower, L"*.txt", data);
  EXPECT_EQ(sorted(app.rows()), sorted({utf8Upper, utf8Lower, le, ansi}));
  app.search(upper, L"*.txt", data, true);
  EXPECT_EQ(sorted(app.rows()), sorted({utf8Upper, ansi}));
  EXPECT_EQ(app.close(), 0u);
}

}  // namespace
