#pragma once
// Which presses stop a running search, and how often they are looked at: a
// plain rule over what one look at the keys, the mouse and the focus saw.
#include <cstdint>

// A stop is answered within this time, whatever the search is doing.
inline constexpr std::uint64_t StopAnswerWithinMs = 100;
// The keys and the mouse are looked at this often while a search runs. Each
// look costs round trips to the system; the rest of the answer (the piece
// being read and tested, the end of the search) takes up to about 40 ms
// under Wine, so the look leaves that room within the answer's time.
inline constexpr std::uint64_t StopLookEveryMs = 15;

// Whether a look is due at `nowMs`, the last one having been at `lastLookMs`
// (0: none yet).
bool stopLookDue(std::uint64_t nowMs, std::uint64_t lastLookMs);

// Wine answers a key's state from a copy of every key's state taken at the
// last read that reached the system, for up to 50 ms after it, wherever
// that copy has the key up and not pressed: a read of "up, not pressed" may
// be that old, one of "down" or "pressed" never is. (Measured: a key pressed
// by another program read as up for 46 ms.) The start's read of a key may
// thus neither see the press that started the search nor clear its mark.
inline constexpr std::uint64_t KeyStateCopyMs = 50;

// A key that counts only for presses made during the search: the Enter or
// Alt+S that started it, held as a person holds it, and the Space that
// clicked Search, whose press is still marked, stop nothing.
class FreshKeyRule {
 public:
  // `heldAtStart`: down as of the message that started the search (the
  // thread's own key state), or read down at the start.
  explicit FreshKeyRule(bool heldAtStart) : held_(heldAtStart) {}
  // Whether the key counts as pressed at a look `sinceStartMs` after the
  // search began: down now, or pressed since the last read. A key held from
  // before counts only once it has been seen let go; until then, and while
  // a read may still be an old copy, the press mark is the start's.
  bool pressed(bool downNow, bool pressedSinceLastRead, std::uint64_t sinceStartMs);

 private:
  bool held_;
  bool heldSeenDown_ = false;  // a read that reached the system cleared the start's mark
};

// What one look saw. A key counts as pressed when it is down now or was
// pressed since the last look (and not held from before the search).
struct StopLook {
  bool mainWindowInFront = false;  // keys then go to it
  bool escape = false;
  bool alt = false;  // either Alt key
  bool f4 = false;
  bool space = false;
  bool enter = false;
  bool letterS = false;
  bool stopButtonFocused = false;  // the focus stays where the search began
  bool clickOnStopButton = false;  // the primary button, the pointer on it
  bool clickOnCloseBox = false;    // the primary button, on the frame's close box
};

struct StopVerdict {
  bool stop = false;
  bool close = false;     // the close box or Alt+F4: the window closes after
  bool byButton = false;  // given to the Stop button, whose input waits queued
};

// Escape; a click on Stop (wherever the window stands); Space or Enter while
// the button has the focus (without Alt, which makes them other commands);
// Alt+S, the button's mnemonic; the close box or Alt+F4. Keys count only
// while the main window is in front, since only then do they go to it.
StopVerdict stopVerdict(const StopLook& look);
