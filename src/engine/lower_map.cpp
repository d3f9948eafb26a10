/*
 * Lower-cases bytes by the system's ANSI rules, tabulated or in place.
 */
#include "engine/lower_map.h"

#include <windows.h>

LowerMap systemLowerMap() {
  LowerMap map = identityLowerMap();
  CharLowerBuffA(reinterpret_cast<char*>(map.data()), static_cast<DWORD>(map.size()));
  return map;
}

bool systemCodePageIsSingleByte() {
  // A failed query answers false, as a multi-byte code page does.
  CPINFO info;
  return GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
}

void lowerInPlace(std::string& text) {
  if (!text.empty()) CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
}
