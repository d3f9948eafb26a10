#pragma once
// Holds a named mutex, shared with every process of the session that asks
// for the same name, from construction to destruction.
#include <string>
#include <utility>

#include "platform/unique_handle.h"

class HeldMutex {
 public:
  // Waits, without a time limit, while another holder has it. A mutex that
  // cannot be made or opened is not held, and nothing waits for it.
  explicit HeldMutex(const std::wstring& name);
  HeldMutex(const HeldMutex&) = delete;
  HeldMutex& operator=(const HeldMutex&) = delete;
  HeldMutex(HeldMutex&& other) noexcept : mutex_(std::move(other.mutex_)), held_(std::exchange(other.held_, false)) {}
  HeldMutex& operator=(HeldMutex&&) = delete;
  ~HeldMutex();

  bool held() const { return held_; }

 private:
  UniqueHandle mutex_;
  bool held_ = false;
};
