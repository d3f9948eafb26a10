// The executable's icon group "AAA" with four images, beside which it carries
// only its version information and its manifest.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>

#include "harness/kestrune_app.h"

namespace {

#pragma pack(push, 2)
// Two-byte packing matches the resource's own layout: id lies at offset 12 and an entry takes 14
// bytes. Default alignment would pad it to 16, and every entry after the first would be misread.
struct GroupIconEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

// A numbered type arrives as the number itself in the pointer, so it is stored as an integer and
// not read as text. Returning TRUE keeps the enumeration going.
BOOL CALLBACK collectType(HMODULE, LPWSTR type, LONG_PTR data) {
  reinterpret_cast<std::set<ULONG_PTR>*>(data)->insert(reinterpret_cast<ULONG_PTR>(type));
  return TRUE;
}

TEST(IconTest, TheIconGroupHoldsFourImagesOf24Bits) {
  const HMODULE exe = LoadLibraryExW(builtKestrune().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(exe);
  const HRSRC group = FindResourceW(exe, L"AAA", MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
  ASSERT_TRUE(group);
  const auto* header = static_cast<const WORD*>(LockResource(LoadResource(exe, group)));
  ASSERT_EQ(header[1], 1) << "an icon group";
  ASSERT_EQ(header[2], 4) << "four images";
  // Three WORDs, six bytes, come before the entries; the third is the count checked above.
  const auto* entries = reinterpret_cast<const GroupIconEntry*>(header + 3);
  std::set<int> sizes;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(entries[i].width, entries[i].height);
    EXPECT_EQ(entries[i].bitCount, 24);
    sizes.insert(entries[i].width);
    const HRSRC image = FindResourceW(exe, MAKEINTRESOURCEW(entries[i].id), MAKEINTRESOURCEW(3) /* RT_ICON */);
    ASSERT_TRUE(image);
    const auto* info = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(exe, image)));
    EXPECT_EQ(info->biBitCount, 24);
    // The height is left out because an icon's biHeight also counts its mask, so 16 pixels are
    // stored as 32.
    EXPECT_EQ(info->biWidth, entries[i].width);
  }
  // Four entries must give four different sizes: a repeated one would leave only three in the set.
  EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48}));

  std::set<ULONG_PTR> types;
  EnumResourceTypesW(exe, collectType, reinterpret_cast<LONG_PTR>(&types));
  // RT_ICON, RT_VERSION, RT_GROUP_ICON, RT_MANIFEST.
  EXPECT_EQ(types, (std::set<ULONG_PTR>{3, 14, 16, 24})) << "no resource but the icons, the version and the manifest";
  FreeLibrary(exe);
}

}  // namespace
