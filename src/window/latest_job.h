#pragma once
// One worker thread that answers the latest question only: a new question
// drops the one still waiting and tells the running one to stop, and only
// the latest question's answer can be taken. The window asks, the worker
// works and tells the window by a ticket (a posted message), and the
// window takes the answer on its own thread; a late answer for a question
// since replaced is never taken.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

template <class Question, class Answer>
class LatestJob {
 public:
  // `work` answers on the worker thread, asking `dropped` as often as it
  // can; `told` hears there that a ticket's answer is ready.
  using Work = std::function<Answer(const Question&, const std::function<bool()>& dropped)>;
  using Told = std::function<void(std::uint64_t ticket)>;

  LatestJob(Work work, Told told) : work_(std::move(work)), told_(std::move(told)), worker_([this] { run(); }) {}
  LatestJob(const LatestJob&) = delete;
  LatestJob& operator=(const LatestJob&) = delete;
  ~LatestJob() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      ending_ = true;
      ++latest_;
    }
    wake_.notify_all();
    worker_.join();
  }

  // Asks `question` in place of every earlier one; returns its ticket.
  std::uint64_t ask(Question question) {
    std::uint64_t ticket = 0;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      ticket = ++latest_;
      waiting_ = std::move(question);
      answer_.reset();
    }
    wake_.notify_all();
    return ticket;
  }

  // Drops every question asked so far.
  void drop() {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++latest_;
    waiting_.reset();
    answer_.reset();
  }

  // The answer of `ticket`, once, if no question came after it.
  std::optional<Answer> take(std::uint64_t ticket) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (ticket != latest_ || !answer_ || answer_->first != ticket) return std::nullopt;
    std::optional<Answer> taken = std::move(answer_->second);
    answer_.reset();
    return taken;
  }

 private:
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return ending_ || waiting_; });
      if (ending_) return;
      const Question question = std::move(*waiting_);
      waiting_.reset();
      const std::uint64_t ticket = latest_;
      lock.unlock();
      const std::function<bool()> dropped = [this, ticket] {
        const std::lock_guard<std::mutex> inner(mutex_);
        return latest_ != ticket;
      };
      Answer answer = work_(question, dropped);
      lock.lock();
      if (latest_ != ticket) continue;
      answer_.emplace(ticket, std::move(answer));
      lock.unlock();
      told_(ticket);
      lock.lock();
    }
  }

  Work work_;
  Told told_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::uint64_t latest_ = 0;
  std::optional<Question> waiting_;
  std::optional<std::pair<std::uint64_t, Answer>> answer_;
  bool ending_ = false;
  std::thread worker_;  // last: it starts once everything it reads exists
};
