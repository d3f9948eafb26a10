#pragma once
// The per-file test of the scan: does the content, read through a lower-case
// map, hold the needle? The map is the identity for case-sensitive searches.
#include <array>
#include <string>
#include <string_view>

using LowerMap = std::array<unsigned char, 256>;

LowerMap identityLowerMap();

std::string applyLowerMap(std::string_view text, const LowerMap& fold);

// True when some run of consecutive content bytes, each passed through `fold`,
// equals `needle` byte for byte. The needle is already folded.
bool containsFolded(std::string_view content, std::string_view needle, const LowerMap& fold);
