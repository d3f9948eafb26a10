#pragma once
// UAC file virtualisation sends the writes of a 32-bit program without a
// manifest, run by a standard user, from protected folders such as Program
// Files to a per-user store. The command interpreter is never virtualised,
// so what such a program may write there, the interpreter may not.
#include "platform/unique_handle.h"

// While one lives, the process sees the file system as the interpreter does;
// virtualisation comes back on when it goes, if it was on.
class FileVirtualizationOff {
 public:
  FileVirtualizationOff();
  FileVirtualizationOff(const FileVirtualizationOff&) = delete;
  FileVirtualizationOff& operator=(const FileVirtualizationOff&) = delete;
  ~FileVirtualizationOff();

 private:
  UniqueHandle token_;
  bool turnedOff_ = false;
};
