#pragma once
// Points the running program's import of one system function at a stand-in
// for as long as it lives, so that a test can make a system call fail that
// no fixture can make fail. Only calls made through the program's own import
// table (the program's code, not the system's) reach the stand-in.
#include <string>

class ImportPatch {
 public:
  ImportPatch(const char* function, void* standIn);
  ImportPatch(const ImportPatch&) = delete;
  ImportPatch& operator=(const ImportPatch&) = delete;
  ~ImportPatch();

  bool applied() const { return slot_ != nullptr; }

 private:
  void** slot_ = nullptr;
  void* original_ = nullptr;
};
