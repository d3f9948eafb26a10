#include "settings/settings_file.h"

#include <windows.h>

#include <string>

#include "platform/ansi_text.h"
#include "platform/file_path.h"
#include "platform/unique_handle.h"
#include "settings/number_text.h"
#include "settings/profile_text.h"

namespace {

constexpr DWORD ValueBufferSize = 260;  // values read back as their first 259 bytes

// The settings file's path, in the 8-bit form the private-profile functions
// take; the wide functions serve a path that the 8-bit form would cut short
// or could not spell.
class SettingsFile {
 public:
  SettingsFile()
      : wide_(executableFolder() + L"kestrune_dir.ini"),
        ansi_(toAnsi(wide_)),
        useAnsi_(ansi_.size() < MAX_PATH && toWide(ansi_) == wide_) {}

  std::string read(const char* key, std::string_view fallback) const {
    if (useAnsi_) {
      char value[ValueBufferSize];
      const DWORD length =
          GetPrivateProfileStringA("All", key, std::string(fallback).c_str(), value, ValueBufferSize, ansi_.c_str());
      return std::string(value, length);
    }
    wchar_t value[ValueBufferSize];
    const DWORD length = GetPrivateProfileStringW(L"All", toWide(key).c_str(), toWide(fallback).c_str(), value,
                                                  ValueBufferSize, wide_.c_str());
    return toAnsi(std::wstring_view(value, length));
  }

  // An empty value removes the key, so that its default applies next time.
  void write(const char* key, const std::string& value) const {
    if (useAnsi_) {
      WritePrivateProfileStringA("All", key, value.empty() ? nullptr : value.c_str(), ansi_.c_str());
      return;
    }
    const std::wstring wideValue = toWide(value);
    WritePrivateProfileStringW(L"All", toWide(key).c_str(), value.empty() ? nullptr : wideValue.c_str(), wide_.c_str());
  }

  enum class Existing { None, Plain, ReadOnly, Other };

  Existing existing() const {
    WIN32_FIND_DATAW found;
    const UniqueFindHandle search(FindFirstFileW(wide_.c_str(), &found));
    if (!search) return Existing::None;
    const DWORD attributes = found.dwFileAttributes;
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) return Existing::Other;
    return (attributes & FILE_ATTRIBUTE_READONLY) ? Existing::ReadOnly : Existing::Plain;
  }

  void remove() const { DeleteFileW(wide_.c_str()); }

 private:
  std::wstring wide_;
  std::string ansi_;
  bool useAnsi_;
};

}  // namespace

// Keys are read in the order Left, Top, Width, Height, then the texts, then
// the two flags.
StoredSettings loadSettings() {
  const SettingsFile file;
  StoredSettings settings;
  WindowPlacement& placement = settings.placement;
  placement.left = textToNumber(file.read("Left", "400"));
  placement.top = textToNumber(file.read("Top", "400"));
  placement.width = textToNumber(file.read("Width", "430"));
  placement.height = textToNumber(file.read("Height", "200"));
  StoredInputs& inputs = settings.inputs;
  inputs.searchText = file.read("searchstring", "search string");
  inputs.filePatterns = file.read("filespec", "*.bas *.txt");
  inputs.folder = file.read("parentfolder", toAnsi(executableFolder()));
  inputs.caseSensitive = textToNumber(file.read("CaseSensitive", "0"));
  inputs.subfolders = textToNumber(file.read("SubFolders", "0"));
  return settings;
}

void saveSettings(const std::optional<WindowPlacement>& placement, const StoredInputs& inputs) {
  const SettingsFile file;
  switch (file.existing()) {
    case SettingsFile::Existing::Plain:
      file.remove();
      break;
    case SettingsFile::Existing::ReadOnly:
      // Windows refuses to change it, even for administrators; so does the
      // program, also where the platform would let it (Wine run as root).
      return;
    default:
      break;
  }
  if (placement) {
    file.write("Left", numberToText(placement->left));
    file.write("Top", numberToText(placement->top));
    file.write("Width", numberToText(placement->width));
    file.write("Height", numberToText(placement->height));
  }
  file.write("searchstring", quoteForProfile(inputs.searchText));
  file.write("filespec", quoteForProfile(inputs.filePatterns));
  file.write("parentfolder", quoteForProfile(inputs.folder));
  file.write("SubFolders", numberToText(inputs.subfolders));
  file.write("CaseSensitive", numberToText(inputs.caseSensitive));
}
