/*
 * Checks the string rules that add the Windows extended-length prefix to a path and take it off
 * again, and the two tests that judge a path by its spelling.
 */
#include "platform/long_path.h"

#include <gtest/gtest.h>

TEST(ExtendedLengthPrefix, CoversDrivesSharesAndPrefixedPaths) {
  EXPECT_EQ(withExtendedLengthPrefix(L"C:\\a\\b.txt"), L"\\\\?\\C:\\a\\b.txt");
  EXPECT_EQ(withExtendedLengthPrefix(L"\\\\server\\share\\b.txt"), L"\\\\?\\UNC\\server\\share\\b.txt");
  EXPECT_EQ(withExtendedLengthPrefix(L"\\\\?\\C:\\a"), L"\\\\?\\C:\\a");
  EXPECT_EQ(withExtendedLengthPrefix(L"\\\\.\\PIPE\\x"), L"\\\\.\\PIPE\\x");
}

TEST(FullyQualified, OnlyPathsThatResolvingCannotLengthen) {
  for (const wchar_t* path : {L"C:\\", L"C:\\a\\b.txt", L"c:/a", L"\\\\server\\share", L"\\\\?\\C:\\a"})
    EXPECT_TRUE(isFullyQualified(path)) << path;
  // These depend on a current directory or drive, even "C:a.txt", so resolving them may make them
  // longer.
  for (const wchar_t* path : {L"", L"a.txt", L"sub\\a.txt", L"..\\a", L"\\a.txt", L"C:", L"C:a.txt"})
    EXPECT_FALSE(isFullyQualified(path)) << path;
}

TEST(NeedsNoRewriting, OnlyFullPathsThatMeanWhatTheySpell) {
  // A trailing blank or dot passes, and "..b" and ".git" are ordinary names, not steps through the
  // tree.
  for (const wchar_t* path : {L"C:\\a\\b.txt", L"C:\\a\\report.txt ", L"C:\\a\\draft.txt.", L"C:\\", L"C:\\a\\",
                              L"\\\\server\\share\\a.txt", L"C:\\a\\..b", L"C:\\.git\\x"})
    EXPECT_TRUE(needsNoRewriting(path)) << path;
  for (const wchar_t* path : {L"a.txt", L"\\a.txt", L"C:a.txt", L"C:\\a\\..\\b.txt", L"C:\\a\\.\\b.txt", L"C:\\a\\..",
                              L"C:\\a\\\\b.txt", L"C:/a/b.txt", L"C:\\a/b.txt", L"\\\\?\\C:\\a", L"\\\\.\\PIPE\\x"})
    EXPECT_FALSE(needsNoRewriting(path)) << path;
}

TEST(WithoutExtendedLengthPrefix, GivesThePlainForm) {
  EXPECT_EQ(withoutExtendedLengthPrefix(L"\\\\?\\C:\\a\\b.txt"), L"C:\\a\\b.txt");
  EXPECT_EQ(withoutExtendedLengthPrefix(L"\\\\?\\UNC\\server\\share\\b.txt"), L"\\\\server\\share\\b.txt");
  EXPECT_EQ(withoutExtendedLengthPrefix(L"C:\\a"), L"C:\\a");
}
