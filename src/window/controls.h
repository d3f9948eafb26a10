#pragma once
// The main window's controls, and the operations on them that the search
// engine and the settings store use. Texts are UTF-16 as the boxes hold them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "window/control_ids.h"

std::wstring controlText(int id);
void setControlText(int id, std::wstring_view text);

// The most characters that a text box takes from the keyboard.
std::size_t textLimit(int id);

// BST_UNCHECKED (0) or BST_CHECKED (1), passed through unchanged.
std::int32_t checkState(int id);
void setCheckState(int id, std::int32_t state);
