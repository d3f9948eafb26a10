#pragma once
// The program's tooltip, read from outside as a user sees it.
#include <windows.h>

#include <optional>
#include <string>

// The text of the tooltip of the process `processId` that shows, or nothing.
std::optional<std::wstring> shownTip(DWORD processId);
