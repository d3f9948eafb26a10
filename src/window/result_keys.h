#pragma once
// The result list's own keys: Ctrl+C copies the selected path, Ctrl+Shift+C
// every row's, and the context-menu key and Shift+F10 open the menu on the
// selected row.
#include <windows.h>

// Takes the message when it is one of those keys on the result list and does
// its work; false for every other message, which then goes on to the dialog
// manager as before.
bool takeResultListKey(const MSG& message);
