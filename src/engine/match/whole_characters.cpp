/*
 * Lowers a piece in place up to its last whole character, or entirely when `last`; zero whole
 * bytes skip the callback.
 */
#include "engine/match/whole_characters.h"

std::size_t lowerWholeCharacters(unsigned char* bytes, std::size_t count, bool last, const CodePageFacts& facts,
                                 const LowerTextFn& lowerText) {
  const std::size_t whole = last ? count : wholeCharacterPrefix(bytes, count, facts);
  if (whole > 0) lowerText(bytes, whole);
  return whole;
}
