#pragma once
// A process that a test started, owned like a file handle: when the test is
// done with it, however it ends, the process is ended if it still runs and
// its handles are closed.
#include <windows.h>

#include <string>

#include "platform/unique_handle.h"

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Ends the process, by its own handle, only if it is still running.
  ~ChildProcess();

  // Starts `exe` with `commandLine` in `folder`, with the creation `flags`
  // given; false, with GetLastError set, if it did not start.
  bool start(const std::wstring& exe, std::wstring commandLine, const std::wstring& folder, DWORD flags = 0);

  bool started() const { return process_.valid(); }
  DWORD id() const { return id_; }
  DWORD threadId() const { return threadId_; }
  bool waitForExit(DWORD milliseconds) const;
  bool running() const;
  DWORD exitCode() const;  // STILL_ACTIVE while it runs

 private:
  UniqueHandle process_;
  UniqueHandle thread_;
  DWORD id_ = 0;
  DWORD threadId_ = 0;
};

// How many processes that process `parentId` started are still running.
int runningChildren(DWORD parentId);
