#pragma once
// A finder of the ANSI form alone: the byte rules of the code page, without
// the UTF-8 and UTF-16 forms.
#include <string>
#include <string_view>

#include "engine/match/form_finder.h"
#include "engine/match/text_forms.h"

inline FormFinder ansiOnlyFinder(std::string_view needle, const LowerMap& fold = identityLowerMap(),
                                 const CodePageFacts& facts = {}) {
  TextForms forms;
  forms.ansi = std::string(needle);
  return FormFinder(forms, fold, facts, nullptr);
}
