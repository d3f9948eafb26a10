#pragma once
// The settings file "kestrune_dir.ini" next to the executable: the window's
// placement and the last search's inputs.
#include <string_view>

// "get" places the window and fills the request and the inputs from the file;
// "save" writes them anew. Any other word does nothing.
void settingsRoutine(std::string_view action);
