// The program under a UTF-8 ANSI code page (65001). Run under a locale that
// has no legacy code page, from which Wine takes 65001; see CMakeLists.txt.
#include <gtest/gtest.h>

#include <windows.h>

#include "engine/scan/candidate_check.h"
#include "engine/scan/scan.h"
#include "engine/scan/search.h"
#include "harness/files.h"
#include "harness/row_collector.h"
#include "harness/temp_folder.h"
#include "platform/ansi_text.h"
#include "platform/system_code_page.h"

namespace {

class Utf8CodePageTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)) << "run under a UTF-8 locale"; }
};

TEST_F(Utf8CodePageTest, AMatchWhoseCharacterThePieceEndCutsIsFound) {
  const CodePageFacts facts = systemCodePageFacts();
  EXPECT_EQ(facts.kind, CodePageKind::Utf8);
  SearchInputs inputs;
  inputs.subfolders = 1;
  inputs.searchText = u"K\u00C4SE";  // with A umlaut
  const SearchRequest request = capturedRequest(inputs);
  const SearchNeedle needle = makeNeedle(request);
  ASSERT_EQ(needle.ansi, std::optional<std::string>("k\xC3\xA4se")) << "lowered by the system";
  TempFolder root;
  const std::wstring list = root / L"kestrune_dir.txt";
  std::string listed;
  // The A umlaut's two bytes on either side of the first piece's end, and
  // then the whole word on either side of it.
  std::vector<std::string> paths;
  for (std::size_t before : {2u, 1u, 3u, 5u}) {
    const std::wstring file = root / (L"cut" + std::to_wstring(before) + L".txt");
    writeFile(file, std::string(CandidatePieceSize - before, '.') + "K\xC3\x84SE and more");
    paths.push_back(toAnsi(file));
    listed += paths.back() + "\r\n";
  }
  writeFile(list, listFileBytes(listed));
  RowCollector rows;
  scanListFile(request, needle, list, 0, facts, rows);
  EXPECT_EQ(rows.ansiRows(), paths);
}

TEST_F(Utf8CodePageTest, EveryCharacterButALoneSurrogateIsSpelled) {
  EXPECT_EQ(toAnsiExactly(L"\u0141\u00f3d\u017a").value_or("-"), "\xC5\x81\xC3\xB3\x64\xC5\xBA");
  const std::wstring lone = std::wstring(L"a") + static_cast<wchar_t>(0xD800) + L"b";
  EXPECT_FALSE(toAnsiExactly(lone).has_value());
  EXPECT_EQ(spellInAnsi(lone).unspelled, std::wstring(1, static_cast<wchar_t>(0xD800)));
}

}  // namespace
