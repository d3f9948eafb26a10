#pragma once
// Paths handed to the shell and to Explorer, which are not long-path aware.
#include <optional>
#include <string>

// `path` itself when it is shorter than MAX_PATH; else its folder's short
// (8.3) form with its own last name kept, whose extension picks the
// application; else its whole short form. Nothing where no form of it is
// short enough (a file system without short names, say).
std::optional<std::wstring> pathTheShellTakes(const std::wstring& path);
