#include "settings/profile_text.h"

namespace {

// The readers trim white space and Ctrl-Z.
bool isTrimmed(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1A'; }

bool isQuote(char c) { return c == '"' || c == '\''; }

}  // namespace

std::string quoteForProfile(std::string_view text) {
  if (text.empty()) return std::string();
  const char first = text.front();
  const char last = text.back();
  if (isTrimmed(first) || isTrimmed(last) || isQuote(first) || isQuote(last)) {
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
  }
  return std::string(text);
}

std::string_view firstLineOf(std::string_view text) { return text.substr(0, text.find_first_of("\r\n")); }

std::string profileReadBack(std::string_view written) {
  while (!written.empty() && isTrimmed(written.front())) written.remove_prefix(1);
  while (!written.empty() && isTrimmed(written.back())) written.remove_suffix(1);
  if (written.size() >= 2 && isQuote(written.front()) && written.back() == written.front()) {
    written.remove_prefix(1);
    written.remove_suffix(1);
  }
  return std::string(written);
}
