#include "engine/scan/candidate_pool.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <utility>

unsigned candidateWorkers(unsigned processors) {
  // Measured under Wine (README, "Performance"): reads of large files scale
  // with threads, while the opens of small files queue on the wineserver, so
  // that more than four only contend there.
  constexpr unsigned MostWorkers = 4;
  return std::clamp(processors, 1u, MostWorkers);
}

// What the pool and its workers share; the last of them to end frees it.
struct CandidatePool::Shared {
  explicit Shared(std::size_t workers) : candidates(CandidatesInFlight), ended(workers, false), cancel(workers) {}

  InOrderRelease<std::wstring> candidates;
  std::mutex mutex;
  std::condition_variable workerEnded;
  std::vector<bool> ended;                  // per worker, once its test is gone
  std::vector<CancelBlockingCalls> cancel;  // per worker, once its thread has made it
};

CandidatePool::CandidatePool(unsigned workers, MakeTest makeTest, MakeCanceller makeCanceller)
    : shared_(std::make_shared<Shared>(workers)) {
  // Each worker keeps the shared state, the factories and its test itself,
  // so that it needs nothing of the pool's own.
  for (unsigned i = 0; i < workers; ++i) {
    try {
      workers_.emplace_back(
          [shared = shared_, i, makeTest, makeCanceller] { work(shared, i, makeTest, makeCanceller); });
    } catch (const std::system_error&) {
      break;  // fewer workers, or none: the scan then tests on its own thread
    }
  }
}

CandidatePool::~CandidatePool() {
  Shared& shared = *shared_;
  shared.candidates.stop();
  std::vector<CancelBlockingCalls> cancels;
  std::vector<bool> ended;
  {
    std::unique_lock lock(shared.mutex);
    const auto allEnded = [&] {
      return std::all_of(shared.ended.begin(), shared.ended.begin() + static_cast<std::ptrdiff_t>(workers_.size()),
                         [](bool end) { return end; });
    };
    shared.workerEnded.wait_for(lock, WorkerPatience, allEnded);
    ended = shared.ended;
    for (std::size_t i = 0; i < workers_.size(); ++i)
      if (!ended[i] && shared.cancel[i]) cancels.push_back(shared.cancel[i]);
  }
  for (const CancelBlockingCalls& cancel : cancels) cancel();
  for (std::size_t i = 0; i < workers_.size(); ++i) {
    if (ended[i])
      workers_[i].join();  // only its return is left
    else
      workers_[i].detach();
  }
}

InOrderRelease<std::wstring>& CandidatePool::candidates() { return shared_->candidates; }

void CandidatePool::work(const std::shared_ptr<Shared>& shared, std::size_t index, const MakeTest& makeTest,
                         const MakeCanceller& makeCanceller) {
  if (makeCanceller) {
    CancelBlockingCalls cancel = makeCanceller();
    const std::lock_guard lock(shared->mutex);
    shared->cancel[index] = std::move(cancel);
  }
  {
    InOrderRelease<std::wstring>& candidates = shared->candidates;
    const CandidateTest test = makeTest();
    // A worker asks the pool's stop, never the sink: one atomic read.
    const StopAsked stopAsked = [&candidates] { return candidates.stopped(); };
    while (auto ticket = candidates.take()) candidates.decide(ticket->sequence, test(ticket->job, stopAsked));
  }
  {
    const std::lock_guard lock(shared->mutex);
    shared->ended[index] = true;
  }
  shared->workerEnded.notify_all();
}
