#pragma once
// Result paths on the clipboard.
#include <string>

// Puts the selected row's text on the clipboard as Unicode text; with no row
// selected the clipboard keeps what it had.
void copySelectedPath();

// Puts every row on the clipboard, in list order, one path a line; with no
// rows the clipboard keeps what it had.
void copyAllPaths();

// Replaces what the clipboard holds with `text` as Unicode text; false when
// the clipboard could not be had.
bool putTextOnClipboard(const std::wstring& text);
