#include "platform/held_mutex.h"

HeldMutex::HeldMutex(const std::wstring& name) : mutex_(CreateMutexW(nullptr, FALSE, name.c_str())) {
  // Made by another user of this session: open it with the rights a holder
  // needs.
  if (!mutex_ && GetLastError() == ERROR_ACCESS_DENIED)
    mutex_ = UniqueHandle(OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name.c_str()));
  if (!mutex_) return;
  // An abandoned mutex (its holder ended without letting go) is ours too.
  const DWORD waited = WaitForSingleObject(mutex_.get(), INFINITE);
  held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

HeldMutex::~HeldMutex() {
  if (held_) ReleaseMutex(mutex_.get());
}
