#pragma once
// What the clipboard holds as Unicode text.
#include <string>

// The clipboard's Unicode text; empty when it holds none.
std::wstring clipboardText();
