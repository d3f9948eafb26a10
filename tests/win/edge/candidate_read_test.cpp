// The read of one large candidate asks whether to stop as it goes, and a
// read so ended is no match.
#include <gtest/gtest.h>

#include <windows.h>

#include "engine/scan/candidate_check.h"
#include "harness/temp_folder.h"
#include "platform/system_code_page.h"
#include "platform/unique_handle.h"

namespace {

constexpr LONGLONG GiB = 1LL << 30;

// Zeros that take no room on the disk, then the needle at the very end.
std::wstring sparseFileEndingInTheNeedle(const TempFolder& root) {
  const std::wstring path = root / L"large.bin";
  const UniqueHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER at;
  at.QuadPart = GiB;
  SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN);
  DWORD written = 0;
  WriteFile(file.get(), "hit", 3, &written, nullptr);
  return path;
}

struct StopCase {
  const char* name;
  int stopAtAsk;  // 0: never
  bool found;
};

TEST(CandidateReadTest, ALargeCandidateAsksAsItIsReadAndAStopMakesItNoMatch) {
  TempFolder root;
  const std::wstring path = sparseFileEndingInTheNeedle(root);
  const StopCase cases[] = {
      {"never stopped", 0, true}, {"stopped at the first ask", 1, false}, {"stopped at the fifth ask", 5, false}};
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    CandidateCheck test(SearchNeedle{u"hit", "hit", false}, systemCodePageFacts());
    int asks = 0;
    const bool found = test.holdsNeedle(path, [&] { return ++asks == c.stopAtAsk; });
    EXPECT_EQ(found, c.found);
    if (c.stopAtAsk == 0) {
      EXPECT_GE(asks, static_cast<int>(GiB / CandidatePieceSize)) << "not asked before every piece";
    } else {
      EXPECT_EQ(asks, c.stopAtAsk) << "the read went on after the stop";
    }
  }
}

}  // namespace
