#pragma once
// The main window's controls, and the operations on them that the search
// engine and the settings store use. Texts are 8-bit, in the ANSI code page.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ansi_text.h"
#include "window/control_ids.h"

std::string controlText(int id);
// The same text, with where the code page could not spell it.
AnsiSpelling spelledControlText(int id);
void setControlText(int id, std::string_view text);
// A text exactly as given, beyond the code page too.
void setControlText(int id, const std::wstring& text);

// The most characters that a text box takes from the keyboard.
std::size_t textLimit(int id);

// BST_UNCHECKED (0) or BST_CHECKED (1), passed through unchanged.
std::int32_t checkState(int id);
void setCheckState(int id, std::int32_t state);
