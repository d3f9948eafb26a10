#include "settings/settings_file.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ansi_text.h"
#include "platform/file_path.h"
#include "platform/unique_handle.h"
#include "platform/utf16.h"
#include "settings/number_text.h"
#include "settings/profile_text.h"
#include "settings/settings_place.h"
#include "settings/utf16_file.h"

namespace {

constexpr std::size_t LongestNumberText = 259;  // numbers are read from their first 259 characters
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

// Reads a value through `get(buffer, size)`, which copies at most size - 1
// units and cuts a longer value short, into a buffer that grows until the
// value fits or `most` units are read.
template <class Get>
std::wstring readGrowing(std::size_t most, const Get& get) {
  std::wstring value;
  for (std::size_t size = std::min(FirstBufferSize, most + 1);; size = std::min(size * 2, most + 1)) {
    value.resize(size);
    const std::size_t length = get(value.data(), static_cast<DWORD>(size));
    // A value cut short comes back as size - 1 units.
    if (length + 2 < size || size > most) {
      value.resize(std::min(length, size - 1));
      return value;
    }
  }
}

// The form a file's text takes: 8-bit in the ANSI code page, or UTF-16.
enum class TextForm { Ansi, Utf16 };

// The path through which the private-profile functions reach a file whose
// path the file functions take as `fileSystemForm`. Wine's take no path of
// MAX_PATH characters and more: they then open a name made of whatever their
// buffer held before, which may leave stray files in the current folder. A
// longer path goes through its folder's short (8.3) form where that is short
// enough; else in extended-length form, which Windows takes.
std::wstring profilePath(const std::wstring& fileSystemForm) {
  if (fileSystemForm.size() < MAX_PATH) return fileSystemForm;
  const std::size_t slash = fileSystemForm.rfind(L'\\');
  const std::optional<std::wstring> shortFolder = shortPathOf(fileSystemForm.substr(0, slash));
  if (!shortFolder) return fileSystemForm;
  const std::wstring shortPath = *shortFolder + fileSystemForm.substr(slash);
  return shortPath.size() < MAX_PATH ? shortPath : fileSystemForm;
}

// One INI file, section "All", as the private-profile functions read and
// write it. It is read through the wide functions, which read an 8-bit file
// through the ANSI code page and a UTF-16 one as it is. An 8-bit save writes
// through the 8-bit functions where the path has an 8-bit form short enough
// for them, through the wide ones otherwise; a UTF-16 save through the wide
// ones, which write UTF-16 into a file that begins with its byte-order mark.
class ProfileFile {
 public:
  explicit ProfileFile(const std::wstring& path)
      : wide_(fileSystemPath(path)),
        profile_(profilePath(wide_)),
        ansi_(toAnsi(path)),
        useAnsi_(ansi_.size() < MAX_PATH && toWide(ansi_) == path) {}

  // The path in the form that the wide file functions take.
  const std::wstring& path() const { return wide_; }

  std::int32_t readNumber(const char* key, std::wstring_view fallback) const {
    return textToNumber(toAnsi(read(key, fallback, LongestNumberText)));
  }

  // At most `longest` characters, never half of a surrogate pair.
  std::wstring readText(const char* key, std::wstring_view fallback, std::size_t longest) const {
    std::wstring text = read(key, fallback, longest + 1);
    if (text.size() > longest) {
      text.resize(longest);
      if (!text.empty() && IS_HIGH_SURROGATE(text.back())) text.pop_back();
    }
    return text;
  }

  // An empty value removes the key, so that its default applies next time.
  bool write(const char* key, const std::wstring& value, TextForm form) const {
    if (form == TextForm::Ansi && useAnsi_) {
      const std::string ansiValue = toAnsi(value);
      return WritePrivateProfileStringA("All", key, value.empty() ? nullptr : ansiValue.c_str(), ansi_.c_str());
    }
    return WritePrivateProfileStringW(L"All", toWide(key).c_str(), value.empty() ? nullptr : value.c_str(),
                                      profile_.c_str());
  }

 private:
  // At most `most` characters of the value.
  std::wstring read(const char* key, std::wstring_view fallback, std::size_t most) const {
    const std::wstring wideKey = toWide(key);
    const std::wstring wideFallback(fallback);
    return readGrowing(most, [&](wchar_t* buffer, DWORD size) {
      return GetPrivateProfileStringW(L"All", wideKey.c_str(), wideFallback.c_str(), buffer, size, profile_.c_str());
    });
  }

  std::wstring wide_;
  std::wstring profile_;
  std::string ansi_;
  bool useAnsi_;
};

// The three texts as this save writes them, and the form they need.
struct WrittenTexts {
  std::wstring searchText;
  std::wstring filePatterns;
  std::wstring folder;
  TextForm form = TextForm::Ansi;
};

// A text's first line, quoted where a reader would change it.
std::wstring writtenText(const std::wstring& text) { return toSystemWide(quoteForProfile(firstLineOf(toUtf16(text)))); }

// UTF-16 only where the code page cannot spell a text exactly: a stand-in
// (or a best-fit look-alike, Ł for L) would name another folder.
WrittenTexts writtenTexts(const StoredInputs& inputs) {
  WrittenTexts texts{writtenText(inputs.searchText), writtenText(inputs.filePatterns), writtenText(inputs.folder)};
  for (const std::wstring* text : {&texts.searchText, &texts.filePatterns, &texts.folder})
    if (!toAnsiExactly(*text)) texts.form = TextForm::Utf16;
  return texts;
}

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
// is attempted. False when one of them failed. A UTF-16 save first makes the
// file a UTF-16 one; so does any save into a UTF-16 file without its mark,
// which the writers would take for 8-bit text.
bool writeKeys(const ProfileFile& file, const std::optional<WindowPlacement>& placement, const StoredInputs& inputs,
               const WrittenTexts& texts, bool removeAbsentPlacement) {
  const bool utf16 = texts.form == TextForm::Utf16 || isUtf16FileWithoutMark(file.path());
  if (utf16 && !holdAsUtf16(file.path())) return false;
  bool whole = true;
  const auto put = [&](const char* key, const std::wstring& value) {
    whole = file.write(key, value, texts.form) && whole;
  };
  const auto putNumber = [&](const char* key, std::int32_t number) { put(key, toWide(numberToText(number))); };
  if (placement) {
    putNumber("Left", placement->left);
    putNumber("Top", placement->top);
    putNumber("Width", placement->width);
    putNumber("Height", placement->height);
  } else if (removeAbsentPlacement) {
    for (const char* key : {"Left", "Top", "Width", "Height"}) put(key, std::wstring());
  }
  put("searchstring", texts.searchText);
  put("filespec", texts.filePatterns);
  put("parentfolder", texts.folder);
  putNumber("SubFolders", inputs.subfolders);
  putNumber("CaseSensitive", inputs.caseSensitive);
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
                        const std::optional<WindowPlacement>& placement, const StoredInputs& inputs,
                        const WrittenTexts& texts) {
  const ProfileFile fresh(freshFilePath(plainPath));
  // One left behind by an earlier process of the same id would lend its keys.
  DeleteFileW(fresh.path().c_str());
  if (GetFileAttributesW(fresh.path().c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  if (writeKeys(fresh, placement, inputs, texts, false) && flushToDisk(fresh.path()) &&
      putInPlace(fresh.path(), settings.path()))
    return true;
  DeleteFileW(fresh.path().c_str());
  return false;
}

}  // namespace

// Keys are read in the order Left, Top, Width, Height, then the texts, then
// the two flags.
StoredSettings loadSettings(const std::wstring& path, std::size_t longestText) {
  // The readers take a file without a mark for 8-bit text, and a UTF-16 one
  // would then give every default.
  std::optional<MarkedUtf16Copy> markedCopy;
  if (isUtf16FileWithoutMark(fileSystemPath(path))) markedCopy.emplace(fileSystemPath(path));
  const ProfileFile file(markedCopy && !markedCopy->path().empty() ? markedCopy->path() : path);
  StoredSettings settings;
  WindowPlacement& placement = settings.placement;
  placement.left = file.readNumber("Left", L"400");
  placement.top = file.readNumber("Top", L"400");
  placement.width = file.readNumber("Width", L"430");
  placement.height = file.readNumber("Height", L"200");
  StoredInputs& inputs = settings.inputs;
  inputs.searchText = file.readText("searchstring", L"search string", longestText);
  inputs.filePatterns = file.readText("filespec", L"*.bas *.txt", longestText);
  inputs.folder = file.readText("parentfolder", executableFolder(), longestText);
  inputs.caseSensitive = file.readNumber("CaseSensitive", L"0");
  inputs.subfolders = file.readNumber("SubFolders", L"0");
  return settings;
}

StoredSettings loadSettings(std::size_t longestText) { return loadSettings(settingsPath(), longestText); }

// A UTF-16 file that no longer needs to be is written anew in 8 bits; one
// that is written into key by key keeps its form, with its mark.
void saveSettings(const std::wstring& path, const std::optional<WindowPlacement>& placement,
                  const StoredInputs& inputs) {
  const ProfileFile file(path);
  const WrittenTexts texts = writtenTexts(inputs);
  const Existing existing = existingAt(file.path());
  if (existing == Existing::ReadOnly) return;
  if (existing == Existing::Other) {
    // Written into as it is; keys that this save does not write keep their
    // values there.
    writeKeys(file, placement, inputs, texts, false);
    return;
  }
  if (replaceWithNewFile(file, path, placement, inputs, texts)) return;
  // The old file cannot be replaced (another program holds it open, say):
  // its keys are written over one by one, and placement keys that this save
  // does not write are removed, so that it ends with this save's keys.
  writeKeys(file, placement, inputs, texts, existing == Existing::Plain);
}

void saveSettings(const std::optional<WindowPlacement>& placement, const StoredInputs& inputs) {
  saveSettings(settingsPath(), placement, inputs);
}
