// Appends to a list file, in UTF-16 as the interpreter writes it with /U,
// each of its arguments after the first in turn, a write each, with a pause
// of KESTRUNE_PIECE_PAUSE milliseconds (default 300) between two: a listing
// whose lines arrive in pieces. In an argument, "\n" stands for CR LF and
// "^Z" for U+001A. It ends, writing nothing more, when the process that
// started it ends during a pause, as a listing ends with its interpreter.
//   list_writer.exe <list file> <piece>...
#include <windows.h>
#include <tlhelp32.h>

#include <string>

namespace {

std::wstring expanded(std::wstring piece) {
  for (std::size_t at; (at = piece.find(L"\\n")) != std::wstring::npos;) piece.replace(at, 2, L"\r\n");
  for (std::size_t at; (at = piece.find(L"^Z")) != std::wstring::npos;) piece.replace(at, 2, L"\x1A");
  return piece;
}

DWORD pauseMs() {
  wchar_t value[16] = {};
  if (GetEnvironmentVariableW(L"KESTRUNE_PIECE_PAUSE", value, 16) == 0) return 300;
  return static_cast<DWORD>(_wtoi(value));
}

// The process that started this one, to wait on; null when it is gone.
HANDLE openParent() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return nullptr;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD parent = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    if (entry.th32ProcessID == GetCurrentProcessId()) parent = entry.th32ParentProcessID;
  CloseHandle(snapshot);
  return parent ? OpenProcess(SYNCHRONIZE, FALSE, parent) : nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  const HANDLE file = CreateFileW(argv[1], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  const HANDLE parent = openParent();
  for (int i = 2; i < argc; ++i) {
    if (i > 2 && parent && WaitForSingleObject(parent, pauseMs()) == WAIT_OBJECT_0) break;
    const std::wstring piece = expanded(argv[i]);
    DWORD written = 0;
    WriteFile(file, piece.data(), static_cast<DWORD>(piece.size() * sizeof(wchar_t)), &written, nullptr);
  }
  CloseHandle(file);
  if (parent) CloseHandle(parent);
  return 0;
}
