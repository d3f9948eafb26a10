#include "window/stop_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

StopLook inFront() {
  StopLook look;
  look.mainWindowInFront = true;
  return look;
}

struct StopCase {
  std::string what;
  StopLook look;
  bool stop;
  bool close;
  bool byButton;
};

TEST(StopVerdict, OnlyTheStopsOwnPressesStopTheSearch) {
  const auto with = [](StopLook look, auto set) {
    set(look);
    return look;
  };
  const StopLook front = inFront();
  StopLook behind;
  const StopCase cases[] = {
      {"nothing pressed", front, false, false, false},
      {"Escape", with(front, [](StopLook& l) { l.escape = true; }), true, false, false},
      {"a click on Stop", with(front, [](StopLook& l) { l.clickOnStopButton = true; }), true, false, true},
      {"a click on Stop from behind another window", with(behind, [](StopLook& l) { l.clickOnStopButton = true; }),
       true, false, true},
      {"Escape while another window is in front", with(behind, [](StopLook& l) { l.escape = true; }), false, false,
       false},
      {"Space on the focused Stop button", with(front, [](StopLook& l) { l.space = l.stopButtonFocused = true; }), true,
       false, true},
      {"Enter on the focused Stop button", with(front, [](StopLook& l) { l.enter = l.stopButtonFocused = true; }), true,
       false, true},
      {"Space with the focus elsewhere", with(front, [](StopLook& l) { l.space = true; }), false, false, false},
      {"Enter with the focus elsewhere", with(front, [](StopLook& l) { l.enter = true; }), false, false, false},
      {"Alt+Space on the focused button (the system menu)",
       with(front, [](StopLook& l) { l.space = l.alt = l.stopButtonFocused = true; }), false, false, false},
      {"Alt+Enter on the focused button",
       with(front, [](StopLook& l) { l.enter = l.alt = l.stopButtonFocused = true; }), false, false, false},
      {"Space on the button behind another window",
       with(behind, [](StopLook& l) { l.space = l.stopButtonFocused = true; }), false, false, false},
      {"Alt+S", with(front, [](StopLook& l) { l.letterS = l.alt = true; }), true, false, true},
      {"S without Alt", with(front, [](StopLook& l) { l.letterS = true; }), false, false, false},
      {"S without Alt on the focused button", with(front, [](StopLook& l) { l.letterS = l.stopButtonFocused = true; }),
       false, false, false},
      {"Alt alone", with(front, [](StopLook& l) { l.alt = true; }), false, false, false},
      {"Alt+S behind another window", with(behind, [](StopLook& l) { l.letterS = l.alt = true; }), false, false, false},
      {"Alt+F4", with(front, [](StopLook& l) { l.f4 = l.alt = true; }), true, true, false},
      {"F4 without Alt", with(front, [](StopLook& l) { l.f4 = true; }), false, false, false},
      {"Alt+F4 behind another window", with(behind, [](StopLook& l) { l.f4 = l.alt = true; }), false, false, false},
      {"a click on the close box", with(front, [](StopLook& l) { l.clickOnCloseBox = true; }), true, true, false},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.what);
    const StopVerdict verdict = stopVerdict(c.look);
    EXPECT_EQ(verdict.stop, c.stop);
    EXPECT_EQ(verdict.close, c.close);
    EXPECT_EQ(verdict.byButton, c.byButton);
  }
}

// Looks every 15 ms from the search's start, as the window makes them.
struct KeyReads {
  FreshKeyRule rule;
  std::uint64_t at = 0;
  // The key read at the next look: down now, pressed since the last read.
  bool next(bool down, bool pressed) {
    at += StopLookEveryMs;
    return rule.pressed(down, pressed, at);
  }
};

constexpr bool Down = true, Up = false, Marked = true, Unmarked = false;

TEST(FreshKeyRule, TheEnterThatStartedTheSearchHeldAsAPersonHoldsItCountsNot) {
  // Read up at first from an old copy, then down for a third of a second.
  KeyReads enter{FreshKeyRule(true)};
  EXPECT_FALSE(enter.next(Up, Unmarked)) << "an old copy";
  EXPECT_FALSE(enter.next(Down, Marked)) << "the start's own press";
  for (int look = 0; look < 20; ++look) EXPECT_FALSE(enter.next(Down, Unmarked)) << "look " << look;
  EXPECT_FALSE(enter.next(Up, Unmarked)) << "the release is no press";
  EXPECT_FALSE(enter.next(Up, Unmarked));
  EXPECT_TRUE(enter.next(Down, Marked)) << "a new press once let go";
}

TEST(FreshKeyRule, TheStartsPressLetGoBeforeAnyFreshReadCountsNot) {
  // Let go early: the mark of its press, read once the copy is new.
  KeyReads quick{FreshKeyRule(true)};
  EXPECT_FALSE(quick.next(Up, Unmarked));
  EXPECT_FALSE(quick.next(Up, Unmarked));
  EXPECT_FALSE(quick.next(Up, Marked)) << "the start's own press, let go";
  EXPECT_TRUE(quick.next(Down, Marked)) << "a new press";

  // Its mark taken by another program's read: up, unmarked, past the copy's age.
  KeyReads cleared{FreshKeyRule(true)};
  for (int look = 0; look < 8; ++look) EXPECT_FALSE(cleared.next(Up, Unmarked));
  EXPECT_TRUE(cleared.next(Up, Marked)) << "a new press made and let go between two looks";
}

TEST(FreshKeyRule, AKeyHeldFromBeforeCountsOnceLetGoAndPressedAgain) {
  // Let go and pressed again between two looks.
  KeyReads again{FreshKeyRule(true)};
  EXPECT_FALSE(again.next(Down, Marked));
  EXPECT_TRUE(again.next(Up, Marked));
}

TEST(FreshKeyRule, AKeyUpAtTheStartCountsForEveryPressButTheStartsOwnMark) {
  // The Space that clicked Search was let go before the search began; its
  // mark may outlive the start's read, while that read may be an old copy.
  KeyReads space{FreshKeyRule(false)};
  EXPECT_FALSE(space.next(Up, Unmarked));
  EXPECT_FALSE(space.next(Up, Marked)) << "the click's own press";
  EXPECT_TRUE(space.next(Down, Unmarked)) << "a key down is always a new press";

  KeyReads later{FreshKeyRule(false)};
  for (int look = 0; look < 5; ++look) EXPECT_FALSE(later.next(Up, Unmarked));
  EXPECT_TRUE(later.next(Up, Marked)) << "a short press made and let go between two looks";
}

TEST(StopLookDue, LooksEveryIntervalFromTheFirstCall) {
  EXPECT_TRUE(stopLookDue(1000, 0)) << "the first look is at once";
  EXPECT_FALSE(stopLookDue(1000 + StopLookEveryMs - 1, 1000));
  EXPECT_TRUE(stopLookDue(1000 + StopLookEveryMs, 1000));
}

// A press waits for the next look, which must leave the rest of the answer
// its room within the promised time: the piece being read and tested and the
// end of the search took up to 41 ms beyond the look under Wine (answers of
// 13 to 56 ms to Escape, looking every 15 ms).
TEST(StopLookDue, APressIsLookedAtSoonEnoughForTheStopsPromise) {
  constexpr std::uint64_t RestOfTheAnswerMs = 41;
  // The search asks about every millisecond.
  std::uint64_t lastLook = 0;
  std::uint64_t longestWait = 0;
  for (std::uint64_t now = 500; now < 2000; ++now) {
    if (!stopLookDue(now, lastLook)) continue;
    // A press just after the last look waits for this one.
    if (lastLook != 0) longestWait = std::max(longestWait, now - (lastLook + 1));
    lastLook = now;
  }
  EXPECT_LE(longestWait + RestOfTheAnswerMs, StopAnswerWithinMs) << "a press waits " << longestWait << " ms for a look";
}

}  // namespace
