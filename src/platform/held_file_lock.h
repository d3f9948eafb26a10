#pragma once
// Holds an exclusive lock on a file, from construction to destruction. It is
// a byte-range lock (LockFileEx), which a file server enforces for every
// session and every machine that shares the folder; a named object would be
// seen by one session of one machine only. Wine takes it as a lock of the
// file system, so copies under other Wine servers see it too. A holder that
// ends, however it ends, lets go with its handle.
#include <functional>
#include <string>

#include "platform/unique_handle.h"

class HeldFileLock {
 public:
  // Answers whether to give up waiting.
  using StopFn = std::function<bool()>;

  // Creates the file when it is missing and waits while another holds the
  // lock, looking again every tenth of a second, until `stop` says to give
  // up. A file that cannot be opened is not locked, and nothing waits for it.
  HeldFileLock(const std::wstring& path, const StopFn& stop);
  HeldFileLock(const HeldFileLock&) = delete;
  HeldFileLock& operator=(const HeldFileLock&) = delete;
  HeldFileLock(HeldFileLock&&) noexcept = default;
  HeldFileLock& operator=(HeldFileLock&&) = delete;
  ~HeldFileLock() = default;  // closing the handle lets go

  bool held() const { return held_; }
  // Whether `stop` ended the waiting.
  bool stopped() const { return stopped_; }

 private:
  UniqueHandle file_;
  bool held_ = false;
  bool stopped_ = false;
};
