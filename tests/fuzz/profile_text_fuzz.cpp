// What the settings file writes is one line, and reads back as the text's first line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "settings/profile_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // The writer takes a text up to its first NUL.
  for (char& c : text)
    if (c == '\0') c = 'x';
  // A written value is one line of the file, and reads back as the text's first line.
  const std::string written = quoteForProfile(firstLineOf(text));
  if (written.find_first_of("\r\n") != std::string::npos) std::abort();
  if (profileReadBack(written) != firstLineOf(text)) std::abort();
  return 0;
}
