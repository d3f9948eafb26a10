#pragma once
// A folder dropped from Explorer onto the window fills the folder box.
#include <windows.h>
#include <shellapi.h>

// Lets the window take dropped files.
void acceptDroppedFolders();

// Answers WM_DROPFILES: the first dropped item's folder (the item itself
// when it is a folder) goes into the folder box; no search starts. The drop
// is finished here.
void takeDroppedFolder(HDROP drop);
