#include "settings/settings_place.h"

#include <windows.h>

#include <cwchar>

#include "platform/file_path.h"
#include "platform/unique_handle.h"

namespace {

constexpr wchar_t SettingsFileName[] = L"kestrune_dir.ini";

// Whether a new file can be made in `folder`, as the settings' save makes
// one: a probe named after the process, gone again when its handle closes.
// The program's own writes are asked about, virtualised as the save's are,
// so that Program Files under file virtualisation still takes the settings.
bool takesNewFile(const std::wstring& folder) {
  wchar_t name[16];
  swprintf(name, 16, L"~kp%08lX.tmp", static_cast<unsigned long>(GetCurrentProcessId()));
  const UniqueHandle probe(CreateFileW(fileSystemPath(folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return probe.valid();
}

}  // namespace

std::wstring settingsPath() {
  const std::wstring folder = executableFolder();
  const std::wstring besideTheProgram = folder + SettingsFileName;
  // A folder there (or anything else that is no file) is no settings file,
  // and keeps one from being made there.
  const bool fileThere = anythingAt(besideTheProgram) && !folderAt(besideTheProgram);
  if (fileThere || (!anythingAt(besideTheProgram) && takesNewFile(folder))) return besideTheProgram;
  const std::wstring own = ownLocalAppDataFolder();
  return own.empty() ? besideTheProgram : own + SettingsFileName;
}
