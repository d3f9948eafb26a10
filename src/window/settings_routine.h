#pragma once
// Carries the window's placement and the search inputs over to the next run.
#include <string_view>

// "get" places the window and fills the request and the inputs from the
// settings file; "save" writes them anew. Any other word does nothing.
void settingsRoutine(std::string_view action);
