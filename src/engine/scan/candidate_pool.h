#pragma once
// A few worker threads that test the candidates while the window's thread
// reads the listing: each worker has a candidate test of its own, asks only
// the pool's stop between two pieces of a file, and never reaches the sink.
// The verdicts come back in the listing's order through `InOrderRelease`.
//
// A worker owns what it uses: its test, and a share of what the workers and
// the pool have in common. So the pool's end need not wait for a worker
// that the system holds inside an open or a read (a network share that went
// away, a device that hangs): it is left to end by itself, its verdict goes
// to a pool that releases nothing any more, and nothing of a later search
// is its.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/scan/in_order_release.h"
#include "engine/scan/stop_asked.h"

// How many candidates may be between their hand-out and their row: past the
// oldest undecided one, the others wait decided.
inline constexpr std::size_t CandidatesInFlight = 64;

// How long the pool's end waits for its workers before it leaves those still
// at work: well inside the tenth of a second in which a stop answers.
inline constexpr std::chrono::milliseconds WorkerPatience{50};

// How many workers test the candidates on a machine with `processors`
// logical processors.
unsigned candidateWorkers(unsigned processors = std::thread::hardware_concurrency());

// One worker's test of a candidate: whether the file at `path` holds the text.
using CandidateTest = std::function<bool(const std::wstring& path, const StopAsked& stopAsked)>;

// Made on a worker's thread: what another thread calls to have the system
// cancel that thread's blocking calls, before the worker is left behind.
using CancelBlockingCalls = std::function<void()>;

class CandidatePool {
 public:
  // Makes one worker's test; called on that worker's thread.
  using MakeTest = std::function<CandidateTest()>;
  using MakeCanceller = std::function<CancelBlockingCalls()>;

  CandidatePool(unsigned workers, MakeTest makeTest, MakeCanceller makeCanceller = {});
  CandidatePool(const CandidatePool&) = delete;
  CandidatePool& operator=(const CandidatePool&) = delete;
  // Stops what is still in flight and waits for the workers' end, up to
  // `WorkerPatience`; a worker still at work then has its blocking calls
  // cancelled and is left to end by itself.
  ~CandidatePool();

  // How many workers run: none when the system would start no thread.
  std::size_t workers() const { return workers_.size(); }

  InOrderRelease<std::wstring>& candidates();

 private:
  struct Shared;
  static void work(const std::shared_ptr<Shared>& shared, std::size_t index, const MakeTest& makeTest,
                   const MakeCanceller& makeCanceller);

  std::shared_ptr<Shared> shared_;
  std::vector<std::thread> workers_;
};
