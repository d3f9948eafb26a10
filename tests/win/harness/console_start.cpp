/*
 * Launches a command line through the system's command interpreter with a hidden window and blocks
 * until that process ends, reporting only whether it started and not its exit code.
 */
#include "harness/console_start.h"

#include <windows.h>

#include "platform/ansi_text.h"
#include "platform/file_path.h"
#include "platform/unique_handle.h"

bool runWithConsoleAndWait(const std::wstring& command) {
  const std::wstring interpreter = systemCommandInterpreter();
  // CreateProcessW may write into the command line it is given, so it gets a copy that can be
  // changed.
  std::wstring commandLine = command;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  // The child inherits this error mode, so it is changed for the start alone and then put back.
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  const BOOL started = CreateProcessW(interpreter.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                                      NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process);
  SetErrorMode(previousMode);
  if (!started) return false;
  const UniqueHandle processHandle(process.hProcess);
  const UniqueHandle threadHandle(process.hThread);
  WaitForSingleObject(processHandle.get(), INFINITE);
  return true;
}
