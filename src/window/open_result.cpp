#include "window/open_result.h"

#include <windows.h>
#include <shellapi.h>

#include <optional>

#include "window/main_window.h"
#include "window/results.h"
#include "window/shell_path.h"

namespace {

// The extension of the path's last name, with its dot; empty without one.
std::wstring extensionOf(const std::wstring& path) {
  const std::size_t dot = path.rfind(L'.');
  const std::size_t separator = path.rfind(L'\\');
  if (dot == std::wstring::npos || (separator != std::wstring::npos && dot < separator)) return {};
  return path.substr(dot);
}

// A short form named by its class: the short name's extension may differ
// from the real one (".KST" for ".kstest"), and the class keeps the real
// one's application. Nor does the shell then go through the file's folders
// by their long names, which Wine's shell cannot do once they come to about
// a thousand characters (it crashes the program).
void openShortFormOf(const std::wstring& path, const std::wstring& shortForm) {
  const std::wstring type = extensionOf(path);
  SHELLEXECUTEINFOW request{};
  request.cbSize = sizeof request;
  request.fMask = type.empty() ? 0 : SEE_MASK_CLASSNAME;
  request.hwnd = MainWindow;
  request.lpVerb = L"Open";
  request.lpFile = shortForm.c_str();
  request.lpClass = type.empty() ? nullptr : type.c_str();
  request.nShow = SW_SHOWNORMAL;
  ShellExecuteExW(&request);
}

}  // namespace

void openResult(const std::wstring& path) {
  if (path.empty()) return;
  // The shell takes no path of MAX_PATH characters or more, in either form.
  const std::optional<std::wstring> file = pathTheShellTakes(path);
  if (!file) return;
  // The shell reports its own failures, if any; the program shows nothing.
  if (*file == path)
    ShellExecuteW(MainWindow, L"Open", file->c_str(), L"", L"", SW_SHOWNORMAL);
  else
    openShortFormOf(path, *file);
}

void openSelectedResult() { openResult(selectedResultText()); }
