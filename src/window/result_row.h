#pragma once
// The selected row of the result list as the list holds it, in UTF-16.
#include <string>

// Empty when no row is selected.
std::wstring selectedRowText();
