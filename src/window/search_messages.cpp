#include "window/search_messages.h"

#include <algorithm>

#include "engine/listing/search_request.h"

namespace {

std::u16string quoted(std::u16string_view text) {
  std::u16string out = u"\"";
  out += text;
  out += u'"';
  return out;
}

// Takes digits from the low end and puts each in front: 850 yields 0, then 5, then 8. The loop
// body runs before its test, so that 0 gives "0" and not empty text.
std::u16string number(std::uint64_t value) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return digits;
}

std::u16string hexNumber(std::uint32_t value) {
  std::u16string digits;
  for (int shift = 28; shift >= 0; shift -= 4) digits += u"0123456789ABCDEF"[(value >> shift) & 0xF];
  return u"0x" + digits;
}

constexpr char16_t DotDropped[] =
    u"a name of it ends in a dot, which the command interpreter drops (it would list the folder of the name "
    u"without the dot), and the file system keeps no short name for it";

// Shared by the folder and pattern messages; "in it" refers to whichever of them the caller has
// just named.
std::u16string variableReason(std::u16string_view variable) {
  return u"the command interpreter would replace " + std::u16string(variable) +
         u" in it with the value of that variable";
}

std::u16string patternReason(const SkippedPattern& skipped) {
  switch (skipped.problem) {
    case PatternProblem::DoubleQuote:
      return u"it holds a double quote (\"), which no file name can hold";
    case PatternProblem::Variable:
      return variableReason(skipped.variable);
    case PatternProblem::SearchPathTooLong:
      return u"with the folder it makes a path of " + number(skipped.limit) +
             u" characters or more, longer than the command interpreter takes";
    case PatternProblem::CommandTooLong:
      return u"its command would be too long to start";
    case PatternProblem::FolderUnspellable:
      return u"in the folder it names, " + std::u16string(DotDropped);
    case PatternProblem::ListingUnfinished:
      return u"the command interpreter ended with code " + hexNumber(skipped.exitCode) +
             u" before it had listed every file; the files found up to then are shown";
    case PatternProblem::None:
      break;
  }
  return {};
}

}  // namespace

std::u16string refusalMessage(const SearchRefusal& refusal, std::u16string_view systemText) {
  // Pasted with its quotes, the folder is still shown in one pair.
  const std::u16string folder = u"The folder " + quoted(folderBetweenQuotes(refusal.folder)) + u" cannot be searched";
  switch (refusal.reason) {
    case RefusalReason::FolderUnusable:
      return folder + u":\r\n\r\n" + std::u16string(systemText);
    case RefusalReason::FolderHasDoubleQuote:
      return folder + u": it holds a double quote (\"), which no folder name can hold.";
    case RefusalReason::FolderHasVariable:
      return folder + u": " + variableReason(refusal.variable) + u", and list another folder.";
    case RefusalReason::FolderTooLong:
      return folder + u": with each file pattern it makes a path of " + number(refusal.limit) +
             u" characters or more, longer than the command interpreter takes.";
    case RefusalReason::FolderWithoutPlainForm:
      return folder +
             u": the command interpreter lists no folder in this form, and it names no drive or network "
             u"share that the folder could be listed through.";
    case RefusalReason::FolderUnspellable:
      return folder + u": " + DotDropped + u".";
    case RefusalReason::NoListFilePlace: {
      std::u16string text = u"There is no folder to write the list of files in. Tried:\r\n";
      for (const std::u16string& place : refusal.places) text += u"\r\n" + place;
      return text;
    }
    case RefusalReason::InterpreterNotStarted:
      return u"The command interpreter " + quoted(refusal.interpreter) + u" could not be started:\r\n\r\n" +
             std::u16string(systemText);
  }
  return {};
}

std::u16string skippedPatternsMessage(const std::vector<SkippedPattern>& skipped) {
  const auto unfinished =
      static_cast<std::size_t>(std::count_if(skipped.begin(), skipped.end(), [](const SkippedPattern& p) {
        return p.problem == PatternProblem::ListingUnfinished;
      }));
  const bool one = skipped.size() == 1;
  std::u16string text = one ? u"This file pattern was not searched" : u"These file patterns were not searched";
  if (unfinished == skipped.size())
    text += u" to the end";
  else if (unfinished > 0)
    text += u", or not to the end";
  text += u":\r\n";
  for (const SkippedPattern& pattern : skipped)
    text += u"\r\n" + quoted(pattern.pattern) + u": " + patternReason(pattern) + u".";
  return text;
}
