#include "window/stop_rules.h"

bool stopLookDue(std::uint64_t nowMs, std::uint64_t lastLookMs) { return nowMs - lastLookMs >= StopLookEveryMs; }

bool FreshKeyRule::pressed(bool downNow, bool pressedSinceLastRead, std::uint64_t sinceStartMs) {
  // A read may be an old copy until the copy's age has passed, and a look
  // more has taken a new one.
  const bool readMayBeOld = sinceStartMs <= KeyStateCopyMs + StopLookEveryMs;
  if (held_) {
    if (downNow) {
      heldSeenDown_ = true;
      return false;
    }
    // Up, and no mark of the start's press: an old copy, unless too late for one.
    if (!heldSeenDown_ && !pressedSinceLastRead && readMayBeOld) return false;
    held_ = false;
    // Once the start's mark was cleared, a mark is a new press made and let go.
    return heldSeenDown_ && pressedSinceLastRead;
  }
  if (downNow) return true;
  return pressedSinceLastRead && !readMayBeOld;
}

StopVerdict stopVerdict(const StopLook& look) {
  StopVerdict verdict;
  verdict.byButton = look.clickOnStopButton;
  if (!look.mainWindowInFront) {
    verdict.stop = verdict.byButton;
    return verdict;
  }
  verdict.close = look.clickOnCloseBox || (look.f4 && look.alt);
  const bool keyOnButton = (look.space || look.enter) && look.stopButtonFocused && !look.alt;
  verdict.byButton = verdict.byButton || keyOnButton || (look.letterS && look.alt);
  verdict.stop = look.escape || verdict.byButton || verdict.close;
  return verdict;
}
