#pragma once
// Memory inside another process, for the messages whose buffers the system
// does not carry across processes: the target uses the address as it is.
#include <windows.h>

#include <cstddef>
#include <string>

#include "platform/unique_handle.h"

class RemoteMemory {
 public:
  // `bytes` of read-write memory in process `processId`; address() is null
  // when none could be had.
  RemoteMemory(DWORD processId, std::size_t bytes);
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;
  ~RemoteMemory();

  void* address() const { return address_; }
  bool write(const void* data, std::size_t bytes) const;
  // The zero-terminated UTF-16 text at the start of the memory.
  std::wstring readText() const;

 private:
  UniqueHandle process_;
  void* address_ = nullptr;
  std::size_t bytes_;
};
