#include "window/open_result.h"

#include <windows.h>
#include <shellapi.h>

#include <optional>

#include "platform/file_path.h"
#include "platform/long_path.h"
#include "window/main_window.h"
#include "window/results.h"

namespace {

// The shell takes no path of MAX_PATH characters or more, in either form. A
// long result opens through the short form of its folder, keeping its own
// name, whose extension picks the application; where even that is too long,
// through its whole short form; and where the file system has no short
// names, it is handed over as it is.
std::wstring pathTheShellTakes(const std::wstring& row) {
  if (row.size() < ShortPathLimit) return row;
  const std::size_t separator = row.rfind(L'\\');
  if (separator != std::wstring::npos) {
    if (const auto folder = shortPathOf(row.substr(0, separator))) {
      const std::wstring path = *folder + row.substr(separator);
      if (path.size() < ShortPathLimit) return path;
    }
  }
  const auto whole = shortPathOf(row);
  return whole && whole->size() < ShortPathLimit ? *whole : row;
}

}  // namespace

void openSelectedResult() {
  const std::wstring row = selectedResultText();
  const std::wstring file = row.empty() ? row : pathTheShellTakes(row);
  // The shell reports its own failures, if any; the program shows nothing.
  ShellExecuteW(MainWindow, L"Open", file.empty() ? nullptr : file.c_str(), L"", L"", SW_SHOWNORMAL);
}
