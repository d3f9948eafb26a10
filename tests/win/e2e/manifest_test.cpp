// The executable's manifest and version information, and what the manifest
// gives the running program: common controls 6 and the text boxes' hints.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>

#include <string>

#include "harness/kestrune_app.h"
#include "harness/remote_memory.h"
#include "harness/temp_folder.h"

namespace {

TEST(ManifestTest, AsksForCommonControls6GdiScalingAndTheSupportedSystemsOnly) {
  const HMODULE exe = LoadLibraryExW(builtKestrune().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(exe);
  // In an executable, the manifest that Windows applies when it starts the process is the one with
  // resource number 1.
  const HRSRC found = FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */);
  ASSERT_TRUE(found);
  // The resource has no terminating null, so its size sets the length. The string is a copy, which
  // lets the module be freed before the checks.
  const std::string manifest(static_cast<const char*>(LockResource(LoadResource(exe, found))),
                             SizeofResource(exe, found));
  FreeLibrary(exe);
  // These are matched as raw text, so attribute order and spacing count: version must follow name
  // after a single blank.
  const char* const holds[] = {
      "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
      "publicKeyToken=\"6595b64144ccf1df\"",
      "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
      "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
      "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
      "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
      "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
      ">true</gdiScaling>",
  };
  for (const char* text : holds) EXPECT_NE(manifest.find(text), std::string::npos) << text;
  // No execution level (file virtualisation stays on) and no DPI awareness.
  for (const char* text : {"<requestedExecutionLevel", "<trustInfo", "<dpiAware", "<dpiAwareness"})
    EXPECT_EQ(manifest.find(text), std::string::npos) << text;
}

// The key joins language 0000 and code page 04b0, which is 1200 in decimal, the same pair the
// Translation check expects. A name that is absent gives an empty string, so the caller's
// comparison fails with a readable message. The value found points into the block and is copied on
// return.
std::wstring versionString(const std::string& block, const wchar_t* name) {
  wchar_t* value = nullptr;
  UINT length = 0;
  const std::wstring key = std::wstring(L"\\StringFileInfo\\000004b0\\") + name;
  if (!VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) || !value) return {};
  return value;
}

TEST(VersionInfoTest, NamesKestrune1100LanguageNeutralUnicode) {
  const std::wstring exe = builtKestrune();
  DWORD ignored = 0;
  // The size is 0 when the file has no version information, which leaves the block empty and ends
  // the test at the next line.
  std::string block(GetFileVersionInfoSizeW(exe.c_str(), &ignored), '\0');
  ASSERT_FALSE(block.empty());
  ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, static_cast<DWORD>(block.size()), block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // MAKELONG takes the low word first: the high word is the major number and the low word the
  // minor, so 1.1 is 0x00010001. The LS half holds the last two numbers in the same way.
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(1, 1));  // 1.1
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);              // .0.0
  EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(1, 1));
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  WORD* translation = nullptr;
  ASSERT_TRUE(
      VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
  // The length is in bytes: 4 is exactly one pair of WORDs, so a single translation is listed and
  // both reads below stay inside it.
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0000) << "language neutral";
  EXPECT_EQ(translation[1], 1200) << "Unicode";

  EXPECT_EQ(versionString(block, L"FileDescription"), L"Kestrune");
  EXPECT_EQ(versionString(block, L"ProductName"), L"Kestrune");
  EXPECT_EQ(versionString(block, L"FileVersion"), L"1.1.0.0");
  EXPECT_EQ(versionString(block, L"ProductVersion"), L"1.1.0.0");
  EXPECT_EQ(versionString(block, L"OriginalFilename"), L"kestrune.exe");
  EXPECT_EQ(versionString(block, L"InternalName"), L"kestrune.exe");
  EXPECT_NE(versionString(block, L"LegalCopyright").find(L"Copyright"), std::wstring::npos);
}

// Each test gets a fresh fixture and so a folder of its own. The program object is local to the
// test body and is destroyed before the folder.
class VisualStylesTest : public testing::Test {
 protected:
  TempFolder root;
};

TEST_F(VisualStylesTest, TheRunningProgramHasLoadedCommonControls6) {
  Kestrune app(root.path());
  ASSERT_TRUE(app.window());
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, app.processId()));
  ASSERT_TRUE(snapshot);
  MODULEENTRY32W module{};
  // Module32FirstW fails unless the structure's size is set beforehand.
  module.dwSize = sizeof module;
  std::wstring loaded;
  // Module names are compared without regard to case. If several modules match, the path of the
  // last one is kept.
  for (BOOL more = Module32FirstW(snapshot.get(), &module); more; more = Module32NextW(snapshot.get(), &module))
    if (_wcsicmp(module.szModule, L"comctl32.dll") == 0) loaded = module.szExePath;
  ASSERT_FALSE(loaded.empty()) << "no common controls loaded";
  // From the side-by-side assembly of version 6, not the system folder's
  // version 5. (Wine's copy there carries the version information of 5.80.)
  std::wstring lower = loaded;
  // The search below is case-sensitive and its text is in lower case, so the path is lowered in
  // place; the original spelling stays for the failure message.
  CharLowerW(lower.data());
  // The text ends after "6.", so any later part of the version number is accepted, but the x86
  // prefix accepts only the 32-bit assembly.
  EXPECT_NE(lower.find(L"\\winsxs\\x86_microsoft.windows.common-controls_6595b64144ccf1df_6."), std::wstring::npos)
      << loaded;
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(VisualStylesTest, EachTextBoxHasItsHintBesideItsText) {
  Kestrune app(root.path());
  ASSERT_TRUE(app.window());
  struct Hint {
    int id;
    const wchar_t* text;
  };
  const Hint hints[] = {
      {IDC_SEARCH_TEXT, L"Text to find"},
      {IDC_FILE_PATTERNS, L"File patterns, e.g. *.txt *.log"},
      {IDC_FOLDER, L"Folder"},
  };
  for (const Hint& hint : hints) {
    SCOPED_TRACE(hint.id);
    // The hint's buffer must be in the program's own memory.
    constexpr int Characters = 128;
    // Windows does not carry this message's buffer across processes, so the address sent must be
    // valid in the receiving program. 128 characters take 256 bytes here, while the message itself
    // is given the count in characters.
    const RemoteMemory buffer(app.processId(), Characters * sizeof(wchar_t));
    ASSERT_TRUE(buffer.address());
    EXPECT_TRUE(
        SendMessageW(app.control(hint.id), EM_GETCUEBANNER, reinterpret_cast<WPARAM>(buffer.address()), Characters));
    EXPECT_EQ(buffer.readText(), hint.text);
    // A box filled with the same words as ordinary text would look alike on the screen; this check
    // tells the two apart.
    EXPECT_NE(app.text(hint.id), hint.text) << "the hint is no text of the box";
  }
  EXPECT_EQ(app.close(), 0u);
}

}  // namespace
