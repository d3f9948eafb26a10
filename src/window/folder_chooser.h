#pragma once
// Picking the starting folder in the system's folder dialog.
#include <string>
#include <string_view>

#include <windows.h>

// Shows the folder dialog on the folder box's text and puts the chosen folder
// into the box; a cancel leaves the box as it was.
void chooseFolder();

// Shows the folder dialog modally to `owner`, its top-left corner offset from
// the owner's, opened on `startFolder`. Returns the chosen folder's path, or
// empty text when the dialog was cancelled or the choice has no path.
std::wstring browseForFolder(const std::wstring& title, const std::wstring& startFolder, UINT flags, int offsetX,
                             int offsetY, HWND owner);
