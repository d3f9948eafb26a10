#pragma once
// Synchronous I/O that hangs (an open or a read on a network share that went
// away, a device that does not answer) can be cancelled from another thread,
// with a handle of the blocked thread.
#include <functional>

// Called on the thread whose calls may need cancelling: takes a handle of
// that thread of its own (not the runtime's, which a detached thread's owner
// no longer has) and returns the call that asks the system to cancel the
// thread's pending synchronous I/O; none when no handle could be had.
std::function<void()> cancellerOfThisThreadsIo();
