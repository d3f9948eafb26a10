#pragma once
// Text inside the program is 8-bit in the system ANSI code page; it crosses
// to UTF-16 here, wherever a control, a file name or a process is reached.
#include <string>
#include <string_view>

std::wstring toWide(std::string_view ansi);

// The same for text in the OEM (console) code page.
std::wstring oemToWide(std::string_view oem);

// Characters the code page cannot hold become its default character.
std::string toAnsi(std::wstring_view wide);
