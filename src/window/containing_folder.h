#pragma once
// Showing a result in Explorer.
#include <string>

// Starts Explorer with `path` selected in its folder. A path whose file is
// gone opens the folder it was in, if that is still there; else nothing starts.
// A path of MAX_PATH characters or more is passed in a short form.
void openContainingFolder(const std::wstring& path);

// Starts Explorer on `folder` itself, passed in a short form where its path
// has MAX_PATH characters or more; nothing where no form is short enough.
void openFolderInExplorer(const std::wstring& folder);

// The same as openContainingFolder for the selected row; nothing without one.
void openSelectedResultFolder();
