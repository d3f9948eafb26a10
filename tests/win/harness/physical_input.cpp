/*
 * Builds keyboard and mouse events and hands them to SendInput, except for the plain pointer move,
 * which sets the cursor position directly. Taps and clicks put their presses and releases into one
 * batch, so no other input falls between them; the hold functions send one half, and the caller
 * must send the release later.
 */
#include "harness/physical_input.h"

#include <vector>

namespace {

INPUT keyInput(WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  return input;
}

// The flags name the logical buttons; a left-handed mouse swaps them.
INPUT mouseInput(bool down) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  return input;
}

void send(std::vector<INPUT> inputs) { SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)); }

}  // namespace

void tapKeys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (const WORD key : keys) inputs.push_back(keyInput(key, true));
  // Walks back from the end: Ctrl, C goes down in that order, then C comes up before Ctrl.
  for (auto key = keys.end(); key != keys.begin();) inputs.push_back(keyInput(*--key, false));
  send(inputs);
}

void holdKey(WORD key, bool down) { send({keyInput(key, down)}); }

void movePointer(POINT at) { SetCursorPos(at.x, at.y); }

void slidePointer(POINT at) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute moves span the primary screen as 0 to 65535, not pixels; half the width is added to
  // round. On a screen 1920 wide, x = 960 gives 32768.
  input.mi.dx = static_cast<LONG>((at.x * 65536 + GetSystemMetrics(SM_CXSCREEN) / 2) / GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = static_cast<LONG>((at.y * 65536 + GetSystemMetrics(SM_CYSCREEN) / 2) / GetSystemMetrics(SM_CYSCREEN));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
}

void holdMouseButton(bool down) { send({mouseInput(down)}); }

void clickMouse() { send({mouseInput(true), mouseInput(false)}); }
