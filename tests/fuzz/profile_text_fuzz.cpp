// What the settings file writes reads back as the original text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "settings/profile_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // A line of the file cannot hold a line break or NUL.
  for (char& c : text)
    if (c == '\r' || c == '\n' || c == '\0') c = 'x';
  if (profileReadBack(quoteForProfile(text)) != text) std::abort();
  return 0;
}
