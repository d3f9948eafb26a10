// Case-insensitive searches through the real window where the ANSI code page
// has characters of more than one byte: the content is lowered without ever
// changing its length, so bytes that are no character of the code page, and
// what follows them, are still searched. This program and the kestrune.exe
// it starts run under a locale from which Wine takes the code page
// (scripts/with-locale.sh; see CMakeLists.txt).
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

// The piece of a candidate that the scan reads at a time.
constexpr std::size_t PieceSize = 256 * 1024;

class LoweringTest : public testing::Test {
 protected:
  std::wstring put(const std::wstring& name, const std::string& bytes) { return putFile(root / L"data", name, bytes); }
  std::wstring data() const { return root / L"data"; }

  TempFolder root;
};

class Utf8LoweringTest : public LoweringTest {
 protected:
  void SetUp() override { ASSERT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)) << "run under hi_IN.UTF-8"; }
};

class GbkLoweringTest : public LoweringTest {
 protected:
  void SetUp() override { ASSERT_EQ(GetACP(), 936u) << "run under zh_CN.UTF-8"; }
};

TEST_F(Utf8LoweringTest, TextThatIsNoUtf8IsSearchedToItsEnd) {
  // Code page 1252 text: each e acute (E9) is no UTF-8.
  const std::string french =
      "R\xE9sum\xE9 de l'\xE9t\xE9: d\xE9penses, r\xE9serves, \xE9tudes, \xE9quipe.\r\nTODO: v\xE9rifier le budget";
  const auto note = put(L"note.txt", french);
  // E9 at the start and at the end of the file, and at the end of a piece.
  const auto ends = put(L"ends.txt", "\xE9WORD\xE9");
  const auto cut = put(L"cut.txt", std::string(PieceSize - 4, '.') + "WORD\xE9" + std::string(10, '.'));
  const auto umlaut = put(L"umlaut.txt", "K\xC3\x84SE and \xC3\x89T\xC3\x89");  // valid UTF-8 still lowers
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"todo", L"*.txt", data());
  EXPECT_EQ(app.rows(), Rows{note});
  app.search(L"BUDGET", L"*.txt", data());
  EXPECT_EQ(app.rows(), Rows{note});
  app.search(L"Budget", L"*.txt", data(), true);
  EXPECT_TRUE(app.rows().empty());
  app.search(L"word", L"*.txt", data());
  EXPECT_EQ(sorted(app.rows()), sorted({ends, cut}));
  app.search(L"k\u00e4se", L"*.txt", data());
  EXPECT_EQ(app.rows(), Rows{umlaut});
  app.search(L"\u00c9t\u00c9", L"*.txt", data());  // the needle is lowered alike
  EXPECT_EQ(app.rows(), Rows{umlaut});
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(GbkLoweringTest, ABrokenPairKeepsTheRestOfTheFileInPlace) {
  // 81 0A is no character: 81 is a lead byte, 0A no second byte.
  const auto across = put(L"across.txt", "\x81\x0A" + std::string(PieceSize - 4, '.') + "HELLO world");
  const auto middle = put(L"middle.txt", "one\x81\x0AHELLO");
  const auto end = put(L"end.txt", "HELLO\x81");
  // Full-width A (A3 C1) lowers to full-width a (A3 E1).
  const auto wide = put(L"wide.txt", "\x81\x0A\xA3\xC1");
  // A character whose second byte is "A" (81 41) is no letter A.
  put(L"trail.txt", "\x81\x41\x81\x5A");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"hello", L"*.txt", data());
  EXPECT_EQ(sorted(app.rows()), sorted({across, middle, end}));
  app.search(L"\uff41", L"*.txt", data());
  EXPECT_EQ(app.rows(), Rows{wide});
  app.search(L"\uff21", L"*.txt", data());  // the needle is lowered alike
  EXPECT_EQ(app.rows(), Rows{wide});
  app.search(L"a", L"*.txt", data());
  EXPECT_TRUE(app.rows().empty());
  EXPECT_EQ(app.close(), 0u);
}

}  // namespace
