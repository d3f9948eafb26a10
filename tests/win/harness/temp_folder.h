#pragma once
// A fresh folder of a test's own under the Wine prefix's temporary folder,
// removed with everything in it when the test ends.
#include <string>

class TempFolder {
 public:
  // Throws std::runtime_error when no folder can be made.
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::wstring& path() const { return path_; }  // without a trailing backslash
  std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

 private:
  std::wstring path_;
};

// Removes a file or a whole tree, read-only files included.
void removeTree(const std::wstring& path);
