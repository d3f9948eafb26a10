/*
 * Holds a block of memory in another process for as long as the object lives, using one process
 * handle for allocation, copying and release. A null address_ makes write fail and readText return
 * empty text.
 */
#include "harness/remote_memory.h"

#include <vector>

RemoteMemory::RemoteMemory(DWORD processId, std::size_t bytes)
    : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId)),
      bytes_(bytes) {
  if (process_) address_ = VirtualAllocEx(process_.get(), nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

RemoteMemory::~RemoteMemory() {
  if (address_) VirtualFreeEx(process_.get(), address_, 0, MEM_RELEASE);
}

bool RemoteMemory::write(const void* data, std::size_t bytes) const {
  SIZE_T written = 0;
  return address_ && bytes <= bytes_ && WriteProcessMemory(process_.get(), address_, data, bytes, &written) &&
         written == bytes;
}

std::wstring RemoteMemory::readText() const {
  // The extra zero element ends the text even if the block holds no terminator: 8 bytes give 5
  // elements, of which the read fills 4.
  std::vector<wchar_t> text(bytes_ / sizeof(wchar_t) + 1, L'\0');
  SIZE_T read = 0;
  if (!address_ || !ReadProcessMemory(process_.get(), address_, text.data(), bytes_, &read)) return {};
  return text.data();
}
