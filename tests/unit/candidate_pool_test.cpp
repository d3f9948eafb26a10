// The worker pool: as many workers as the rule says, verdicts in the
// listing's order, and a stop that leaves a worker stuck inside the system
// behind at once, without its verdict, while the next search runs.
// Built natively under AddressSanitizer and under ThreadSanitizer.
#include "engine/scan/candidate_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(CandidateWorkers, AreTheProcessorsFromOneUpToFour) {
  const struct { unsigned processors, workers; } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {16, 4}};
  for (const auto& c : cases) EXPECT_EQ(candidateWorkers(c.processors), c.workers) << c.processors;
}

// The rows of a search: every candidate offered, then the rest awaited, each
// wait bounded.
std::vector<std::wstring> rowsOf(CandidatePool& pool, const std::vector<std::wstring>& paths) {
  std::vector<std::wstring> rows;
  InOrderRelease<std::wstring>& candidates = pool.candidates();
  const auto take = [&] {
    candidates.release([&](const std::wstring& path, bool holds) {
      if (holds) rows.push_back(path);
    });
  };
  const auto deadline = Clock::now() + 20s;
  for (const std::wstring& path : paths)
    while (!candidates.offer(path) && Clock::now() < deadline) {
      take();
      candidates.waitForRoom(10ms);
    }
  candidates.close();
  while (!candidates.allReleased() && Clock::now() < deadline) {
    candidates.waitForRelease(10ms);
    take();
  }
  return rows;
}

CandidateTest endsInX() {
  return [](const std::wstring& path, const StopAsked&) { return !path.empty() && path.back() == L'x'; };
}

TEST(CandidatePool, VerdictsOfManyWorkersComeInTheListingsOrder) {
  std::vector<std::wstring> paths, expected;
  for (int i = 0; i < 300; ++i) {
    paths.push_back(std::to_wstring(i) + (i % 3 == 0 ? L"x" : L"y"));
    if (i % 3 == 0) expected.push_back(paths.back());
  }
  CandidatePool pool(4, endsInX);
  ASSERT_EQ(pool.workers(), 4u);
  EXPECT_EQ(rowsOf(pool, paths), expected);
}

// Stands for the system inside an open or a read that does not return: a
// test's check waits here until the test opens it. Each wait is bounded.
class Gate {
 public:
  void wait() {
    std::unique_lock lock(mutex_);
    ++arrived_;
    changed_.notify_all();
    changed_.wait_for(lock, 30s, [this] { return open_; });
  }
  void open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  void left() {
    const std::lock_guard lock(mutex_);
    ++left_;
    changed_.notify_all();
  }
  int count(int Gate::*which) {
    const std::lock_guard lock(mutex_);
    return this->*which;
  }
  bool waitUntil(int Gate::*count, int value) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 20s, [&] { return this->*count >= value; });
  }
  int arrived_ = 0;
  int left_ = 0;  // workers' tests destroyed

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// A worker's test that blocks at the gate for "stuck" and says when the
// worker has let it go.
CandidatePool::MakeTest stuckAtTheGate(const std::shared_ptr<Gate>& gate) {
  return [gate]() -> CandidateTest {
    struct Leaving {
      explicit Leaving(std::shared_ptr<Gate> g) : gate(std::move(g)) {}
      ~Leaving() { gate->left(); }
      std::shared_ptr<Gate> gate;
    };
    const auto leaving = std::make_shared<Leaving>(gate);
    return [gate, leaving](const std::wstring& path, const StopAsked&) {
      if (path == L"stuck") gate->wait();
      return true;
    };
  };
}

TEST(CandidatePool, AStopLeavesAWorkerStuckInTheSystemBehindAndTheNextSearchStartsAtOnce) {
  const auto gate = std::make_shared<Gate>();
  const auto cancelled = std::make_shared<std::atomic<int>>(0);
  auto first = std::make_unique<CandidatePool>(
      1, stuckAtTheGate(gate), [cancelled]() -> CancelBlockingCalls { return [cancelled] { ++*cancelled; }; });
  ASSERT_TRUE(first->candidates().offer(L"stuck"));
  ASSERT_TRUE(gate->waitUntil(&Gate::arrived_, 1)) << "the worker never began its read";

  // The user stops: the window's thread ends the pool.
  const auto stopped = Clock::now();
  first->candidates().stop();
  first.reset();
  EXPECT_LT(Clock::now() - stopped, 100ms) << "the stop waited for the system";
  EXPECT_EQ(cancelled->load(), 1) << "the stuck worker's calls were not cancelled";

  // The next search runs to its end while the first's worker is still held.
  const auto next = Clock::now();
  CandidatePool second(1, endsInX);
  EXPECT_EQ(rowsOf(second, {L"ax", L"stuck", L"bx"}), (std::vector<std::wstring>{L"ax", L"bx"}));
  EXPECT_LT(Clock::now() - next, 5s);
  EXPECT_EQ(gate->count(&Gate::left_), 0) << "the first search's worker ended before the system let it go";

  // The system lets go: the late worker decides "stuck" for a pool that is
  // gone, and ends by itself, touching nothing of the second.
  gate->open();
  EXPECT_TRUE(gate->waitUntil(&Gate::left_, 1)) << "the worker left behind never ended";
  EXPECT_EQ(second.candidates().release([](const std::wstring&, bool) {}), 0u) << "a late verdict became a row";
  EXPECT_TRUE(second.candidates().allReleased());
}

TEST(CandidatePool, AnEndingSearchWaitsForWorkersThatAreDone) {
  const auto gate = std::make_shared<Gate>();
  {
    CandidatePool pool(3, stuckAtTheGate(gate));
    EXPECT_EQ(rowsOf(pool, {L"a", L"b", L"c"}), (std::vector<std::wstring>{L"a", L"b", L"c"}));
  }
  // Every worker had ended and was joined: each let its test go.
  EXPECT_EQ(gate->count(&Gate::left_), 3);
}

}  // namespace
