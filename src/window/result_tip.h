#pragma once
// The tip beside a result row: where the search text first stands in that
// row's file. It shows after the system's hover time, for the row under the
// pointer or for the row the keyboard selected, once a search has ended and
// only for a search with a text; it goes when the pointer or the selection
// leaves the row, on Escape, and when a new search starts. The file is read
// again on a worker thread, never on the window's, only as far as its first
// match; leaving the row stops that read. The window owns one tooltip in
// tracking mode, placed below the row.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/match/text_forms.h"
#include "engine/tip/file_match_line.h"
#include "window/latest_job.h"

class ResultTip {
 public:
  ResultTip();
  ResultTip(const ResultTip&) = delete;
  ResultTip& operator=(const ResultTip&) = delete;
  ~ResultTip();

  // The main window's tip, while the window runs.
  static ResultTip* of(HWND window);

  // Sees every message of the window's loop before it is dispatched; true
  // for the tip's own (its answers and timers), which go no further.
  bool beforeDispatch(const MSG& message);
  // Sees it again after its dispatch, when the list has taken a key.
  void afterDispatch(const MSG& message);

  // Takes the tip away, and the one the keyboard waits for: Escape, and the
  // window left for another or moved.
  void leave();

  void searchStarts();
  // The search's text; with an empty one there are no tips.
  void searchEnded(const SearchNeedle& needle);

  // Puts the selected row's matching line on the clipboard, read on the
  // worker; nothing with an empty search text.
  void copyMatchingLine();
  bool canCopyMatchingLine() const { return needle_ != nullptr; }

  struct Question {
    std::shared_ptr<const SearchNeedle> needle;
    std::wstring path;
    std::size_t reach = 0;
  };

 private:
  void onPointerMove(HWND list, LPARAM where);
  void onHover(HWND list, LPARAM where);
  void onKeySelection(HWND list);
  void ask(int row);
  void hide();
  void show(const std::wstring& text);
  void onAnswer(WPARAM ticket);
  void onCopyAnswer(WPARAM ticket);
  void onTimer(UINT_PTR id);

  HWND tooltip_ = nullptr;
  std::shared_ptr<const SearchNeedle> needle_;  // none: no tips
  LatestJob<Question, FileMatchLine> tips_;
  LatestJob<Question, FileMatchLine> copies_;
  std::uint64_t tipTicket_ = 0, copyTicket_ = 0;
  int row_ = -1;       // the row tipped, or being read for a tip
  int hoverRow_ = -1;  // the row under the pointer, waiting for the hover time
  int keyRow_ = -1;    // the row the keyboard selected, waiting for it
  LPARAM lastPointer_ = -1;
  int selectionBefore_ = -1;
  bool answered_ = false;
  POINT place_{};
};
