#pragma once
// A process that the program under test started, found by its parent and
// its file name, with the command line it was given.
#include <windows.h>

#include <string>

#include "platform/unique_handle.h"

class StartedChild {
 public:
  // Waits up to `timeout` for a process named `exeName` whose parent is
  // `parentId`; found() is false if none came.
  StartedChild(DWORD parentId, const std::wstring& exeName, DWORD timeout = 20000);
  StartedChild(const StartedChild&) = delete;
  StartedChild& operator=(const StartedChild&) = delete;
  // Asks its windows to close; ends it, by its own handle, if it still runs.
  ~StartedChild();

  bool found() const { return process_.valid(); }
  // Its command line as the system gave it to the process.
  std::wstring commandLine() const;
  // Its executable's full path.
  std::wstring imagePath() const;

 private:
  UniqueHandle process_;
  DWORD id_ = 0;
};
