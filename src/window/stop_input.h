#pragma once
// What stops a running search: Escape, a click on the Stop button, and the
// close box or Alt+F4, which also close the window once the search has
// ended. A search takes no message from the queue, so these are read from
// the keys' and the mouse's state, and only while the main window is in
// front; their own messages wait in the queue.
#include <windows.h>

class StopInput {
 public:
  // A press from before the search does not count.
  StopInput();

  // Whether a stop has been pressed since the search began. The state is read
  // at most every few milliseconds, since each read costs a round trip to
  // the system; a press made and let go between two reads still counts.
  bool stopRequested();
  // Whether it was the close box or Alt+F4.
  bool closeRequested() const { return close_; }
  // Whether it was a click on the Stop button, whose press and release still
  // wait in the queue.
  bool stoppedByButton() const { return byButton_; }

 private:
  void look();

  int primaryButton_;
  ULONGLONG lastLook_ = 0;
  bool stop_ = false;
  bool close_ = false;
  bool byButton_ = false;
};
