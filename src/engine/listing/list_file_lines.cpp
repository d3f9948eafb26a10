#include "engine/listing/list_file_lines.h"

#include <algorithm>

namespace {
constexpr char16_t Cr = u'\r';
constexpr char16_t Lf = u'\n';

char16_t unitOf(unsigned char low, unsigned char high) { return static_cast<char16_t>(low | (high << 8)); }
}  // namespace

void ListFileLines::dropConsumed() {
  if (pos_ == 0) return;
  units_.erase(0, pos_);
  pos_ = 0;
}

void ListFileLines::append(const char* bytes, std::size_t count) {
  if (count == 0) return;
  dropConsumed();
  const auto* in = reinterpret_cast<const unsigned char*>(bytes);
  const unsigned char* end = in + count;
  if (hasOddByte_) {
    units_.push_back(unitOf(oddByte_, *in++));
    hasOddByte_ = false;
  }
  units_.reserve(units_.size() + static_cast<std::size_t>(end - in) / 2);
  for (; end - in >= 2; in += 2) units_.push_back(unitOf(in[0], in[1]));
  if (in != end) {
    hasOddByte_ = true;
    oddByte_ = *in;
  }
}

bool ListFileLines::next(std::u16string& line) {
  // A CR is looked at only once the unit after it has come in: until then
  // it may be a character of the name as well as the start of CR LF.
  for (std::size_t at = pos_; at + 1 < units_.size(); ++at) {
    at = units_.find(Cr, at);
    if (at == std::u16string::npos || at + 1 >= units_.size()) return false;
    if (units_[at + 1] != Lf) continue;
    line.assign(units_, pos_, at - pos_);
    pos_ = at + 2;
    return true;
  }
  return false;
}

bool ListFileLines::rest(std::u16string& line) {
  if (pos_ == units_.size()) return false;
  line.assign(units_, pos_);
  pos_ = units_.size();
  return true;
}
