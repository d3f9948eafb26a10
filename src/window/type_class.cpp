/*
 * Takes the extension from a path's text and picks the shell class and verb by it.
 */
#include "window/type_class.h"

std::u16string extensionOf(std::u16string_view path) {
  const std::size_t dot = path.rfind(u'.');
  const std::size_t separator = path.rfind(u'\\');
  // In `a.b\c` the dot at 1 precedes the separator at 3, giving no extension.
  if (dot == std::u16string_view::npos || (separator != std::u16string_view::npos && dot < separator)) return {};
  return std::u16string(path.substr(dot));
}

ClassOpening classOpeningOf(std::u16string_view path) {
  const std::u16string extension = extensionOf(path);
  if (extension.empty()) return {u"Unknown", u""};
  return {extension, u"Open"};
}
