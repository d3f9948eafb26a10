#pragma once
// Where the settings file "kestrune_dir.ini" lives.
#include <string>

// Beside the executable, where a settings file is there, or where nothing is
// there and that folder takes a new file: so a program folder that takes its
// settings keeps them, and a second copy in another such folder starts from
// the defaults. Where the folder refuses a file (a write-protected stick, a
// locked-down share), or a folder stands at the settings file's path, in
// "%LOCALAPPDATA%\Kestrune\", beside the list file that goes there for the
// same reasons; that folder is made when it is chosen.
std::wstring settingsPath();
