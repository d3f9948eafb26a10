#include "platform/thread_io_cancel.h"

#include <windows.h>

#include <memory>

#include "platform/unique_handle.h"

std::function<void()> cancellerOfThisThreadsIo() {
  HANDLE thread = nullptr;
  // CancelSynchronousIo needs no more than the right to terminate.
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &thread, THREAD_TERMINATE, FALSE,
                       0))
    return {};
  const auto owned = std::make_shared<UniqueHandle>(thread);
  // Nothing pending (the call ended meanwhile) is no fault.
  return [owned] { CancelSynchronousIo(owned->get()); };
}
