#pragma once
// The system's own words for an error code.
#include <cstdint>
#include <string>

// The text FormatMessageW gives for `error`, without its line break at the
// end; "Error N" where the system has none.
std::wstring systemMessage(std::uint32_t error);
