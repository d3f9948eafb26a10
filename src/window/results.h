#pragma once
// The result list: one found path a row, in the order they were reported.
#include <string>

void clearResults();
void addResult(const std::string& path);

// The selected row's text, or empty text when no row is selected.
std::string selectedResultText();
