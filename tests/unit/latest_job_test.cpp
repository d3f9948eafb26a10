/*
 * Runs LatestJob with a worker function and a callback that receives tickets, and checks that an
 * answer can be taken once and only for the latest question. Told carries tickets from the
 * callback to the test's thread, which waits for one before taking its answer.
 */
#include "window/latest_job.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>

namespace {

// What the worker told, seen from the asking thread.
struct Told {
  std::mutex mutex;
  std::condition_variable changed;
  std::set<std::uint64_t> tickets;

  void tell(std::uint64_t ticket) {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      tickets.insert(ticket);
    }
    changed.notify_all();
  }
  bool waitFor(std::uint64_t ticket) {
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate is tested before any waiting, so a ticket told earlier is not missed; after
    // ten seconds without it the result is false.
    return changed.wait_for(lock, std::chrono::seconds(10), [&] { return tickets.count(ticket) > 0; });
  }
};

TEST(LatestJob, AnswersTheLatestQuestionOnceAndDropsTheOnesBefore) {
  Told told;
  std::atomic<int> stoppedEarly{0};
  LatestJob<int, std::string> job(
      [&](const int& question, const std::function<bool()>& dropped) {
        // A long question works until it is dropped.
        if (question < 0) {
          while (!dropped()) std::this_thread::yield();
          ++stoppedEarly;
          return std::string("dropped");
        }
        return std::to_string(question * 2);
      },
      [&](std::uint64_t ticket) { told.tell(ticket); });
  const std::uint64_t first = job.ask(21);
  ASSERT_TRUE(told.waitFor(first));
  EXPECT_EQ(job.take(first), std::optional<std::string>("42"));
  EXPECT_FALSE(job.take(first)) << "once";

  const std::uint64_t slow = job.ask(-1);
  // Question -1 returns only once dropped() is true; asking again supersedes it, so its ticket
  // yields nothing.
  const std::uint64_t latest = job.ask(5);
  ASSERT_TRUE(told.waitFor(latest));
  EXPECT_FALSE(job.take(slow));
  EXPECT_EQ(job.take(latest), std::optional<std::string>("10"));

  const std::uint64_t gone = job.ask(-1);
  job.drop();
  EXPECT_FALSE(job.take(gone));
  const std::uint64_t after = job.ask(1);
  ASSERT_TRUE(told.waitFor(after));
  EXPECT_EQ(job.take(after), std::optional<std::string>("2"));
}

TEST(LatestJob, EndsARunningQuestionWhenItGoes) {
  std::atomic<bool> started{false};
  {
    // The inner scope destroys the job while its question still runs, so the destructor must make
    // dropped() true or the worker would spin forever.
    LatestJob<int, int> job(
        [&](const int&, const std::function<bool()>& dropped) {
          started = true;
          while (!dropped()) std::this_thread::yield();
          return 0;
        },
        [](std::uint64_t) {});
    job.ask(1);
    while (!started) std::this_thread::yield();
  }
  SUCCEED() << "the worker ended with its owner";
}

}  // namespace
