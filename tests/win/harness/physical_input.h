#pragma once
// Keys and mouse clicks given the way the keyboard and the mouse give them
// (SendInput): they reach the foreground window and change the keys' state,
// which a program that takes no message can still read.
#include <windows.h>

#include <initializer_list>

// Presses the keys in order and lets them go in the reverse order, in one
// go: a press too short for a look in between to see any key down.
void tapKeys(std::initializer_list<WORD> keys);
// Presses or lets go of one key.
void holdKey(WORD key, bool down);

// Moves the pointer to `at`, in screen coordinates.
void movePointer(POINT at);
// The same as the mouse moves it: the window under the pointer hears of the
// move, as a tooltip's hover needs.
void slidePointer(POINT at);
// Presses or lets go of the primary mouse button where the pointer is.
void holdMouseButton(bool down);
// A click where the pointer is: press and release in one go.
void clickMouse();
