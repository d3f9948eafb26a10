/*
 * Checks the texts shown when a search is refused or some file patterns are not fully searched. A
 * SearchRefusal carries a reason, the folder and the extra field that reason needs, and
 * refusalMessage joins these with the system's error text; skippedPatternsMessage makes one
 * message from a list of patterns. The tests look for the telling pieces only, so the wording
 * around them is free to change.
 */
#include "window/search_messages.h"

#include <gtest/gtest.h>

namespace {

// An empty piece is found in any text, so a check needs a piece with something in it.
bool holds(const std::u16string& text, std::u16string_view piece) { return text.find(piece) != std::u16string::npos; }

TEST(RefusalMessage, NamesTheFolderAsTypedAndTheReason) {
  SearchRefusal unusable(RefusalReason::FolderUnusable, u"C:\\Projetcs");
  // The error number is stored in the refusal, while its sentence is passed separately; only the
  // sentence is looked for here.
  unusable.systemError = 3;
  const std::u16string text = refusalMessage(unusable, u"The system cannot find the path specified.");
  EXPECT_TRUE(holds(text, u"\"C:\\Projetcs\"")) << testing::PrintToString(text);
  EXPECT_TRUE(holds(text, u"The system cannot find the path specified.")) << testing::PrintToString(text);

  SearchRefusal variable(RefusalReason::FolderHasVariable, u"C:\\p%PATH%q");
  // The message names the variable from this field, not the whole folder in which it stands.
  variable.variable = u"%PATH%";
  EXPECT_TRUE(holds(refusalMessage(variable, u""), u"replace %PATH%"));

  EXPECT_TRUE(
      holds(refusalMessage(SearchRefusal(RefusalReason::FolderHasDoubleQuote, u"C:\\a\"b"), u""), u"double quote"));

  SearchRefusal tooLong(RefusalReason::FolderTooLong, u"C:\\deep");
  // The number in the message comes from this field.
  tooLong.limit = 260;
  EXPECT_TRUE(holds(refusalMessage(tooLong, u""), u"260 characters"));
}

TEST(RefusalMessage, QuotesAFolderPastedWithItsQuotesOnce) {
  SearchRefusal pasted(RefusalReason::FolderUnusable, u"\"C:\\Projetcs\"");
  const std::u16string text = refusalMessage(pasted, u"The system cannot find the path specified.");
  EXPECT_TRUE(holds(text, u"The folder \"C:\\Projetcs\" cannot")) << testing::PrintToString(text);
  // The message puts its own quotes around the folder, so keeping the pasted pair as well would
  // show two in a row.
  EXPECT_FALSE(holds(text, u"\"\"")) << testing::PrintToString(text);
}

TEST(RefusalMessage, NamesThePlacesTriedAndTheInterpreter) {
  SearchRefusal noPlace(RefusalReason::NoListFilePlace, u"C:\\data");
  noPlace.places = {u"C:\\app\\kestrune_dir.txt", u"C:\\temp\\kestrune_dir.txt"};
  const std::u16string text = refusalMessage(noPlace, u"");
  // Each place stands on a line of its own in the order given, with a CR LF before the first one
  // too.
  EXPECT_TRUE(holds(text, u"\r\nC:\\app\\kestrune_dir.txt\r\nC:\\temp\\kestrune_dir.txt"));

  SearchRefusal interpreter(RefusalReason::InterpreterNotStarted, u"C:\\data");
  interpreter.interpreter = u"C:\\windows\\system32\\cmd.exe";
  EXPECT_TRUE(holds(refusalMessage(interpreter, u"Access is denied."), u"\"C:\\windows\\system32\\cmd.exe\""));
  EXPECT_TRUE(holds(refusalMessage(interpreter, u"Access is denied."), u"Access is denied."));
}

TEST(SkippedPatternsMessage, NamesEachPatternAndWhy) {
  // Each entry gives the pattern, its problem, the variable and the length limit; a field its
  // problem does not use is left empty or zero. The heading is plural for several entries and
  // singular for one, and a quote inside a pattern is shown as it is.
  const std::u16string text = skippedPatternsMessage({{u"a\"b", PatternProblem::DoubleQuote, {}, 0},
                                                      {u"%OS%*", PatternProblem::Variable, u"%OS%", 0},
                                                      {u"x*", PatternProblem::SearchPathTooLong, {}, 260}});
  EXPECT_TRUE(holds(text, u"These file patterns"));
  EXPECT_TRUE(holds(text, u"\"a\"b\": it holds a double quote"));
  EXPECT_TRUE(holds(text, u"\"%OS%*\": the command interpreter would replace %OS%"));
  EXPECT_TRUE(holds(text, u"\"x*\": with the folder it makes a path of 260 characters"));
  EXPECT_TRUE(holds(skippedPatternsMessage({{u"a\"", PatternProblem::DoubleQuote, {}, 0}}), u"This file pattern"));
}

// A listing whose interpreter crashed is named with its code, in the same
// one message as the patterns passed over before the listing.
TEST(SkippedPatternsMessage, NamesAnUnfinishedListingWithHowItEnded) {
  const std::u16string one =
      skippedPatternsMessage({{u"two.txt", PatternProblem::ListingUnfinished, {}, 0, 0xC00000FD}});
  EXPECT_TRUE(holds(one, u"This file pattern was not searched to the end:")) << testing::PrintToString(one);
  EXPECT_TRUE(holds(one, u"\"two.txt\": the command interpreter ended with code 0xC00000FD"));
  // One pattern was never searched and the other only in part, so the shared heading has to allow
  // for both.
  const std::u16string both = skippedPatternsMessage(
      {{u"a\"", PatternProblem::DoubleQuote, {}, 0}, {u"*.txt", PatternProblem::ListingUnfinished, {}, 0, 2}});
  EXPECT_TRUE(holds(both, u"These file patterns were not searched, or not to the end:"));
  // The code is always written with eight hexadecimal digits, so 2 is padded with zeros.
  EXPECT_TRUE(holds(both, u"code 0x00000002"));
}

// Windows usually drops a dot at the end of a name, so D:\dots\x. would be taken for D:\dots\x.
// The second folder is refused for the form of its path, not for a name in it, and gets a
// different explanation.
TEST(RefusalMessage, NamesAFolderDirCannotBeGiven) {
  EXPECT_TRUE(holds(refusalMessage(SearchRefusal(RefusalReason::FolderUnspellable, u"D:\\dots\\x."), u""),
                    u"\"D:\\dots\\x.\" cannot be searched: a name of it ends in a dot"));
  EXPECT_TRUE(holds(refusalMessage(SearchRefusal(RefusalReason::FolderWithoutPlainForm, u"\\\\?\\Volume{1}"), u""),
                    u"in this form"));
}

}  // namespace
