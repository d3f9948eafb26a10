#include "settings/settings_file.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <optional>
#include <string>

#include "platform/ansi_text.h"
#include "platform/file_path.h"
#include "platform/unique_handle.h"
#include "settings/number_text.h"
#include "settings/profile_text.h"
#include "settings/settings_place.h"

namespace {

constexpr std::size_t LongestNumberText = 259;  // numbers are read from their first 259 bytes
constexpr std::size_t FirstBufferSize = 260;

// The new file written beside the settings file before it takes its name:
// named after the process, so that copies of the program saving at once
// never write into one file, and no longer than "kestrune_dir.ini", so that
// wherever the settings file's path works, its path does too.
std::wstring freshFilePath(const std::wstring& settings) {
  wchar_t name[16];
  swprintf(name, 16, L"~kd%08lX.tmp", static_cast<unsigned long>(GetCurrentProcessId()));
  return settings.substr(0, settings.rfind(L'\\') + 1) + name;
}

// The most bytes that one character of the ANSI code page takes.
std::size_t longestCharacterBytes() {
  CPINFO info{};
  return GetCPInfo(CP_ACP, &info) ? std::max<std::size_t>(info.MaxCharSize, 1) : 2;
}

// Reads a value through `get(buffer, size)`, which copies at most size - 1
// units and cuts a longer value short, into a buffer that grows until the
// value fits or `most` units are read.
template <class Char, class Get>
std::basic_string<Char> readGrowing(std::size_t most, const Get& get) {
  std::basic_string<Char> value;
  for (std::size_t size = std::min(FirstBufferSize, most + 1);; size = std::min(size * 2, most + 1)) {
    value.resize(size);
    const std::size_t length = get(value.data(), static_cast<DWORD>(size));
    // A value cut short comes back as size - 1 units, or one less where a
    // double-byte character did not fit.
    if (length + 2 < size || size > most) {
      value.resize(std::min(length, size - 1));
      return value;
    }
  }
}

// At most `longest` characters of an 8-bit text, never half of one.
std::string firstCharacters(std::string text, std::size_t longest) {
  if (text.size() <= longest) return text;
  const std::wstring wide = toWide(text);
  if (wide.size() <= longest) return text;
  std::size_t keep = longest;
  if (keep > 0 && IS_HIGH_SURROGATE(wide[keep - 1])) --keep;
  return toAnsi(std::wstring_view(wide).substr(0, keep));
}

// One INI file, section "All", as the private-profile functions read and
// write it: through the 8-bit functions where the path has an 8-bit form
// short enough for them, through the wide ones otherwise.
class ProfileFile {
 public:
  explicit ProfileFile(const std::wstring& path)
      : wide_(fileSystemPath(path)), ansi_(toAnsi(path)), useAnsi_(ansi_.size() < MAX_PATH && toWide(ansi_) == path) {}

  // The path in the form that the wide file functions take.
  const std::wstring& path() const { return wide_; }

  std::int32_t readNumber(const char* key, std::string_view fallback) const {
    return textToNumber(read(key, fallback, LongestNumberText));
  }

  std::string readText(const char* key, std::string_view fallback, std::size_t longest) const {
    const std::size_t most = useAnsi_ ? longest * longestCharacterBytes() : longest;
    return firstCharacters(read(key, fallback, most), longest);
  }

  // An empty value removes the key, so that its default applies next time.
  bool write(const char* key, const std::string& value) const {
    if (useAnsi_) return WritePrivateProfileStringA("All", key, value.empty() ? nullptr : value.c_str(), ansi_.c_str());
    const std::wstring wideValue = toWide(value);
    return WritePrivateProfileStringW(L"All", toWide(key).c_str(), value.empty() ? nullptr : wideValue.c_str(),
                                      wide_.c_str());
  }

 private:
  // At most `most` bytes of the value, or characters through the wide functions.
  std::string read(const char* key, std::string_view fallback, std::size_t most) const {
    if (useAnsi_) {
      const std::string ansiFallback(fallback);
      return readGrowing<char>(most, [&](char* buffer, DWORD size) {
        return GetPrivateProfileStringA("All", key, ansiFallback.c_str(), buffer, size, ansi_.c_str());
      });
    }
    const std::wstring wideKey = toWide(key);
    const std::wstring wideFallback = toWide(fallback);
    return toAnsi(readGrowing<wchar_t>(most, [&](wchar_t* buffer, DWORD size) {
      return GetPrivateProfileStringW(L"All", wideKey.c_str(), wideFallback.c_str(), buffer, size, wide_.c_str());
    }));
  }

  std::wstring wide_;
  std::string ansi_;
  bool useAnsi_;
};

enum class Existing { None, Plain, ReadOnly, Other };

Existing existingAt(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  const UniqueFindHandle search(FindFirstFileW(path.c_str(), &found));
  if (!search) return Existing::None;
  const DWORD attributes = found.dwFileAttributes;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Existing::Other;
  // Windows refuses to change a read-only file, even for administrators; so
  // does the program, hidden or not, also where the platform would let it
  // (Wine run as root).
  if (attributes & FILE_ATTRIBUTE_READONLY) return Existing::ReadOnly;
  if (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) return Existing::Other;
  return Existing::Plain;
}

// This save's keys in their order, one call of the writer each; every write
// is attempted. False when one of them failed.
bool writeKeys(const ProfileFile& file, const std::optional<WindowPlacement>& placement, const StoredInputs& inputs,
               bool removeAbsentPlacement) {
  bool whole = true;
  const auto put = [&](const char* key, const std::string& value) { whole = file.write(key, value) && whole; };
  if (placement) {
    put("Left", numberToText(placement->left));
    put("Top", numberToText(placement->top));
    put("Width", numberToText(placement->width));
    put("Height", numberToText(placement->height));
  } else if (removeAbsentPlacement) {
    for (const char* key : {"Left", "Top", "Width", "Height"}) put(key, std::string());
  }
  put("searchstring", quoteForProfile(firstLineOf(inputs.searchText)));
  put("filespec", quoteForProfile(firstLineOf(inputs.filePatterns)));
  put("parentfolder", quoteForProfile(firstLineOf(inputs.folder)));
  put("SubFolders", numberToText(inputs.subfolders));
  put("CaseSensitive", numberToText(inputs.caseSensitive));
  return whole;
}

// The new file's bytes reach the disk before its name replaces the old
// file's, so that not even a power cut leaves a named but empty file.
bool flushToDisk(const std::wstring& path) {
  const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  return file && FlushFileBuffers(file.get());
}

// Gives the new file the settings file's name in one step. A file that
// another program has open, even for a moment (a virus scanner looking at
// the new file, another copy of the program reading the settings), refuses
// the rename; a few tries over a tenth of a second get past a passing reader.
bool putInPlace(const std::wstring& fresh, const std::wstring& settings) {
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(fresh.c_str(), settings.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD error = GetLastError();
    if (attempt == 10 || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)) return false;
    Sleep(10);
  }
}

// Writes this save's keys, with the same writer, into a new file beside the
// settings file and puts it in the settings file's place in one step. False,
// with no new file left behind, when a step failed.
bool replaceWithNewFile(const ProfileFile& settings, const std::wstring& plainPath,
                        const std::optional<WindowPlacement>& placement, const StoredInputs& inputs) {
  const ProfileFile fresh(freshFilePath(plainPath));
  // One left behind by an earlier process of the same id would lend its keys.
  DeleteFileW(fresh.path().c_str());
  if (GetFileAttributesW(fresh.path().c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  if (writeKeys(fresh, placement, inputs, false) && flushToDisk(fresh.path()) &&
      putInPlace(fresh.path(), settings.path()))
    return true;
  DeleteFileW(fresh.path().c_str());
  return false;
}

}  // namespace

// Keys are read in the order Left, Top, Width, Height, then the texts, then
// the two flags.
StoredSettings loadSettings(std::size_t longestText) {
  const ProfileFile file(settingsPath());
  StoredSettings settings;
  WindowPlacement& placement = settings.placement;
  placement.left = file.readNumber("Left", "400");
  placement.top = file.readNumber("Top", "400");
  placement.width = file.readNumber("Width", "430");
  placement.height = file.readNumber("Height", "200");
  StoredInputs& inputs = settings.inputs;
  inputs.searchText = file.readText("searchstring", "search string", longestText);
  inputs.filePatterns = file.readText("filespec", "*.bas *.txt", longestText);
  inputs.folder = file.readText("parentfolder", toAnsi(executableFolder()), longestText);
  inputs.caseSensitive = file.readNumber("CaseSensitive", "0");
  inputs.subfolders = file.readNumber("SubFolders", "0");
  return settings;
}

void saveSettings(const std::optional<WindowPlacement>& placement, const StoredInputs& inputs) {
  const std::wstring path = settingsPath();
  const ProfileFile file(path);
  const Existing existing = existingAt(file.path());
  if (existing == Existing::ReadOnly) return;
  if (existing == Existing::Other) {
    // Written into as it is; keys that this save does not write keep their
    // values there.
    writeKeys(file, placement, inputs, false);
    return;
  }
  if (replaceWithNewFile(file, path, placement, inputs)) return;
  // The old file cannot be replaced (another program holds it open, say):
  // its keys are written over one by one, and placement keys that this save
  // does not write are removed, so that it ends with this save's keys.
  writeKeys(file, placement, inputs, existing == Existing::Plain);
}
