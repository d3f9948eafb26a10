/*
 * Shows a one-line tip beside a result row and copies a row's matching line, both from a file read
 * off the window's thread. The message loop passes messages through beforeDispatch and
 * afterDispatch, which turn pointer moves, selection keys and timers into a row to ask about. The
 * worker posts back only a ticket; onAnswer or onCopyAnswer checks it against the latest question
 * and then takes the answer. Tips and copies run as separate jobs, so hiding a tip leaves a
 * requested copy alone. MainWindow must exist before the constructor runs, since the tooltip,
 * timers, property and posted answers all hang on it.
 */
#include "window/result_tip.h"

#include <commctrl.h>
#include <windowsx.h>

#include "engine/tip/line_text.h"
#include "platform/system_code_page.h"
#include "platform/system_message.h"
#include "platform/utf16.h"
#include "window/clipboard.h"
#include "window/control_ids.h"
#include "window/main_window.h"

namespace {

constexpr UINT TipAnswered = WM_APP + 37;
constexpr UINT CopyAnswered = WM_APP + 38;
constexpr UINT_PTR KeyboardTimer = 3701;
constexpr UINT_PTR StillLookingTimer = 3702;
// How long a tip waits for its answer before it says it is still looking.
constexpr UINT StillLookingAfter = 150;
constexpr wchar_t TipProperty[] = L"Kestrune.ResultTip";
constexpr UINT_PTR ToolId = 1;

UINT hoverTime() {
  UINT time = 0;
  if (!SystemParametersInfoW(SPI_GETMOUSEHOVERTIME, 0, &time, 0) || time == 0) time = HOVER_DEFAULT;
  return time;
}

HWND resultList() { return GetDlgItem(MainWindow, IDC_RESULTS); }

// The buffer has one character more than the row, for the terminator LB_GETTEXT writes: a row of 5
// gets 6 and is cut back to 5. A row that no longer exists gives an empty text.
std::wstring rowText(HWND list, int row) {
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
  if (length == LB_ERR) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT got = SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  text.resize(got == LB_ERR ? 0 : static_cast<std::size_t>(got));
  return text;
}

// The worker's answer: the line around the file's first match, read with a
// reader made once for each search's text.
LatestJob<ResultTip::Question, FileMatchLine>::Work lineReader() {
  struct Reader {
    std::shared_ptr<const SearchNeedle> needle;
    std::unique_ptr<FileMatchLineReader> reader;
  };
  // Each call makes its own state, so the two jobs never share a reader. The shared_ptr keeps the
  // closure copyable although the reader itself is not.
  auto state = std::make_shared<Reader>();
  return [state](const ResultTip::Question& question, const std::function<bool()>& dropped) {
    // Compares the objects, not their texts: searchEnded makes a new needle each time. Holding the
    // old one here keeps its address from being reused and mistaken for the same search.
    if (state->needle != question.needle) {
      state->reader = std::make_unique<FileMatchLineReader>(*question.needle, systemCodePageFacts());
      state->needle = question.needle;
    }
    return state->reader->read(question.path, question.reach, dropped);
  };
}

// The ticket is 64 bits and WPARAM only 32 in a 32-bit build, so the receivers narrow their own
// ticket the same way before comparing.
LatestJob<ResultTip::Question, FileMatchLine>::Told postTo(UINT message) {
  const HWND window = MainWindow;
  return [window, message](std::uint64_t ticket) { PostMessageW(window, message, static_cast<WPARAM>(ticket), 0); };
}

// Owner and ToolId together identify the tool, so every message about it must carry the same pair.
// With TTF_TRACK the tip appears only when activated, and with TTF_ABSOLUTE exactly where it is
// put.
TOOLINFOW toolOf(HWND owner, const wchar_t* text) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = owner;
  tool.uId = ToolId;
  tool.lpszText = const_cast<wchar_t*>(text);
  return tool;
}

std::wstring tipWords(const FileMatchLine& answer) {
  switch (answer.outcome) {
    case FileMatchLine::Outcome::Found:
      return toSystemWide(tipText(answer.match.place, answer.match.number, answer.match.line));
    case FileMatchLine::Outcome::NotHeld:
      return L"no longer holds the text";
    case FileMatchLine::Outcome::Unreadable:
      return L"cannot be read: " + systemMessage(answer.error);
    case FileMatchLine::Outcome::Stopped:
      break;
  }
  return {};
}

bool isSelectionKey(WPARAM key) {
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
      return true;
    default:
      return false;
  }
}

}  // namespace

ResultTip::ResultTip() : tips_(lineReader(), postTo(TipAnswered)), copies_(lineReader(), postTo(CopyAnswered)) {
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&classes);
  // Shown at once, without the fade of the system's tips: the line is the
  // answer the user waits for.
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP | TTS_NOFADE | TTS_NOANIMATE, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, MainWindow, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  if (tooltip_) {
    TOOLINFOW tool = toolOf(MainWindow, L"");
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  SetPropW(MainWindow, TipProperty, this);
}

// MainWindow keeps its value after the window is gone, and an owned tooltip is destroyed with its
// owner, so both handles are tested first.
ResultTip::~ResultTip() {
  if (IsWindow(MainWindow)) RemovePropW(MainWindow, TipProperty);
  if (tooltip_ && IsWindow(tooltip_)) DestroyWindow(tooltip_);
}

ResultTip* ResultTip::of(HWND window) { return static_cast<ResultTip*>(GetPropW(window, TipProperty)); }

bool ResultTip::beforeDispatch(const MSG& message) {
  if (message.hwnd == MainWindow) {
    switch (message.message) {
      case TipAnswered:
        onAnswer(message.wParam);
        return true;
      case CopyAnswered:
        onCopyAnswer(message.wParam);
        return true;
      case WM_TIMER:
        if (message.wParam != KeyboardTimer && message.wParam != StillLookingTimer) return false;
        onTimer(message.wParam);
        return true;
      default:
        return false;
    }
  }
  const HWND list = resultList();
  // Tested before the list is singled out, so Escape counts whichever control has the focus. It is
  // still dispatched and keeps its usual effect.
  if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
    leave();
    return false;
  }
  if (message.hwnd != list || !list) return false;
  switch (message.message) {
    case WM_MOUSEMOVE:
      onPointerMove(list, message.lParam);
      break;
    case WM_MOUSEHOVER:
      onHover(list, message.lParam);
      break;
    case WM_MOUSELEAVE:
      hoverRow_ = -1;
      lastPointer_ = -1;
      // A tip the keyboard asked for stays when the pointer goes.
      if (keyRow_ < 0) hide();
      break;
    case WM_MOUSEWHEEL:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      hide();
      break;
    case WM_KEYDOWN:
      // Noted before the list handles the key, so that onKeySelection can tell whether the key
      // moved the selection.
      selectionBefore_ = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
      break;
    default:
      break;
  }
  return false;
}

void ResultTip::afterDispatch(const MSG& message) {
  const HWND list = resultList();
  if (message.hwnd != list || !list || message.message != WM_KEYDOWN || !isSelectionKey(message.wParam)) return;
  onKeySelection(list);
}

void ResultTip::onPointerMove(HWND list, LPARAM where) {
  // Windows appearing or going make moves of a pointer that stands still.
  if (where == lastPointer_) return;
  lastPointer_ = where;
  const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, where);
  const int row = HIWORD(hit) == 0 ? static_cast<int>(LOWORD(hit)) : -1;
  // Nothing changes while the pointer stays on its row. A keyboard tip on row 4 has keyRow_ 4 and
  // hoverRow_ -1, so a move over row 4 passes both tests and the pointer takes over.
  if (row == hoverRow_ || (row >= 0 && row == row_ && keyRow_ < 0)) return;
  keyRow_ = -1;
  KillTimer(MainWindow, KeyboardTimer);
  hide();
  hoverRow_ = row;
  if (row < 0 || !needle_) return;
  // A hover is reported once per request, so each new row has to ask again.
  TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, list, hoverTime()};
  TrackMouseEvent(&track);
}

void ResultTip::onHover(HWND list, LPARAM where) {
  const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, where);
  // The list may have scrolled under a resting pointer since the wait began.
  if (HIWORD(hit) != 0 || static_cast<int>(LOWORD(hit)) != hoverRow_) return;
  // A pointer at screen x 300 over a row ending at y 220 puts the tip at 308, 222.
  POINT pointer{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  ClientToScreen(list, &pointer);
  RECT rect{};
  SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(hoverRow_), reinterpret_cast<LPARAM>(&rect));
  POINT below{rect.left, rect.bottom};
  ClientToScreen(list, &below);
  // Below the row and right of the pointer, so that the tip never comes
  // under the pointer and takes it from the list.
  place_ = POINT{pointer.x + 8, below.y + 2};
  ask(hoverRow_);
}

void ResultTip::onKeySelection(HWND list) {
  const int selected = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
  // Down on the last row, 9, moves nothing: with keyRow_ already 9 its tip or wait goes on
  // undisturbed, but with keyRow_ -1 the key still earns the row a tip.
  if (selected == selectionBefore_ && selected == keyRow_) return;
  hide();
  keyRow_ = selected;
  hoverRow_ = -1;
  if (selected < 0 || !needle_) return;
  // Setting a running timer starts it afresh, so a held arrow key brings a tip only for the row
  // where it stops.
  SetTimer(MainWindow, KeyboardTimer, hoverTime(), nullptr);
}

// place_ must be set before this call, because show uses it for both the ellipsis and the answer.
void ResultTip::ask(int row) {
  const HWND list = resultList();
  const std::wstring path = rowText(list, row);
  if (path.empty() || !needle_) return;
  row_ = row;
  answered_ = false;
  tipTicket_ = tips_.ask(Question{needle_, path, TipReach});
  SetTimer(MainWindow, StillLookingTimer, StillLookingAfter, nullptr);
}

void ResultTip::onTimer(UINT_PTR id) {
  // Window timers repeat until killed, and a WM_TIMER already queued can outlive its timer; hence
  // the state is checked again below.
  KillTimer(MainWindow, id);
  if (id == KeyboardTimer) {
    const HWND list = resultList();
    const int selected = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    if (selected < 0 || selected != keyRow_ || !needle_) return;
    RECT rect{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&rect));
    POINT below{rect.left + 16, rect.bottom + 2};
    ClientToScreen(list, &below);
    place_ = below;
    ask(selected);
  } else if (row_ >= 0 && !answered_) {
    show(std::wstring(1, static_cast<wchar_t>(Ellipsis)));
  }
}

void ResultTip::onAnswer(WPARAM ticket) {
  if (row_ < 0 || static_cast<WPARAM>(tipTicket_) != ticket) return;
  const std::optional<FileMatchLine> answer = tips_.take(tipTicket_);
  if (!answer) return;
  const std::wstring words = tipWords(*answer);
  // A stopped read has no words and leaves answered_ false.
  if (words.empty()) return;
  answered_ = true;
  KillTimer(MainWindow, StillLookingTimer);
  show(words);
}

void ResultTip::show(const std::wstring& text) {
  if (!tooltip_) return;
  TOOLINFOW tool = toolOf(MainWindow, text.c_str());
  SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  // Text and position go first, so that the tip appears complete and in its place.
  SendMessageW(tooltip_, TTM_TRACKPOSITION, 0, MAKELPARAM(place_.x, place_.y));
  SendMessageW(tooltip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

// With row_ at -1, an answer already posted is ignored by onAnswer. hoverRow_ and keyRow_ are left
// to the callers.
void ResultTip::hide() {
  if (row_ >= 0) tips_.drop();
  row_ = -1;
  answered_ = false;
  KillTimer(MainWindow, StillLookingTimer);
  if (!tooltip_) return;
  TOOLINFOW tool = toolOf(MainWindow, nullptr);
  SendMessageW(tooltip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

void ResultTip::leave() {
  hide();
  KillTimer(MainWindow, KeyboardTimer);
  keyRow_ = -1;
}

void ResultTip::searchStarts() {
  leave();
  hoverRow_ = -1;
  lastPointer_ = -1;
  // A read under way holds its own share of the needle, so letting go here cannot pull the text
  // from under the worker.
  needle_.reset();
  copies_.drop();
}

void ResultTip::searchEnded(const SearchNeedle& needle) {
  if (needle.text.empty())
    needle_.reset();
  else
    needle_ = std::make_shared<const SearchNeedle>(needle);
}

// Returns before anything is copied. The path is taken now, so a later change of selection does
// not alter which line arrives.
void ResultTip::copyMatchingLine() {
  const HWND list = resultList();
  const LRESULT row = SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (row == LB_ERR || !needle_) return;
  const std::wstring path = rowText(list, static_cast<int>(row));
  if (path.empty()) return;
  copyTicket_ = copies_.ask(Question{needle_, path, WholeLineReach});
}

void ResultTip::onCopyAnswer(WPARAM ticket) {
  if (static_cast<WPARAM>(copyTicket_) != ticket) return;
  const std::optional<FileMatchLine> answer = copies_.take(copyTicket_);
  if (!answer) return;
  // Only the line's text is copied, without the place and number the tip shows; any other outcome
  // leaves the clipboard as it was and beeps.
  if (answer->outcome == FileMatchLine::Outcome::Found)
    putTextOnClipboard(toSystemWide(answer->match.line.text));
  else
    MessageBeep(MB_ICONWARNING);
}
