#include "window/containing_folder.h"

#include <windows.h>

#include <optional>

#include "platform/file_path.h"
#include "platform/unique_handle.h"
#include "window/path_folder.h"
#include "window/results.h"
#include "window/shell_path.h"

namespace {

// Explorer in the Windows folder, named in full so that no search path can
// put another program in its place; empty when that folder is unknown.
std::wstring systemExplorer() {
  const std::wstring folder = windowsFolder();
  return folder.empty() ? folder : folder + L"explorer.exe";
}

// Explorer's own argument, in quotes: Explorer reads its command line itself,
// and no interpreter sees it, so blanks, commas, "&", "%" and "^" reach it as
// they are (a path holds no quote). Explorer is not long-path aware: a path
// of MAX_PATH characters or more goes in a short form, or not at all.
std::wstring explorerArgument(const std::wstring& path) {
  if (anythingAt(path)) {
    const std::optional<std::wstring> shown = pathTheShellTakes(path);
    return shown ? L"/select,\"" + *shown + L"\"" : std::wstring();
  }
  const std::wstring folder = folderOfPath(path);
  if (folder.empty() || !anythingAt(folder)) return {};
  const std::optional<std::wstring> shown = pathTheShellTakes(folder);
  return shown ? L"\"" + *shown + L"\"" : std::wstring();
}

// Starts Explorer with its argument; nothing without one.
void startExplorer(const std::wstring& argument) {
  const std::wstring explorer = systemExplorer();
  if (explorer.empty() || argument.empty()) return;
  std::wstring commandLine = L"\"" + explorer + L"\" " + argument;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(explorer.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &started))
    return;
  // Explorer lives on by itself; the program does not wait for it.
  const UniqueHandle process(started.hProcess);
  const UniqueHandle thread(started.hThread);
}

}  // namespace

void openContainingFolder(const std::wstring& path) {
  if (!path.empty()) startExplorer(explorerArgument(path));
}

void openFolderInExplorer(const std::wstring& folder) {
  const std::optional<std::wstring> shown = pathTheShellTakes(folder);
  if (shown) startExplorer(L"\"" + *shown + L"\"");
}

void openSelectedResultFolder() { openContainingFolder(selectedResultText()); }
