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
  for (const wchar_t* path : {L"", L"a.txt", L"sub\\a.txt", L"..\\a", L"\\a.txt", L"C:", L"C:a.txt"})
    EXPECT_FALSE(isFullyQualified(path)) << path;
}
