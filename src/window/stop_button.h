#pragma once
// The Search button while a search runs: it reads "&Stop", drawn at once
// since the window takes no message meanwhile, and "&Search" again when the
// search ends, however it ends.
class StopButtonCaption {
 public:
  StopButtonCaption();
  StopButtonCaption(const StopButtonCaption&) = delete;
  StopButtonCaption& operator=(const StopButtonCaption&) = delete;
  ~StopButtonCaption();
};

// Drops the input given to the Stop button while a search ran, still waiting
// in the queue: its clicks, the keys given to it while it had the focus, and
// Alt+S (with every Alt key given meanwhile), which the dialog would take for
// the button's mnemonic. Taken afterwards, they would click the button again
// and start a new search. A release that comes later finds the button not
// pressed, and clicks nothing.
void dropQueuedStopInput();
