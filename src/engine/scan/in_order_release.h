#pragma once
// Candidates handed out in the listing's order, decided on worker threads in
// any order, and released in the listing's order: a candidate is released
// once every candidate offered before it has been decided. At most `window`
// candidates are between their offer and their release, so that memory stays
// bounded however many a listing names.
//
// One thread, the owner, offers, waits and releases; any number of workers
// take and decide. Only the owner sees a released candidate, so whatever it
// does with one (a row in a window) stays on its thread.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

template <typename Job>
class InOrderRelease {
 public:
  struct Ticket {
    std::uint64_t sequence;
    Job job;
  };

  explicit InOrderRelease(std::size_t window) : slots_(window == 0 ? 1 : window) {}
  InOrderRelease(const InOrderRelease&) = delete;
  InOrderRelease& operator=(const InOrderRelease&) = delete;

  // The owner's: hands a job to the workers; false, and the job not taken,
  // when the window is full or the work has been stopped or closed.
  bool offer(Job job) {
    bool workerIdle = false;
    {
      const std::lock_guard lock(mutex_);
      if (closed_ || stopped() || offered_ - released_ == slots_.size()) return false;
      Slot& slot = slots_[offered_ % slots_.size()];
      slot.job = std::move(job);
      slot.decided = false;
      ++offered_;
      workerIdle = idleWorkers_ > 0;
    }
    // Waking a thread can cost a round trip to the system: only for a worker
    // that waits.
    if (workerIdle) work_.notify_one();
    return true;
  }

  // The owner's: calls `use(job, verdict)` for each decided job from the
  // oldest unreleased one on, up to the first that is still undecided, and
  // returns how many. After a stop nothing more is released.
  template <typename Use>
  std::size_t release(Use&& use) {
    std::vector<std::pair<Job, bool>> ready;
    {
      const std::lock_guard lock(mutex_);
      if (stopped()) return 0;
      for (; released_ < decidedUpTo_; ++released_) {
        Slot& slot = slots_[released_ % slots_.size()];
        ready.emplace_back(std::move(slot.job), slot.verdict);
        slot.job = Job{};
      }
    }
    // Outside the lock: what the owner does with a job may take long, and the
    // workers decide meanwhile.
    for (auto& [job, verdict] : ready) use(job, verdict);
    return ready.size();
  }

  // The owner's: waits up to `patience` until the oldest unreleased job is
  // decided (something can be released), the work is stopped, or nothing is
  // in flight. True unless the time ran out.
  bool waitForRelease(std::chrono::milliseconds patience) { return waitUntilDecided(1, patience); }

  // The same, until half the window can be released or every job in flight
  // is decided: the owner of a full window then wakes once for many jobs,
  // not once a job.
  bool waitForRoom(std::chrono::milliseconds patience) {
    return waitUntilDecided(std::max<std::size_t>(1, slots_.size() / 2), patience);
  }

  // The owner's: nothing offered is still waiting for its release.
  bool allReleased() const {
    const std::lock_guard lock(mutex_);
    return released_ == offered_;
  }

  // The owner's: no more jobs come; the workers end once every job offered
  // has been taken.
  void close() {
    {
      const std::lock_guard lock(mutex_);
      closed_ = true;
    }
    work_.notify_all();
  }

  // Ends the work at once: no job is taken or released any more, and the
  // workers' stop question (`stopped`) answers true. Any thread may stop.
  void stop() {
    {
      const std::lock_guard lock(mutex_);
      stopped_.store(true);
    }
    work_.notify_all();
    decided_.notify_all();
  }

  // Asked by a worker while it decides: one atomic read, no lock, so that it
  // can be asked between any two pieces of work.
  bool stopped() const { return stopped_.load(); }

  // A worker's: the next job in the order offered, waiting until one comes;
  // none once the work is stopped, or closed and every job taken.
  std::optional<Ticket> take() {
    std::unique_lock lock(mutex_);
    ++idleWorkers_;
    work_.wait(lock, [this] { return stopped() || closed_ || taken_ < offered_; });
    --idleWorkers_;
    if (stopped() || taken_ == offered_) return std::nullopt;
    const std::uint64_t sequence = taken_++;
    return Ticket{sequence, slots_[sequence % slots_.size()].job};
  }

  // A worker's: the verdict on the job of `sequence`, once.
  void decide(std::uint64_t sequence, bool verdict) {
    bool wakeOwner = false;
    {
      const std::lock_guard lock(mutex_);
      Slot& slot = slots_[sequence % slots_.size()];
      slot.verdict = verdict;
      slot.decided = true;
      while (decidedUpTo_ < offered_ && slots_[decidedUpTo_ % slots_.size()].decided) ++decidedUpTo_;
      wakeOwner = ownerWaitsFor_ != 0 && decidedUpTo_ >= ownerWaitsFor_;
    }
    if (wakeOwner) decided_.notify_one();
  }

 private:
  struct Slot {
    Job job{};
    bool decided = false;
    bool verdict = false;
  };

  // Waits until `count` more jobs, or all in flight, can be released.
  bool waitUntilDecided(std::size_t count, std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    const std::uint64_t wanted = std::min<std::uint64_t>(released_ + count, offered_);
    const auto enough = [&] { return stopped() || decidedUpTo_ >= wanted; };
    if (enough()) return true;
    ownerWaitsFor_ = wanted;
    const bool decided = decided_.wait_for(lock, patience, enough);
    ownerWaitsFor_ = 0;
    return decided;
  }

  mutable std::mutex mutex_;
  std::condition_variable work_;     // a job to take, or the end
  std::condition_variable decided_;  // the oldest job decided, or the stop
  std::vector<Slot> slots_;          // job n in slot n % size, from its offer to its release
  std::uint64_t offered_ = 0;
  std::uint64_t taken_ = 0;
  std::uint64_t released_ = 0;
  std::uint64_t decidedUpTo_ = 0;    // the first job not decided, or `offered_`
  std::uint64_t ownerWaitsFor_ = 0;  // while the owner waits: the `decidedUpTo_` it waits for
  std::size_t idleWorkers_ = 0;
  bool closed_ = false;
  std::atomic<bool> stopped_{false};
};
