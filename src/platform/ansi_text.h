#pragma once
// Text inside the program is 8-bit in the system ANSI code page; it crosses
// to UTF-16 here, wherever a control, a file name or a process is reached.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

std::wstring toWide(std::string_view ansi);

// Characters the code page cannot spell become its default character, never
// a look-alike: best fit would turn Ł into L and the division slash U+2215
// into a real "/", so that the text names another file.
std::string toAnsi(std::wstring_view wide);

// The text in the ANSI code page, or nothing when the code page cannot spell
// every character of it.
std::optional<std::string> toAnsiExactly(std::wstring_view wide);

// The ANSI text, and the characters that the code page's default character
// stands in for there, each once, in the order they first come.
struct AnsiSpelling {
  std::string text;
  std::wstring unspelled;
};
AnsiSpelling spellInAnsi(std::wstring_view wide);
