#include "window/open_result.h"

#include <windows.h>
#include <shellapi.h>

#include <optional>

#include "platform/file_path.h"
#include "platform/utf16.h"
#include "window/containing_folder.h"
#include "window/main_window.h"
#include "window/results.h"
#include "window/shell_path.h"
#include "window/type_class.h"

namespace {

// The file opened by the class of its type. Named, the shell does not go
// through the file's folders by their long names, which Wine's shell cannot
// do once they come to about a thousand characters (it crashes the program),
// whatever form of the path it is given. The class is the long path's: the
// short name's extension may differ from the real one (".KST" for
// ".kstest").
void openShortFormOf(const std::wstring& path, const std::wstring& shortForm) {
  const ClassOpening opening = classOpeningOf(toUtf16(path));
  const std::wstring type = toSystemWide(opening.className);
  const std::wstring verb = toSystemWide(opening.verb);
  SHELLEXECUTEINFOW request{};
  request.cbSize = sizeof request;
  request.fMask = SEE_MASK_CLASSNAME;
  request.hwnd = MainWindow;
  request.lpVerb = verb.empty() ? nullptr : verb.c_str();
  request.lpFile = shortForm.c_str();
  request.lpClass = type.c_str();
  request.nShow = SW_SHOWNORMAL;
  ShellExecuteExW(&request);
}

// Said where no form of the path is one the shell takes.
void tellUnopenable(const std::wstring& path) {
  const std::wstring text = L"This file cannot be opened:\r\n\r\n" + path + L"\r\n\r\nIts path has " +
                            std::to_wstring(path.size()) +
                            L" characters, more than the shell takes, and the file system keeps no short form of it "
                            L"that is short enough.";
  MessageBoxW(MainWindow, text.c_str(), L"Kestrune", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void openResult(const std::wstring& path) {
  if (path.empty()) return;
  // The shell takes no path of MAX_PATH characters or more, in either form.
  const std::optional<std::wstring> file = pathTheShellTakes(path);
  if (!file) {
    tellUnopenable(path);
    return;
  }
  // The shell reports its own failures, if any; the program shows nothing.
  if (*file == path)
    ShellExecuteW(MainWindow, L"Open", file->c_str(), L"", L"", SW_SHOWNORMAL);
  else if (folderAt(path))
    openFolderInExplorer(path);  // as the shell opens a folder, without its class's walk
  else
    openShortFormOf(path, *file);
}

void openSelectedResult() { openResult(selectedResultText()); }
