#pragma once
// The main window is a dialog built from an in-memory template that holds
// no controls; they are added as child windows after creation.
#include <vector>

#include <windows.h>

// An extended dialog template (DLGTEMPLATEEX) for the main window, in WORDs so
// that it is suitably aligned.
std::vector<WORD> mainDialogTemplate();
