#pragma once
// Escape, pressed while the main window is in front, stops a search. A
// search takes no message from the queue, so the key is read from its state;
// the key's own messages wait in the queue, where Escape does nothing.
#include <windows.h>

class EscapeKey {
 public:
  // A press from before the search does not count.
  EscapeKey();

  // Whether Escape has been pressed since the search began; the key's state
  // is read at most every few milliseconds, since reading it costs a round
  // trip to the system.
  bool pressed();

 private:
  ULONGLONG lastLook_ = 0;
  bool pressed_ = false;
};
