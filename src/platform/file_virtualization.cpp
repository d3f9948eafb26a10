/*
 * Switches UAC file virtualisation off in the process token on construction, and on again in
 * destruction if construction did switch it off.
 */
#include "platform/file_virtualization.h"

#include <windows.h>

namespace {

bool setVirtualization(HANDLE token, DWORD enabled) {
  return SetTokenInformation(token, TokenVirtualizationEnabled, &enabled, sizeof enabled) != FALSE;
}

}  // namespace

FileVirtualizationOff::FileVirtualizationOff() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_ADJUST_DEFAULT, &token)) return;
  token_ = UniqueHandle(token);
  DWORD enabled = 0;
  DWORD size = 0;
  // Already off: turnedOff_ stays false, so of two nested objects the inner one leaves switching
  // back to the outer.
  if (!GetTokenInformation(token, TokenVirtualizationEnabled, &enabled, sizeof enabled, &size) || enabled == 0) return;
  turnedOff_ = setVirtualization(token, 0);
}

FileVirtualizationOff::~FileVirtualizationOff() {
  if (turnedOff_) setVirtualization(token_.get(), 1);
}
