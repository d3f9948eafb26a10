// Searches whose candidates are tested on several threads: later candidates
// that finish first still come in the listing's order, a stop while several
// large files are read answers at once, and a candidate deleted while the
// search runs is no match.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <string>
#include <vector>

#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/physical_input.h"
#include "harness/screen_pixels.h"
#include "harness/temp_folder.h"
#include "harness/waiting.h"
#include "platform/unique_handle.h"

namespace {

using Rows = std::vector<std::wstring>;
constexpr DWORD Patience = 120000;
constexpr LONGLONG GiB = 1LL << 30;

// A file of `size` bytes that takes no room on the disk, read as zeros as
// fast as memory, ending in `tail`.
std::wstring putSparseFile(const std::wstring& folder, const std::wstring& name, LONGLONG size,
                           const std::string& tail = "") {
  const std::wstring path = folder + L"\\" + name;
  const UniqueHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  EXPECT_TRUE(file);
  LARGE_INTEGER at;
  at.QuadPart = size - static_cast<LONGLONG>(tail.size());
  EXPECT_TRUE(SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN));
  DWORD written = 0;
  if (!tail.empty()) WriteFile(file.get(), tail.data(), static_cast<DWORD>(tail.size()), &written, nullptr);
  EXPECT_TRUE(SetEndOfFile(file.get()));
  return path;
}

// The threads of a process, as the system counts them.
int threadsOf(DWORD processId) {
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry))
    if (entry.th32OwnerProcessID == processId) ++count;
  return count;
}

// Read from the screen: the window takes no message while it searches.
bool aRowIsDrawn(const Kestrune& app) { return darkPixels(listRowsOnScreen(app.control(IDC_RESULTS))) > 0; }

bool searching(const Kestrune& app) { return app.caption(IDC_SEARCH_BUTTON) == L"&Stop"; }

bool isPrefix(const Rows& part, const Rows& whole) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// What a search on one thread finds: the listed candidates in the list
// file's order, those of `matches` kept.
Rows inListOrder(const Kestrune& app, const std::wstring& folder, const std::vector<std::wstring>& matches) {
  Rows rows;
  for (const std::string& line : nonEmptyLines(readListFile(app.listFile()).value_or(""))) {
    const std::wstring path = folder + L"\\" + toWide(line);
    if (std::find(matches.begin(), matches.end(), path) != matches.end()) rows.push_back(path);
  }
  return rows;
}

TEST(WorkerTest, LaterCandidatesThatFinishFirstStillComeInTheListingsOrder) {
  TempFolder root;
  const std::wstring data = root / L"data";
  makeFolder(data);
  // Large files first, one a pattern so that they are listed first, then
  // many small ones that the other workers decide while the large are read.
  std::vector<std::wstring> matches;
  matches.push_back(putSparseFile(data, L"big1.bin", GiB, "a hit"));
  putSparseFile(data, L"big2.bin", GiB);
  for (int i = 0; i < 300; ++i) {
    const std::wstring name = L"s" + std::to_wstring(1000 + i) + L".txt";
    const std::wstring path = putFile(data, name, i % 3 == 0 ? "a hit" : "nothing");
    if (i % 3 == 0) matches.push_back(path);
  }
  matches.push_back(putSparseFile(data, L"big3.bin", GiB / 2, "hit"));
  putFile(data, L"t.txt", "nothing");
  matches.push_back(putFile(data, L"u.txt", "hit"));
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  ASSERT_TRUE(app.searchWithin(Patience, L"hit", L"big1.bin big2.bin s*.txt big3.bin t.txt u.txt", data));
  const Rows rows = app.rows();
  EXPECT_EQ(rows.size(), matches.size());
  EXPECT_EQ(rows, inListOrder(app, data, matches)) << "not the rows of a search on one thread";
  EXPECT_EQ(app.close(), 0u);
}

TEST(WorkerTest, AStopWhileSeveralLargeFilesAreReadAnswersAtOnceAndEndsEveryWorker) {
  TempFolder root;
  const std::wstring data = root / L"data";
  const std::wstring first = putFile(data, L"a.txt", "a hit");
  std::wstring patterns = L"a.txt ";
  // More large files than there are workers, each of many seconds' read.
  for (int i = 1; i <= 5; ++i) {
    const std::wstring name = L"big" + std::to_wstring(i) + L".bin";
    putSparseFile(data, name, 16 * GiB);
    patterns += name + L" ";
  }
  Rows whole{first};
  for (int i = 0; i < 20; ++i) whole.push_back(putFile(data, L"z" + std::to_wstring(10 + i) + L".txt", "a hit"));
  patterns += L"z*.txt";
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  SetForegroundWindow(app.window());
  app.settle();
  ASSERT_EQ(GetForegroundWindow(), app.window());
  const int idleThreads = threadsOf(app.processId());
  app.startSearch(L"hit", patterns, data);
  ASSERT_TRUE(waitFor([&] { return searching(app) && aRowIsDrawn(app); }, Patience)) << "no first row";
  // The listing over, every worker deep in a large file.
  ASSERT_TRUE(waitFor([&] { return nonEmptyLines(readListFile(app.listFile()).value_or("")).size() == 26; }, Patience));
  Sleep(300);
  ASSERT_TRUE(searching(app)) << "the large files were read before the stop";
  const DWORD pressed = GetTickCount();
  tapKeys({VK_ESCAPE});
  ASSERT_TRUE(waitFor([&] { return app.answers(); }, Patience));
  EXPECT_LT(GetTickCount() - pressed, 1000u) << "the window waited for the large files";
  const Rows stopped = app.rows();
  EXPECT_TRUE(isPrefix(stopped, whole)) << stopped.size() << " rows";
  EXPECT_EQ(stopped, Rows{first}) << "a row past a large file whose read the stop ended";
  EXPECT_TRUE(waitFor([&] { return threadsOf(app.processId()) <= idleThreads; }, 1000))
      << threadsOf(app.processId()) << " threads against " << idleThreads << " before the search";
  EXPECT_TRUE(app.waitForItsChildren()) << "no interpreter is left running";
  // The next search, of the same folder without the large files, lists
  // everything.
  ASSERT_TRUE(app.searchWithin(Patience, L"hit", L"a.txt z*.txt", data));
  EXPECT_EQ(app.rows(), whole);
  EXPECT_EQ(app.close(), 0u);
}

TEST(WorkerTest, ACandidateDeletedWhileTheSearchRunsIsNoMatch) {
  TempFolder root;
  const std::wstring data = root / L"data";
  makeFolder(data);
  // Every worker reads a large file while the last two are listed, so that
  // the victim waits to be tested.
  std::wstring patterns;
  for (int i = 1; i <= 4; ++i) {
    const std::wstring name = L"big" + std::to_wstring(i) + L".bin";
    putSparseFile(data, name, 8 * GiB);
    patterns += name + L" ";
  }
  const std::wstring victim = putFile(data, L"victim.txt", "a hit");
  const std::wstring after = putFile(data, L"after.txt", "a hit");
  patterns += L"victim.txt after.txt";
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.startSearch(L"hit", patterns, data);
  ASSERT_TRUE(waitFor([&] { return readListFile(app.listFile()).value_or("").find("after.txt") != std::string::npos; },
                      Patience));
  ASSERT_TRUE(searching(app));
  ASSERT_TRUE(DeleteFileW(victim.c_str()));
  ASSERT_TRUE(waitFor([&] { return !searching(app); }, Patience));
  app.settle();
  EXPECT_EQ(app.rows(), Rows{after});
  EXPECT_FALSE(fileExists(victim)) << "the deleted candidate came back";
  EXPECT_EQ(app.close(), 0u);
}

}  // namespace
