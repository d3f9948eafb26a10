#include "engine/list_file_lines.h"

#include <algorithm>

namespace {
constexpr char CtrlZ = '\x1A';
}

ListFileLines::ListFileLines(ReadFn read, std::size_t bufferSize)
    : read_(std::move(read)), buffer_(bufferSize == 0 ? 1 : bufferSize) {}

bool ListFileLines::available() {
  if (pos_ < end_) return true;
  if (exhausted_) return false;
  pos_ = 0;
  const std::optional<std::size_t> got = read_(buffer_.data(), buffer_.size());
  failed_ = !got;
  end_ = got.value_or(0);
  exhausted_ = end_ == 0;
  return !exhausted_;
}

bool ListFileLines::next(std::string& line) {
  line.clear();
  if (!available() || buffer_[pos_] == CtrlZ) return false;
  while (available()) {
    const char* begin = buffer_.data() + pos_;
    const char* stop = buffer_.data() + end_;
    const char* hit = std::find_if(begin, stop, [](char c) { return c == '\r' || c == CtrlZ; });
    line.append(begin, hit);
    pos_ += static_cast<std::size_t>(hit - begin);
    if (hit == stop) continue;
    // Ctrl-Z stays unread, so the next call sees the end of the file.
    if (*hit == CtrlZ) return true;
    ++pos_;
    if (available() && buffer_[pos_] == '\n') ++pos_;
    return true;
  }
  // The end of the file ends the last line; a read error drops it.
  return !failed_;
}
