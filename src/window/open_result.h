#pragma once
#include <string>

// Hands `path` to the shell, which opens it with the application associated
// with it: through a short form where the path is too long for the shell,
// and not at all where no form is short enough.
void openResult(const std::wstring& path);

// The same for the selected result; nothing without one.
void openSelectedResult();
