/*
 * Runs a child process for a test and ends it with its owner. A successful start stores the
 * handles and ids on which the waiting, the exit code and the destructor rely; without one, the
 * object counts as not running. The count of a parent's children uses no such object, but a
 * snapshot of the system's processes.
 */
#include "harness/child_process.h"

#include <tlhelp32.h>

namespace {
constexpr DWORD EndTimeout = 20000;
}  // namespace

ChildProcess::~ChildProcess() {
  if (running()) {
    // Termination is only requested here and completes later, so the wait gives the process time
    // to be gone, up to EndTimeout milliseconds.
    TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), EndTimeout);
  }
}

bool ChildProcess::start(const std::wstring& exe, std::wstring commandLine, const std::wstring& folder, DWORD flags) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // CreateProcessW may write into the command line, so it gets the by-value copy.
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr, folder.c_str(),
                      &startup, &started))
    return false;
  process_ = UniqueHandle(started.hProcess);
  thread_ = UniqueHandle(started.hThread);
  id_ = started.dwProcessId;
  threadId_ = started.dwThreadId;
  return true;
}

bool ChildProcess::waitForExit(DWORD milliseconds) const {
  return started() && WaitForSingleObject(process_.get(), milliseconds) == WAIT_OBJECT_0;
}

bool ChildProcess::running() const { return started() && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

DWORD ChildProcess::exitCode() const {
  // STILL_ACTIVE is also the answer when nothing was started.
  DWORD code = STILL_ACTIVE;
  if (started()) GetExitCodeProcess(process_.get(), &code);
  return code;
}

int runningChildren(DWORD parentId) {
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return 0;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry))
    if (entry.th32ParentProcessID == parentId && entry.th32ProcessID != parentId) ++count;
  return count;
}
