#pragma once
// A settings file in UTF-16. The wide profile writer writes UTF-16 (little-
// endian) into a file that begins with its byte-order mark, FF FE, and 8-bit
// text, with best fit, into any other, a missing one included; the readers
// read UTF-16 only after the mark.
#include <string>

// Makes the file at `path` a UTF-16 one in place, keeping its text and its
// attributes: an 8-bit file is converted, a UTF-16 one without its mark gets
// it, one with it stays as it is; a missing file is made holding the mark
// alone. False when the file cannot be read or written.
bool holdAsUtf16(const std::wstring& path);

// Whether the file at `path` is UTF-16 without its mark (see profile_text.h).
bool isUtf16FileWithoutMark(const std::wstring& path);

// A copy, with its mark, of a UTF-16 file without one, for the readers: a
// new file in the temporary folder, removed when this ends. The file itself
// is not changed by a load.
class MarkedUtf16Copy {
 public:
  explicit MarkedUtf16Copy(const std::wstring& path);
  MarkedUtf16Copy(const MarkedUtf16Copy&) = delete;
  MarkedUtf16Copy& operator=(const MarkedUtf16Copy&) = delete;
  ~MarkedUtf16Copy();

  // Empty when no copy could be made.
  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
};
