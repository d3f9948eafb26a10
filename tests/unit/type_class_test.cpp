/*
 * Checks how a path is cut down to its extension, and which class and verb a file is opened with.
 * A dot counts only in the last name, so one in a folder's name gives no extension.
 */
#include "window/type_class.h"

#include <gtest/gtest.h>

namespace {

struct ExtensionCase {
  std::u16string path;
  std::u16string extension;
};

TEST(ExtensionOf, IsTheLastNamesOwnOnly) {
  const ExtensionCase cases[] = {
      {u"C:\\data\\report.txt", u".txt"},      {u"C:\\data\\archive.tar.gz", u".gz"},
      {u"C:\\data\\notes.kstest", u".kstest"}, {u"C:\\data\\README", u""},
      {u"C:\\release.1\\README", u""},         {u"C:\\a.b\\c.d\\Makefile", u""},
      {u"C:\\a.b\\c.d\\page.html", u".html"},  {u"README", u""},
      {u"C:\\data\\.profile", u".profile"},
  };
  // PrintToString makes the path readable in a failure, as a char16_t string has no plain stream
  // output.
  for (const ExtensionCase& c : cases) EXPECT_EQ(extensionOf(c.path), c.extension) << testing::PrintToString(c.path);
}

TEST(ClassOpeningOf, AKnownTypeOpensByItsClassAndAFileWithoutAnExtensionAsAnUnknownType) {
  const ClassOpening text = classOpeningOf(u"C:\\long\\path\\notes.kstest");
  EXPECT_EQ(text.className, u".kstest");
  EXPECT_EQ(text.verb, u"Open");

  // The dot of release.1 belongs to a folder, so both paths must take the same way.
  for (const std::u16string path : {u"C:\\long\\path\\README", u"C:\\long\\release.1\\README"}) {
    SCOPED_TRACE(testing::PrintToString(path));
    const ClassOpening unknown = classOpeningOf(path);
    EXPECT_EQ(unknown.className, u"Unknown");
    EXPECT_EQ(unknown.verb, u"") << "the class of unknown types has no Open on Windows: its default verb";
  }
}

}  // namespace
