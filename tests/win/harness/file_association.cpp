/*
 * Registers a file type for the tests by writing two default values under HKEY_LOCAL_MACHINE, one
 * that maps the extension to a class and one that holds the class's open command, and deletes both
 * key trees on destruction.
 */
#include "harness/file_association.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "harness/files.h"

namespace {

void setValue(const wchar_t* key, const std::wstring& value) {
  HKEY handle;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr),
            ERROR_SUCCESS);
  // A null name sets the key's default value. The size is in bytes and includes the terminating
  // null, so the 17 characters of the class name take 36 bytes.
  RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(handle);
}

}  // namespace

TestFileAssociation::TestFileAssociation() {
  // The quotes keep a path with spaces together as one argument.
  const std::wstring command = L"\"" + programFolder() + L"recorder.exe\" \"%1\"";
  setValue(L"Software\\Classes\\.kstest", L"Kestrune.TestFile");
  setValue(L"Software\\Classes\\Kestrune.TestFile\\shell\\open\\command", command);
}

TestFileAssociation::~TestFileAssociation() {
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.kstest");
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Kestrune.TestFile");
}
