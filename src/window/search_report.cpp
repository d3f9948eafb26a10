#include "window/search_report.h"

#include <windows.h>

#include <string>
#include <vector>

#include "platform/system_message.h"
#include "platform/utf16.h"
#include "window/control_ids.h"
#include "window/main_window.h"
#include "window/search_messages.h"

namespace {

// The box whose text the user must mend; 0 when the fault is none of theirs.
int boxAtFault(const SearchRefusal& refusal) {
  switch (refusal.reason) {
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

// The first box at fault, in the order of the faults: the boxes' ones come
// first, the patterns' after the text's and the folder's.
int firstBoxAtFault(const SearchReport& report) {
  for (const SearchRefusal& refusal : report.refusals)
    if (const int id = boxAtFault(refusal)) return id;
  return report.skipped.empty() ? 0 : IDC_FILE_PATTERNS;
}

std::u16string refusalText(const SearchRefusal& refusal) {
  const std::wstring why = refusal.systemError ? systemMessage(refusal.systemError) : std::wstring();
  return refusalMessage(refusal, toUtf16(why));
}

// Each fault a paragraph, in the order of the boxes: the text's and the
// folder's, the patterns', then those that are no box's.
std::wstring reportText(const SearchReport& report) {
  std::vector<std::u16string> paragraphs;
  for (const SearchRefusal& refusal : report.refusals)
    if (boxAtFault(refusal)) paragraphs.push_back(refusalText(refusal));
  if (!report.skipped.empty()) paragraphs.push_back(skippedPatternsMessage(report.skipped));
  for (const SearchRefusal& refusal : report.refusals)
    if (!boxAtFault(refusal)) paragraphs.push_back(refusalText(refusal));
  std::u16string text;
  for (const std::u16string& paragraph : paragraphs) text += (text.empty() ? u"" : u"\r\n\r\n") + paragraph;
  return toSystemWide(text);
}

}  // namespace

void tellSearchReport(const SearchReport& report) {
  if (report.refusals.empty() && report.skipped.empty()) return;
  MessageBoxW(MainWindow, reportText(report).c_str(), L"Kestrune", MB_OK | MB_ICONEXCLAMATION);
  if (const int id = firstBoxAtFault(report)) {
    const HWND box = GetDlgItem(MainWindow, id);
    // The dialog's own way of moving the focus, which also selects an edit
    // box's whole text.
    SendMessageW(MainWindow, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(box), TRUE);
    SendMessageW(box, EM_SETSEL, 0, -1);
  }
}
