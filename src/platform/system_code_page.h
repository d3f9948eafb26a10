#pragma once
// The system's ANSI code page, as the program's text rules need it.
#include <cstddef>
#include <string>

#include "platform/code_page_facts.h"
#include "platform/code_page_lowering.h"
#include "platform/unit_lowering.h"

// Asked of the system once per search: every byte value lowered through
// CharLowerBuffA, the lead bytes, and the kind of code page.
CodePageFacts systemCodePageFacts();

// The system's lowering of the whole text, NUL bytes included, in the system
// code page, never changing its length: in a single-byte code page
// CharLowerBuffA, in a multi-byte one CodePageLowering with
// lowerCharacterBySystem.
void lowerInPlace(std::string& text);

// One character of the system code page lowered as the system lowers it
// (LowerCharacterFn): through UTF-16, and back only when the lowered form
// can be spelled exactly.
std::size_t lowerCharacterBySystem(const unsigned char* character, std::size_t length, unsigned char* lowered);

// Every UTF-16 unit but the surrogates lowered on its own through
// CharLowerBuffW, asked once per process.
const UnitLowering& systemUnitLowering();
