#include "engine/listing.h"

#include <windows.h>

#include "engine/listing_rules.h"
#include "platform/ansi_text.h"
#include "platform/file_path.h"
#include "platform/unique_handle.h"

std::string listFilePath() { return toAnsi(executableFolder() + L"kestrune_dir.txt"); }

std::uint64_t removeStaleListFile(const std::string& listFile) {
  const std::wstring path = fileSystemPath(listFile);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
  constexpr DWORD Protecting = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  if (data.dwFileAttributes & Protecting) SetFileAttributesW(path.c_str(), data.dwFileAttributes & ~Protecting);
  if (DeleteFileW(path.c_str())) return 0;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

void runHiddenAndWait(const std::string& command) {
  const std::wstring interpreter = systemCommandInterpreter();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  // No "insert a disk" or "cannot open" boxes, for us or for the interpreter.
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // Detached, the interpreter has no console, so none is made for it: a
  // console host (Wine's conhost) would pass every line of the redirected
  // listing through itself, which about doubles the listing's time. If it
  // cannot be started detached, it is started as a console program.
  const DWORD attempts[] = {NORMAL_PRIORITY_CLASS | DETACHED_PROCESS, NORMAL_PRIORITY_CLASS};
  BOOL started = FALSE;
  for (const DWORD flags : attempts) {
    std::wstring commandLine = toWide(command);  // CreateProcessW may write into it
    started = CreateProcessW(interpreter.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                             &startup, &process);
    if (started) break;
  }
  SetErrorMode(previousMode);
  if (!started) return;
  const UniqueHandle processHandle(process.hProcess);
  const UniqueHandle threadHandle(process.hThread);
  WaitForSingleObject(processHandle.get(), INFINITE);
}

void runListingCommands(const SearchRequest& request, const std::string& listFile) {
  for (const std::string& pattern : splitPatterns(request.filePatterns)) {
    if (const auto command = buildListingCommand(request, pattern, listFile)) runHiddenAndWait(*command);
  }
}
