/*
 * Probes for a variable's existence without fetching its value.
 */
#include "platform/environment_variable.h"

#include <windows.h>

#include "platform/utf16.h"

bool isEnvironmentVariable(std::u16string_view name) {
  const std::wstring wide = toSystemWide(name);
  wchar_t probe[1];
  // An empty value also returns 0, so a stale ERROR_ENVVAR_NOT_FOUND would make it look unset.
  SetLastError(ERROR_SUCCESS);
  if (GetEnvironmentVariableW(wide.c_str(), probe, 1) != 0) return true;
  return GetLastError() != ERROR_ENVVAR_NOT_FOUND;  // set, to the empty text
}
