#pragma once
// Showing a result in Explorer.
#include <string>

// Starts Explorer with `path` selected in its folder. A path whose file is
// gone opens the folder it was in, if that is still there; else nothing starts.
// A path of MAX_PATH characters or more is passed in a short form.
void openContainingFolder(const std::wstring& path);

// The same for the selected row; nothing without one.
void openSelectedResultFolder();
