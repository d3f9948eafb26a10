/*
 * Polls process snapshots until a child with the wanted parent and file name turns up, then opens
 * a handle to it. The queries and the final wait go through that handle, while the windows are
 * found by process id. A query that fails returns empty text.
 */
#include "harness/started_child.h"

#include <tlhelp32.h>
#include <winternl.h>

#include <vector>

namespace {

DWORD findChild(DWORD parentId, const std::wstring& exeName) {
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return 0;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ParentProcessID == parentId && _wcsicmp(entry.szExeFile, exeName.c_str()) == 0)
      return entry.th32ProcessID;
  }
  return 0;
}

BOOL CALLBACK closeWindowOf(HWND window, LPARAM processId) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == static_cast<DWORD>(processId)) PostMessageW(window, WM_CLOSE, 0, 0);
  // Going on after a match lets every top-level window of the process get the message.
  return TRUE;
}

template <typename T>
bool readFrom(HANDLE process, const void* address, T& value) {
  SIZE_T read = 0;
  return ReadProcessMemory(process, address, &value, sizeof value, &read) && read == sizeof value;
}

}  // namespace

StartedChild::StartedChild(DWORD parentId, const std::wstring& exeName, DWORD timeout) {
  // The signed difference survives the tick counter's wrap: a deadline of 5 seen at tick
  // 4294967290 still leaves 11 milliseconds.
  const DWORD deadline = GetTickCount() + timeout;
  while (!(id_ = findChild(parentId, exeName)) && static_cast<int>(deadline - GetTickCount()) > 0) Sleep(10);
  if (id_)
    process_ = UniqueHandle(
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id_));
}

StartedChild::~StartedChild() {
  if (!found()) return;
  EnumWindows(closeWindowOf, static_cast<LPARAM>(id_));
  // TerminateProcess returns before the process is gone, hence the second wait.
  if (WaitForSingleObject(process_.get(), 2000) != WAIT_OBJECT_0) TerminateProcess(process_.get(), 1);
  WaitForSingleObject(process_.get(), 10000);
}

std::wstring StartedChild::commandLine() const {
  // The process's own copy: its parameters, reached through its PEB.
  using Query = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
  const auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
  PROCESS_BASIC_INFORMATION basic{};
  if (!found() || !query || query(process_.get(), ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0)
    return {};
  PEB peb{};
  RTL_USER_PROCESS_PARAMETERS parameters{};
  // These pointers hold addresses in the other process, so each structure must be copied over
  // before the next pointer can be followed.
  if (!readFrom(process_.get(), basic.PebBaseAddress, peb) ||
      !readFrom(process_.get(), peb.ProcessParameters, parameters))
    return {};
  // Length counts bytes without a terminator: 40 bytes make 20 characters.
  std::vector<wchar_t> text(parameters.CommandLine.Length / sizeof(wchar_t));
  SIZE_T read = 0;
  if (!ReadProcessMemory(process_.get(), parameters.CommandLine.Buffer, text.data(), parameters.CommandLine.Length,
                         &read))
    return {};
  return std::wstring(text.begin(), text.end());
}

std::wstring StartedChild::imagePath() const {
  std::wstring path(32768, L'\0');
  DWORD length = static_cast<DWORD>(path.size());
  if (!found() || !QueryFullProcessImageNameW(process_.get(), 0, path.data(), &length)) return {};
  // On success length has become the number of characters written, without the terminating zero.
  path.resize(length);
  return path;
}
