/*
 * Turns a search text into the symbols of each form: the ANSI bytes as given, the UTF-16 units
 * folded one by one, and the folded UTF-8 characters. The last come from encoding the text and
 * reading the bytes back with the token reader, so a lone surrogate ends up as raw byte tokens,
 * not as a character.
 */
#include "engine/match/text_forms.h"

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

// Needs at least one byte. Whatever is ill-formed or cut short yields its first byte alone as a
// raw token, so the length is never 0 and a reading loop always advances.
Utf8Token utf8TokenAt(const unsigned char* bytes, std::size_t size) {
  const unsigned char lead = bytes[0];
  const Utf8Token raw{RawByteToken + lead, 1};
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  std::uint32_t value = 0;
  // The second byte's range rules out overlong forms, surrogates and code
  // points past U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return raw;
  }
  // The size is tested first, so that the second byte is read only if it is there.
  if (size < length || bytes[1] < low || bytes[1] > high) return raw;
  for (std::size_t i = 1; i < length; ++i) {
    if (!isContinuation(bytes[i])) return raw;
    // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    value = (value << 6) | (bytes[i] & 0x3F);
  }
  return {value, length};
}

std::string utf8OfCharacter(std::uint32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string utf8Of(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    // A high surrogate joins only a low one right after it: D83D DE00 gives 0x10000 + 0xF400 +
    // 0x200 = 0x1F600.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    out += utf8OfCharacter(c);
  }
  return out;
}

bool isAscii(std::u16string_view text) {
  for (const char16_t unit : text)
    if (unit >= 0x80) return false;
  return true;
}

TextForms textForms(const SearchNeedle& needle, const UnitLowering* lowering) {
  TextForms forms;
  forms.ansi = needle.ansi;
  for (const char16_t unit : needle.text) forms.utf16 += static_cast<char16_t>(foldCharacter(unit, lowering));
  // For a text of ASCII characters the UTF-8 list stays empty.
  if (!isAscii(needle.text)) {
    const std::string bytes = utf8Of(needle.text);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
      const Utf8Token token = utf8TokenAt(b + i, bytes.size() - i);
      forms.utf8.push_back(foldCharacter(token.value, lowering));
      i += token.length;
    }
  }
  return forms;
}
