#pragma once
// The program's own environment, which every command it starts inherits.
#include <string_view>

// Whether a variable of that name is set, also to the empty text.
bool isEnvironmentVariable(std::u16string_view name);
