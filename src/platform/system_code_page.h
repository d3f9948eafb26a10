#pragma once
// The system's ANSI code page, as the program's text rules need it.
#include <cstddef>
#include <string>

#include "platform/code_page_facts.h"

// Asked of the system once per search: every byte value lowered through
// CharLowerBuffA, the lead bytes, and the kind of code page.
CodePageFacts systemCodePageFacts();

// CharLowerBuffA over the whole text, NUL bytes included.
void lowerInPlace(std::string& text);
void lowerInPlace(unsigned char* bytes, std::size_t count);
