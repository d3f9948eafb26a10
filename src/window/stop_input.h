#pragma once
// What stops a running search: Escape; the Stop button, by a click or, while
// it has the focus, by Space or Enter, or by Alt+S; and the close box or
// Alt+F4, which also close the window once the search has ended. A search
// takes no message from the queue, so these are read from the keys' and the
// mouse's state; their own messages wait in the queue. Keys count only while
// the main window is in front, since they then go to it; a click counts
// wherever the pointer is on the program's own Stop button, whichever window
// is in front, since the click reached that button. Which presses count is
// the plain rule of stop_rules.h; this reads them from the system.
#include <windows.h>

#include "window/stop_rules.h"

class StopInput {
 public:
  // A press from before the search does not count, nor one still held from
  // it (the Enter or Alt+S that started the search) until it is let go.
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
  // A key that counts only for presses made during the search.
  class FreshKey {
   public:
    explicit FreshKey(int key);
    // Down now, or pressed since the last read; never for the press that
    // started the search.
    bool pressed();

   private:
    int key_;
    ULONGLONG began_;
    FreshKeyRule rule_;
  };

  void look();

  int primaryButton_;
  FreshKey space_{VK_SPACE};
  FreshKey enter_{VK_RETURN};
  FreshKey letterS_{'S'};
  ULONGLONG lastLook_ = 0;
  bool stop_ = false;
  bool close_ = false;
  bool byButton_ = false;
};
