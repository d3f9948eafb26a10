#include "window/search_report.h"

#include <windows.h>

#include "platform/system_message.h"
#include "platform/utf16.h"
#include "window/control_ids.h"
#include "window/main_window.h"
#include "window/search_messages.h"

namespace {

// The box whose text the user must mend; 0 when the fault is none of theirs.
int boxAtFault(const SearchReport& report) {
  if (!report.refusal) return IDC_FILE_PATTERNS;
  switch (report.refusal->reason) {
    case RefusalReason::SearchTextUnspelled:
      return IDC_SEARCH_TEXT;
    case RefusalReason::FolderUnusable:
    case RefusalReason::FolderHasDoubleQuote:
    case RefusalReason::FolderHasVariable:
    case RefusalReason::FolderTooLong:
    case RefusalReason::FolderWithoutPlainForm:
    case RefusalReason::FolderUnspellable:
      return IDC_FOLDER;
    case RefusalReason::NoListFilePlace:
    case RefusalReason::InterpreterNotStarted:
      break;
  }
  return 0;
}

std::wstring reportText(const SearchReport& report) {
  if (!report.refusal) return toSystemWide(skippedPatternsMessage(report.skipped));
  const SearchRefusal& refusal = *report.refusal;
  const std::wstring why = refusal.systemError ? systemMessage(refusal.systemError) : std::wstring();
  return toSystemWide(refusalMessage(refusal, toUtf16(why)));
}

}  // namespace

void tellSearchReport(const SearchReport& report) {
  if (!report.refusal && report.skipped.empty()) return;
  MessageBoxW(MainWindow, reportText(report).c_str(), L"Kestrune", MB_OK | MB_ICONEXCLAMATION);
  if (const int id = boxAtFault(report)) {
    const HWND box = GetDlgItem(MainWindow, id);
    // The dialog's own way of moving the focus, which also selects an edit
    // box's whole text.
    SendMessageW(MainWindow, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(box), TRUE);
    SendMessageW(box, EM_SETSEL, 0, -1);
  }
}
