/*
 * Opens or creates the file, then tries for the lock until it has it, the stop function answers
 * yes, or an attempt fails for a reason other than a held lock.
 */
#include "platform/held_file_lock.h"

#include "platform/file_path.h"

namespace {
constexpr DWORD RetryEveryMs = 100;

bool lockAtOnce(HANDLE file) {
  OVERLAPPED at{};
  // Each lock takes the same single byte at offset 0, which need not exist, so an empty new file
  // can be locked.
  return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != FALSE;
}
}  // namespace

HeldFileLock::HeldFileLock(const std::wstring& path, const StopFn& stop)
    : file_(CreateFileW(fileSystemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr)) {
  if (!file_) return;
  while (!(held_ = lockAtOnce(file_.get()))) {
    // Any other failure is no other holder: nothing to wait for.
    if (GetLastError() != ERROR_LOCK_VIOLATION) return;
    if (stop && stop()) {
      stopped_ = true;
      return;
    }
    Sleep(RetryEveryMs);
  }
}
