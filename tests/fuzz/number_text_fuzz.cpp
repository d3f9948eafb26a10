// textToNumber on any text: no undefined behaviour (UBSan watches), and a
// written number reads back as itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "settings/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::int32_t value = textToNumber(text);
  if (textToNumber(numberToText(value)) != value) std::abort();
  return 0;
}
