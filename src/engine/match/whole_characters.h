#pragma once
// Lowering in a multi-byte code page must see whole characters: a trail byte
// lowered on its own can turn into another character's byte.
#include <cstddef>
#include <functional>

#include "platform/code_page_facts.h"

// Lowers, with `lowerText`, the whole characters at the front of `bytes` and
// returns how many bytes that was; a character cut by the end waits for the
// bytes that follow, unless `last` says none follow.
using LowerTextFn = std::function<void(unsigned char* bytes, std::size_t count)>;
std::size_t lowerWholeCharacters(unsigned char* bytes, std::size_t count, bool last, const CodePageFacts& facts,
                                 const LowerTextFn& lowerText);
