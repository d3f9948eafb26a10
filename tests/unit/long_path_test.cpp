#include "platform/long_path.h"

#include <gtest/gtest.h>

TEST(ExtendedLengthPrefix, CoversDrivesSharesAndPrefixedPaths) {
  EXPECT_EQ(withExtendedLengthPrefix(L"C:\\a\\b.txt"), L"\\\\?\\C:\\a\\b.txt");
  EXPECT_EQ(withExtendedLengthPrefix(L"\\\\server\\share\\b.txt"), L"\\\\?\\UNC\\server\\share\\b.txt");
  EXPECT_EQ(withExtendedLengthPrefix(L"\\\\?\\C:\\a"), L"\\\\?\\C:\\a");
  EXPECT_EQ(withExtendedLengthPrefix(L"\\\\.\\PIPE\\x"), L"\\\\.\\PIPE\\x");
}
