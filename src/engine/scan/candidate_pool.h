#pragma once
// A few worker threads that test the candidates while the window's thread
// reads the listing: each worker has a candidate test of its own, asks only
// the pool's stop between two pieces of a file, and never reaches the sink.
// The verdicts come back in the listing's order through `InOrderRelease`.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/scan/candidate_check.h"
#include "engine/scan/in_order_release.h"

// How many candidates may be between their hand-out and their row: past the
// oldest undecided one, the others wait decided.
inline constexpr std::size_t CandidatesInFlight = 64;

// How many workers test the candidates on a machine with `processors`
// logical processors.
unsigned candidateWorkers(unsigned processors = std::thread::hardware_concurrency());

class CandidatePool {
 public:
  // Makes one worker's test; called on that worker's thread.
  using MakeTest = std::function<std::unique_ptr<CandidateCheck>()>;

  CandidatePool(unsigned workers, MakeTest makeTest);
  CandidatePool(const CandidatePool&) = delete;
  CandidatePool& operator=(const CandidatePool&) = delete;
  // Stops what is still in flight and waits for every worker's end.
  ~CandidatePool();

  // How many workers run: none when the system would start no thread.
  std::size_t workers() const { return workers_.size(); }

  InOrderRelease<std::wstring>& candidates() { return candidates_; }

 private:
  void work(const MakeTest& makeTest);

  InOrderRelease<std::wstring> candidates_;
  std::vector<std::thread> workers_;
};
