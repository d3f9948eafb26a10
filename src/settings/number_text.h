#pragma once
// The written and the read form of the settings file's numbers.
#include <cstdint>
#include <string>
#include <string_view>

// Decimal digits, a blank before a value of zero or more, a minus before a
// negative one: 400 is " 400", minus eight is "-8".
std::string numberToText(std::int32_t value);

// Reads a leading number in decimal form (sign, digits, one decimal point, an
// exponent with E or D) or in prefixed form (&H hex, &O or &Q or & octal, &B
// binary), rounds half to even and clamps to the 32-bit range. Anything that
// does not begin with a number reads as 0.
std::int32_t textToNumber(std::string_view text);
