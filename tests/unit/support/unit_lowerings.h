#pragma once
// A one-unit lower-case mapping like the system's, for the letters the tests
// use: ASCII, Latin-1, Polish, Cyrillic, full-width Latin, and two that
// change their UTF-8 length (the Kelvin sign to k, capital I with a dot to i).
#include "platform/unit_lowering.h"

inline UnitLowering testUnitLowering() {
  UnitLowering map = identityUnitLowering();
  auto range = [&](char16_t from, char16_t to, int by) {
    for (char16_t u = from; u <= to; ++u) map[u] = static_cast<char16_t>(u + by);
  };
  range(u'A', u'Z', 32);
  range(0xC0, 0xDE, 32);
  map[0xD7] = 0xD7;
  map[0x0141] = 0x0142;
  map[0x0179] = 0x017A;
  map[0x017B] = 0x017C;
  range(0x0410, 0x042F, 32);
  range(0xFF21, 0xFF3A, 32);
  map[0x212A] = u'k';
  map[0x0130] = u'i';
  return map;
}
