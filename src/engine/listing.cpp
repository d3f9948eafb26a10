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
  std::wstring commandLine = toWide(command);  // CreateProcessW may write into it
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  // No "insert a disk" or "cannot open" boxes, for us or for the interpreter.
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  const BOOL started = CreateProcessW(interpreter.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                                      NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process);
  SetErrorMode(previousMode);
  if (!started) return;
  const UniqueHandle processHandle(process.hProcess);
  const UniqueHandle threadHandle(process.hThread);
  WaitForSingleObject(processHandle.get(), INFINITE);
}

void runListingCommands(const SearchRequest& request, const std::string& listFile) {
  const std::vector<std::string> patterns = splitPatterns(request.filePatterns);
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    if (!patternSpelled(request, i)) continue;
    if (const auto command = buildListingCommand(request, patterns[i], listFile)) runHiddenAndWait(*command);
  }
}
