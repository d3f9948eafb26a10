#include "harness/child_process.h"

#include <tlhelp32.h>

#include <optional>

namespace {
constexpr DWORD EndTimeout = 20000;

// When the process `id` began (also once it has ended, while a handle to
// it is open somewhere), and whether it still runs; nothing if it cannot be
// asked.
struct ProcessTimes {
  ULONGLONG began = 0;
  bool running = false;
};

std::optional<ProcessTimes> timesOf(DWORD id) {
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  FILETIME began, ended, kernel, user;
  DWORD code = 0;
  if (!process || !GetProcessTimes(process.get(), &began, &ended, &kernel, &user) ||
      !GetExitCodeProcess(process.get(), &code))
    return std::nullopt;
  return ProcessTimes{(static_cast<ULONGLONG>(began.dwHighDateTime) << 32) | began.dwLowDateTime, code == STILL_ACTIVE};
}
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
  // A process keeps the id of the one that started it after that one has
  // ended, and the system gives ids out again: Wine's own services, started
  // by a program long gone, name as their parent an id that a later test's
  // program can get (a few hundred processes later). A child began after
  // its parent.
  const std::optional<ProcessTimes> parent = timesOf(parentId);
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ParentProcessID != parentId || entry.th32ProcessID == parentId) continue;
    const std::optional<ProcessTimes> child = timesOf(entry.th32ProcessID);
    if (child && child->running && (!parent || child->began >= parent->began)) ++count;
  }
  return count;
}
