#pragma once
// What the window says when a search could not run, or ran without some of
// its patterns. Plain text: the system's own words for an error come in.
#include <string>
#include <string_view>
#include <vector>

#include "engine/listing/search_refusal.h"

// `systemText` is the system's message for the refusal's error, if it has one.
std::u16string refusalMessage(const SearchRefusal& refusal, std::u16string_view systemText);

std::u16string skippedPatternsMessage(const std::vector<SkippedPattern>& skipped);
