#include "window/results.h"

#include <optional>
#include <utility>

#include "window/controls.h"
#include "window/main_window.h"

namespace {
constexpr ULONGLONG DrawEveryMs = 100;

HWND resultList() { return GetDlgItem(MainWindow, IDC_RESULTS); }

// One row's text, or nothing when the list cannot give it.
std::optional<std::wstring> rowText(HWND list, LRESULT row) {
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
  if (length == LB_ERR) return std::nullopt;
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied =
      SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  if (copied == LB_ERR) return std::nullopt;
  text.resize(static_cast<std::size_t>(copied));
  return text;
}
}  // namespace

ResultListSink::~ResultListSink() {
  if (!redrawOff_) return;
  const HWND list = resultList();
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

// The emptied list is painted at once, so that no row of the last search
// shows while this one runs.
void ResultListSink::clearResults() {
  const HWND list = resultList();
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  UpdateWindow(list);
}

void ResultListSink::addResult(const std::wstring& path) {
  const HWND list = resultList();
  if (!redrawOff_) {
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    redrawOff_ = true;
  }
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str()));
  undrawnRows_ = true;
}

void ResultListSink::showProgress() {
  if (!undrawnRows_) return;
  const ULONGLONG now = GetTickCount64();
  if (now - lastDrawn_ < DrawEveryMs) return;
  lastDrawn_ = now;
  undrawnRows_ = false;
  // Painted here and now: the list's own painting, with no message taken
  // from the queue and none dispatched to the window.
  const HWND list = resultList();
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
}

bool ResultListSink::stopRequested() { return stop_.stopRequested(); }

void ResultListSink::searchRefused(const SearchRefusal& refusal) { report_.refusals.push_back(refusal); }

void ResultListSink::patternsSkipped(const std::vector<SkippedPattern>& skipped) { report_.skipped = skipped; }

std::wstring selectedResultText() {
  const HWND list = resultList();
  const LRESULT row = SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (row == LB_ERR) return {};
  return rowText(list, row).value_or(std::wstring());
}

std::vector<std::wstring> allResultTexts() {
  const HWND list = resultList();
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  std::vector<std::wstring> rows;
  for (LRESULT row = 0; row < count; ++row)
    if (std::optional<std::wstring> text = rowText(list, row)) rows.push_back(std::move(*text));
  return rows;
}
