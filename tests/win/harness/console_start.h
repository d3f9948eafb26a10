#pragma once
// Starts a command as the program started its listing commands while it
// still gave the interpreter a console: the system's cmd.exe as a console
// program (sharing this program's console, or given one of its own), hidden,
// with NORMAL_PRIORITY_CLASS alone; the reference for the detached start.
#include <string>

// Runs `command` (as the listing composes it) to its end.
// Returns false if it could not be started.
bool runWithConsoleAndWait(const std::wstring& command);
