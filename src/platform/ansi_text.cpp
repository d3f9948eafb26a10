#include "platform/ansi_text.h"

#include <windows.h>

namespace {

std::optional<std::wstring> widen(std::string_view text, UINT codePage, DWORD flags) {
  if (text.empty()) return std::wstring();
  const int length = static_cast<int>(text.size());
  const int needed = MultiByteToWideChar(codePage, flags, text.data(), length, nullptr, 0);
  if (needed <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(codePage, flags, text.data(), length, wide.data(), needed);
  return wide;
}

std::optional<std::string> narrowWith(std::wstring_view wide, DWORD flags, BOOL* usedDefault) {
  const int length = static_cast<int>(wide.size());
  const int needed = WideCharToMultiByte(CP_ACP, flags, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return std::nullopt;
  std::string ansi(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_ACP, flags, wide.data(), length, ansi.data(), needed, nullptr, usedDefault);
  return ansi;
}

// Converts without best fit and tells whether every character was spelled.
// UTF-8 takes neither the flag nor a default character; it can spell every
// character but a lone surrogate, which it refuses when asked to.
std::string narrow(std::wstring_view wide, bool& exact) {
  exact = true;
  if (wide.empty()) return {};
  if (GetACP() == CP_UTF8) {
    if (std::optional<std::string> strict = narrowWith(wide, WC_ERR_INVALID_CHARS, nullptr)) return *strict;
    exact = false;
    return narrowWith(wide, 0, nullptr).value_or(std::string());
  }
  BOOL usedDefault = FALSE;
  std::optional<std::string> ansi = narrowWith(wide, WC_NO_BEST_FIT_CHARS, &usedDefault);
  exact = ansi && !usedDefault;
  return ansi.value_or(std::string());
}

}  // namespace

std::wstring toWide(std::string_view ansi) { return widen(ansi, CP_ACP, 0).value_or(std::wstring()); }

std::string toAnsi(std::wstring_view wide) {
  bool exact = true;
  return narrow(wide, exact);
}

std::optional<std::string> toAnsiExactly(std::wstring_view wide) {
  bool exact = true;
  std::string ansi = narrow(wide, exact);
  if (!exact) return std::nullopt;
  return ansi;
}

AnsiSpelling spellInAnsi(std::wstring_view wide) {
  AnsiSpelling spelling;
  bool exact = true;
  spelling.text = narrow(wide, exact);
  if (exact) return spelling;
  // Rare: find the stand-ins one character at a time. The code pages that
  // can be ANSI ones keep no state between characters, so the pieces join
  // to the same text.
  spelling.text.clear();
  for (std::size_t i = 0; i < wide.size();) {
    const bool pair = IS_HIGH_SURROGATE(wide[i]) && i + 1 < wide.size() && IS_LOW_SURROGATE(wide[i + 1]);
    const std::size_t units = pair ? 2 : 1;
    const std::wstring_view character = wide.substr(i, units);
    spelling.text += narrow(character, exact);
    if (!exact && spelling.unspelled.find(character) == std::wstring::npos) spelling.unspelled += character;
    i += units;
  }
  return spelling;
}
