// Two copies started from one program folder under two Wine servers, as two
// machines or two sessions that share a folder run them: the lock beside the
// list file makes the second search wait for the first to end, and neither
// lists the other's files. The long search runs under the second server,
// driven there by second_copy.exe; scripts/with-second-prefix.sh starts it
// and makes the shared folder with the long search's tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/turn_signals.h"

namespace {

using Rows = std::vector<std::wstring>;
constexpr DWORD Patience = 120000;

Rows sorted(Rows rows) {
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The long search's rows: the hit.txt and hit.log of each folder of its tree.
Rows hitsOfEachFolder(const std::wstring& tree) {
  Rows hits;
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW((tree + L"\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return hits;
  do {
    const std::wstring name = entry.cFileName;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..")
      for (const wchar_t* hit : {L"hit.txt", L"hit.log"}) hits.push_back(tree + L"\\" + name + L"\\" + hit);
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return sorted(hits);
}

TEST(TwoServersTest, CopiesUnderTwoServersTakeTurnsAndListOnlyTheirOwnFiles) {
  const char* folder = std::getenv("KESTRUNE_SHARED_FOLDER");
  if (!folder) GTEST_SKIP() << "run through scripts/with-second-prefix.sh";
  const std::wstring shared = toWide(folder);
  const auto in = [&shared](const std::wstring& name) { return shared + L"\\" + name; };
  const std::wstring small = in(L"small");
  const Rows ownHits{putFile(small, L"hit.txt", "a hit\r\n"), putFile(small, L"sub\\hit.txt", "hit")};
  putFile(small, L"none.txt", "nothing");

  const std::wstring report = in(LongSearchReport);
  const std::wstring first = waitForEither(in(LongSearchRunning), report, Patience);
  ASSERT_EQ(first, in(LongSearchRunning))
      << "the long search under the other server did not start: " << readFile(report).value_or("");
  // Started from the folder that the other copy runs from.
  Kestrune app(in(L"app"));
  ASSERT_TRUE(app.window());
  writeFile(in(ShortSearchStarted), "");
  ASSERT_TRUE(app.searchWithin(Patience, L"hit", L"*.txt", small, false, true));
  writeFile(in(ShortSearchEnded), "");

  ASSERT_TRUE(waitForFile(report, Patience)) << "the other copy never reported";
  const std::vector<std::string> lines = nonEmptyLines(readFile(report).value_or(""));
  ASSERT_GE(lines.size(), 2u);
  ASSERT_EQ(lines[0].rfind("began-during=", 0), 0u) << lines[0];
  EXPECT_EQ(lines[0], "began-during=1") << "the long search ended before this one began: the test shows nothing";
  EXPECT_EQ(lines[1], "ended-during=0") << "this search ended while the other copy's still ran";
  Rows longRows;
  for (std::size_t i = 2; i < lines.size(); ++i) longRows.push_back(toWide(lines[i]));
  // Had this search not waited, it would have removed the other's list file
  // and made its own, and the other's second listing command would have
  // added its names to this one's.
  const Rows longHits = hitsOfEachFolder(in(L"big"));
  ASSERT_EQ(longHits.size(), 200u);
  EXPECT_EQ(sorted(longRows), longHits) << "the other copy's rows, and only those";
  EXPECT_EQ(sorted(app.rows()), sorted(ownHits)) << "this copy's rows, and only those";
  EXPECT_EQ(app.close(), 0u);
}

}  // namespace
