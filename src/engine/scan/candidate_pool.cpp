#include "engine/scan/candidate_pool.h"

#include <algorithm>
#include <system_error>
#include <utility>

unsigned candidateWorkers(unsigned processors) {
  // Measured under Wine (README, "Performance"): reads of large files scale
  // with threads, while the opens of small files queue on the wineserver, so
  // that more than four only contend there.
  constexpr unsigned MostWorkers = 4;
  return std::clamp(processors, 1u, MostWorkers);
}

CandidatePool::CandidatePool(unsigned workers, MakeTest makeTest) : candidates_(CandidatesInFlight) {
  // Each worker keeps the factory by value, so that it outlives no one.
  for (unsigned i = 0; i < workers; ++i) {
    try {
      workers_.emplace_back([this, makeTest] { work(makeTest); });
    } catch (const std::system_error&) {
      break;  // fewer workers, or none: the scan then tests on its own thread
    }
  }
}

CandidatePool::~CandidatePool() {
  candidates_.stop();
  for (std::thread& worker : workers_) worker.join();
}

void CandidatePool::work(const MakeTest& makeTest) {
  const std::unique_ptr<CandidateCheck> test = makeTest();
  // A worker asks the pool's stop, never the sink: one atomic read.
  const StopAsked stopAsked = [this] { return candidates_.stopped(); };
  while (auto ticket = candidates_.take())
    candidates_.decide(ticket->sequence, test->holdsNeedle(ticket->job, stopAsked));
}
