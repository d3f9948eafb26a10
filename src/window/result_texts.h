#pragma once
// The result list's rows taken away together.
#include <string>
#include <vector>

// Every row's text, in list order.
std::vector<std::wstring> allResultTexts();

// The rows as one text: one a line, CR LF between lines and none after the
// last, as a mail, a ticket or a script takes a list of paths.
std::wstring linesOf(const std::vector<std::wstring>& rows);
