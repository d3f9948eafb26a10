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

// Drops the Stop button's press and release that stopped a search, still
// waiting in the queue: taken afterwards, they would click the button again
// and start a new search. A release that comes later finds the button not
// pressed, and clicks nothing.
void useUpStopPress();
