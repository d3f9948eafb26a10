// Verdicts reached on worker threads in any order come out in the order the
// jobs were offered, with a bounded number in flight, and a stop ends it all.
// Built natively under AddressSanitizer and under ThreadSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/scan/in_order_release.h"

namespace {

using namespace std::chrono_literals;
using Released = std::vector<std::pair<std::string, bool>>;

Released releaseAll(InOrderRelease<std::string>& order) {
  Released out;
  order.release([&](const std::string& job, bool verdict) { out.emplace_back(job, verdict); });
  return out;
}

// Decided on one thread in a chosen order, so that every step is seen.
struct OutOfOrderCase {
  const char* name;
  std::vector<int> decisionOrder;  // sequence numbers, as the workers finish them
  std::vector<std::size_t> releasedAfterEach;
};

TEST(InOrderReleaseTest, AJobIsReleasedOnceEveryEarlierOneIsDecided) {
  const OutOfOrderCase cases[] = {
      {"in order", {0, 1, 2, 3}, {1, 1, 1, 1}},
      {"the last first", {3, 2, 1, 0}, {0, 0, 0, 4}},
      {"the first last, the others in order", {1, 2, 3, 0}, {0, 0, 0, 4}},
      {"pairs", {1, 0, 3, 2}, {0, 2, 0, 2}},
  };
  for (const OutOfOrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    InOrderRelease<std::string> order(8);
    for (const char* job : {"a", "b", "c", "d"}) ASSERT_TRUE(order.offer(job));
    std::vector<InOrderRelease<std::string>::Ticket> tickets;
    for (int i = 0; i < 4; ++i) tickets.push_back(*order.take());
    Released released;
    for (std::size_t step = 0; step < c.decisionOrder.size(); ++step) {
      const auto& ticket = tickets[static_cast<std::size_t>(c.decisionOrder[step])];
      order.decide(ticket.sequence, ticket.job != "c");  // every job but "c" holds the text
      const Released now = releaseAll(order);
      EXPECT_EQ(now.size(), c.releasedAfterEach[step]) << "after step " << step;
      released.insert(released.end(), now.begin(), now.end());
    }
    EXPECT_EQ(released, (Released{{"a", true}, {"b", true}, {"c", false}, {"d", true}}));
    EXPECT_TRUE(order.allReleased());
  }
}

TEST(InOrderReleaseTest, NoMoreThanTheWindowIsInFlight) {
  InOrderRelease<std::string> order(2);
  EXPECT_TRUE(order.offer("a"));
  EXPECT_TRUE(order.offer("b"));
  EXPECT_FALSE(order.offer("c")) << "a third job while two wait for their release";
  const auto a = order.take();
  const auto b = order.take();
  order.decide(b->sequence, true);
  EXPECT_TRUE(releaseAll(order).empty());
  EXPECT_FALSE(order.offer("c")) << "a decided job takes room until it is released";
  EXPECT_FALSE(order.waitForRelease(1ms)) << "nothing to release while the oldest is undecided";
  order.decide(a->sequence, false);
  EXPECT_TRUE(order.waitForRelease(0ms));
  EXPECT_EQ(releaseAll(order), (Released{{"a", false}, {"b", true}}));
  EXPECT_TRUE(order.offer("c"));
  EXPECT_EQ(order.take()->job, "c");
}

TEST(InOrderReleaseTest, AStopEndsTheWorkersAndReleasesNothingMore) {
  InOrderRelease<std::string> order(4);
  for (const char* job : {"a", "b", "c"}) ASSERT_TRUE(order.offer(job));
  const auto a = order.take();
  const auto b = order.take();
  order.decide(a->sequence, true);
  EXPECT_EQ(releaseAll(order), (Released{{"a", true}}));
  order.decide(b->sequence, true);
  order.stop();
  EXPECT_TRUE(order.stopped());
  EXPECT_TRUE(releaseAll(order).empty()) << "a row after the stop";
  EXPECT_FALSE(order.take()) << "a job taken after the stop";
  EXPECT_FALSE(order.offer("d"));
  EXPECT_TRUE(order.waitForRelease(1h)) << "the owner waits on after the stop";
}

// The owner's loop of a search: offers every job, waiting while the window is
// full, and releases as it goes; then closes and waits for the rest. Between
// two steps it asks whether to stop, as the window's thread does.
std::vector<int> runOwner(InOrderRelease<int>& order, int jobs, std::vector<bool>& verdicts,
                          const std::atomic<bool>* stopAsked = nullptr) {
  std::vector<int> released;
  auto carryOn = [&] {
    order.release([&](const int& job, bool verdict) {
      released.push_back(job);
      verdicts.push_back(verdict);
    });
    if (stopAsked && stopAsked->load()) order.stop();
    return !order.stopped();
  };
  for (int job = 0; job < jobs; ++job) {
    while (!order.offer(job)) {
      if (!carryOn()) return released;
      order.waitForRelease(10ms);
    }
    if (!carryOn()) return released;
  }
  order.close();
  while (carryOn() && !order.allReleased()) order.waitForRelease(10ms);
  return released;
}

TEST(InOrderReleaseTest, ManyMoreJobsThanTheWindowComeOutInOrderFromManyWorkers) {
  constexpr int Jobs = 20000;
  InOrderRelease<int> order(16);
  std::atomic<int> taken{0};
  std::vector<std::thread> workers;
  for (unsigned seed = 1; seed <= 4; ++seed) {
    workers.emplace_back([&, seed] {
      std::minstd_rand random(seed);
      while (auto ticket = order.take()) {
        ++taken;
        // Some jobs take longer, so that later ones finish first.
        if (random() % 8 == 0) std::this_thread::sleep_for(std::chrono::microseconds(random() % 200));
        order.decide(ticket->sequence, ticket->job % 3 == 0);
      }
    });
  }
  std::vector<bool> verdicts;
  const std::vector<int> released = runOwner(order, Jobs, verdicts);
  for (std::thread& worker : workers) worker.join();
  ASSERT_EQ(released.size(), static_cast<std::size_t>(Jobs));
  for (int job = 0; job < Jobs; ++job) {
    ASSERT_EQ(released[static_cast<std::size_t>(job)], job);
    ASSERT_EQ(verdicts[static_cast<std::size_t>(job)], job % 3 == 0) << job;
  }
  EXPECT_EQ(taken.load(), Jobs);
}

TEST(InOrderReleaseTest, AStopInTheMiddleEndsEveryWorkerAndLeavesAPrefix) {
  constexpr int Jobs = 100000;
  constexpr int Large = 5000;
  constexpr std::size_t Window = 8;
  InOrderRelease<int> order(Window);
  std::atomic<bool> stopAsked{false};
  std::atomic<int> decided{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&] {
      while (auto ticket = order.take()) {
        // A large file, read piece by piece until the stop comes; the user
        // asks for it meanwhile.
        if (ticket->job == Large) {
          stopAsked = true;
          while (!order.stopped()) std::this_thread::yield();
          continue;  // a read that the stop ended is never decided
        }
        order.decide(ticket->sequence, true);
        ++decided;
      }
    });
  }
  std::vector<bool> verdicts;
  const std::vector<int> released = runOwner(order, Jobs, verdicts, &stopAsked);
  EXPECT_TRUE(order.stopped());
  for (std::thread& worker : workers) worker.join();  // every worker has ended
  EXPECT_FALSE(order.take()) << "a job taken after the stop";
  ASSERT_LE(released.size(), static_cast<std::size_t>(Large)) << "a job after the undecided one was released";
  for (std::size_t i = 0; i < released.size(); ++i) ASSERT_EQ(released[i], static_cast<int>(i));
  EXPECT_LT(decided.load(), Large + static_cast<int>(Window)) << "more than the window was handed out";
}

TEST(InOrderReleaseTest, ClosedWorkEndsTheWorkersOnceEveryJobIsTaken) {
  InOrderRelease<int> order(64);
  for (int job = 0; job < 50; ++job) ASSERT_TRUE(order.offer(job));
  order.close();
  EXPECT_FALSE(order.offer(50)) << "a job after the close";
  std::atomic<int> taken{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 3; ++w)
    workers.emplace_back([&] {
      while (auto ticket = order.take()) {
        ++taken;
        order.decide(ticket->sequence, false);
      }
    });
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(taken.load(), 50);
  EXPECT_TRUE(order.waitForRelease(0ms));
  EXPECT_EQ(order.release([](int, bool) {}), 50u);
  EXPECT_TRUE(order.allReleased());
}

// The owner sleeps until the job it waits for is decided, and wakes then,
// not only once the wait's patience runs out. The worker decides a moment
// after the owner began to wait: the wait is inside the call, so there is no
// condition to wait for instead.
TEST(InOrderReleaseTest, TheOwnerWakesAsSoonAsWhatItAwaitsIsDecided) {
  constexpr auto Patience = 20s;
  const struct {
    const char* name;
    bool forRoom;
  } waits[] = {{"waitForRelease", false}, {"waitForRoom", true}};
  for (const auto& w : waits) {
    SCOPED_TRACE(w.name);
    InOrderRelease<std::string> order(2);  // room: one job of the two released
    for (const char* job : {"a", "b"}) ASSERT_TRUE(order.offer(job));
    const auto a = order.take();
    const auto b = order.take();
    std::thread worker([&] {
      std::this_thread::sleep_for(20ms);
      order.decide(a->sequence, true);  // "b" stays undecided
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(w.forRoom ? order.waitForRoom(Patience) : order.waitForRelease(Patience));
    EXPECT_LT(std::chrono::steady_clock::now() - start, Patience / 4) << "the owner slept on after the decision";
    worker.join();
    EXPECT_EQ(releaseAll(order), (Released{{"a", true}}));
    order.decide(b->sequence, false);
  }
}

}  // namespace
