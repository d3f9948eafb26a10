#include "settings/text_form.h"

namespace {

bool beginsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

}  // namespace

bool isUtf16WithoutMark(std::string_view bytes) {
  if (bytes.empty() || bytes.size() % 2 != 0) return false;
  for (const std::string_view mark :
       {std::string_view("\xFF\xFE"), std::string_view("\xFE\xFF"), std::string_view("\xEF\xBB\xBF")})
    if (beginsWith(bytes, mark)) return false;
  for (std::size_t odd = 1; odd < bytes.size(); odd += 2)
    if (bytes[odd] == '\0') return true;
  return false;
}
