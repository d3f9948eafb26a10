#pragma once
// The selected result's path on the clipboard.
#include <string>

// Puts the selected row's text on the clipboard as Unicode text; with no row
// selected the clipboard keeps what it had.
void copySelectedPath();

// Replaces what the clipboard holds with `text` as Unicode text; false when
// the clipboard could not be had.
bool putTextOnClipboard(const std::wstring& text);
