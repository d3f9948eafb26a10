// Writes "console" or "no console" into the file its one argument names:
// whether the process that started it has a console. A GUI program, so that
// being started gives it no console of its own.
#include <windows.h>
#include <shellapi.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments || count < 2) return 2;
  // Attaching fails with ERROR_INVALID_HANDLE only when the parent has none;
  // ERROR_ACCESS_DENIED means a console is here already (Wine hands the
  // parent's on even to a GUI program).
  const bool none = !AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() == ERROR_INVALID_HANDLE;
  const std::string text = none ? "no console" : "console";
  const HANDLE file =
      CreateFileW(arguments[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  LocalFree(arguments);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  return 0;
}
