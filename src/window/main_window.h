#pragma once
// The program's one top-level window and its event dispatch.
#include <windows.h>

// The main window, set as soon as it exists and never cleared.
extern HWND MainWindow;

// Builds the hidden window with its title, icons and eight controls.
void createMainWindow();

// Initialises, shows and runs the window until it no longer exists.
void runMainWindow();

// The window's dialog procedure: passes messages on to windowCallback once it
// is attached and supplies the window's default behaviour.
INT_PTR CALLBACK mainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Turns the window's events into the program's operations. Returns 0, "not
// handled", for every message, so that the defaults still apply.
INT_PTR windowCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Keeps the folder box and the result list sized to the client area.
void layoutOnResize();
