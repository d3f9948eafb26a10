#pragma once
// The system's lower-case mapping for its ANSI code page.
#include <string>

#include "engine/containment.h"

// Every byte value through CharLowerBuffA. Exact for single-byte code pages.
LowerMap systemLowerMap();

bool systemCodePageIsSingleByte();

// CharLowerBuffA over the whole text, NUL bytes included.
void lowerInPlace(std::string& text);
