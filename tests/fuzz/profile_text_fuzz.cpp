// What the settings file writes is one line, and reads back as the text's
// first line, in 8-bit text and in UTF-16 alike.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "settings/profile_text.h"

namespace {

template <class Char>
void checkWritten(std::basic_string<Char> text) {
  // The writer takes a text up to its first NUL.
  for (Char& c : text)
    if (c == 0) c = 'x';
  // A written value is one line of the file, and reads back as the text's first line.
  const std::basic_string<Char> written = quoteForProfile(firstLineOf(text));
  for (const Char c : written)
    if (c == '\r' || c == '\n') std::abort();
  if (profileReadBack(written) != firstLineOf(text)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  checkWritten(std::string(reinterpret_cast<const char*>(data), size));
  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  checkWritten(units);
  return 0;
}
