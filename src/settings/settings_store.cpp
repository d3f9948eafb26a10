/*
 * Moves the window's placement and the search inputs between the running program and the "All"
 * section of an ini file, using the private-profile calls. Each load or save builds its own
 * SettingsFile, which settles once whether the 8-bit or the wide calls serve the path. Loading
 * goes from the file into TheSearchRequest and from there to the controls; saving reads
 * TheSearchRequest and never the controls, so the request must be up to date before a save. Both
 * use MainWindow, which must exist by then.
 */
#include "settings/settings_store.h"

#include <windows.h>

#include <string>

#include "engine/ansi_text.h"
#include "engine/file_path.h"
#include "engine/search_request.h"
#include "settings/number_text.h"
#include "settings/profile_text.h"
#include "window/controls.h"
#include "window/main_window.h"

namespace {

constexpr DWORD ValueBufferSize = 260;  // values read back as their first 259 bytes

// The settings file's path, in the 8-bit form the private-profile functions
// take; the wide functions serve a path that the 8-bit form would cut short
// or could not spell.
class SettingsFile {
 public:
  // The 8-bit path needs room for its null within MAX_PATH and must survive the round trip through
  // the code page; a replaced character would name another file.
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
    WritePrivateProfileStringW(L"All", toWide(key).c_str(), value.empty() ? nullptr : wideValue.c_str(),
                               wide_.c_str());
  }

  enum class Existing { None, Plain, ReadOnly, Other };

  Existing existing() const {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(wide_.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return Existing::None;
    FindClose(search);
    const DWORD attributes = found.dwFileAttributes;
    // These bits are tested first, so a file both hidden and read-only is Other, not ReadOnly.
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) return Existing::Other;
    return (attributes & FILE_ATTRIBUTE_READONLY) ? Existing::ReadOnly : Existing::Plain;
  }

  void remove() const { DeleteFileW(wide_.c_str()); }

 private:
  // The order of these three matters: ansi_ is made from wide_, and useAnsi_ from both.
  std::wstring wide_;
  std::string ansi_;
  bool useAnsi_;
};

void load(const SettingsFile& file) {
  constexpr UINT KeepZOrder = SWP_NOZORDER | SWP_NOACTIVATE;
  const int left = textToNumber(file.read("Left", "400"));
  const int top = textToNumber(file.read("Top", "400"));
  SetWindowPos(MainWindow, nullptr, left, top, 0, 0, SWP_NOSIZE | KeepZOrder);
  const int width = textToNumber(file.read("Width", "430"));
  const int height = textToNumber(file.read("Height", "200"));
  SetWindowPos(MainWindow, nullptr, 0, 0, width, height, SWP_NOMOVE | KeepZOrder);

  // The controls are set from the request, not from the file again, so both start out with the
  // same values.
  SearchRequest& request = TheSearchRequest;
  request.searchText = file.read("searchstring", "search string");
  request.filePatterns = file.read("filespec", "*.bas *.txt");
  request.folder = file.read("parentfolder", toAnsi(executableFolder()));
  request.caseSensitive = textToNumber(file.read("CaseSensitive", "0"));
  request.subfolders = textToNumber(file.read("SubFolders", "0"));

  setCheckState(IDC_CASE_SENSITIVE, request.caseSensitive);
  setCheckState(IDC_SUBFOLDERS, request.subfolders);
  setControlText(IDC_SEARCH_TEXT, request.searchText);
  setControlText(IDC_FILE_PATTERNS, request.filePatterns);
  setControlText(IDC_FOLDER, request.folder);
}

// A plain file is deleted first, so a key that this save skips is gone: after a save while
// minimized, the next load falls back to 400, 400 and 430 by 200. With no file there, the first
// write makes one.
void save(const SettingsFile& file) {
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
  // The rectangle of a minimized or maximized window is not the one it returns to when restored,
  // so it is not stored.
  if (!IsIconic(MainWindow) && !IsZoomed(MainWindow)) {
    RECT outer{};
    GetWindowRect(MainWindow, &outer);
    file.write("Left", numberToText(outer.left));
    file.write("Top", numberToText(outer.top));
    // The file keeps sizes, not edges, as load hands them to SetWindowPos: left 400 and right 830
    // give 430.
    file.write("Width", numberToText(outer.right - outer.left));
    file.write("Height", numberToText(outer.bottom - outer.top));
  }
  const SearchRequest& request = TheSearchRequest;
  file.write("searchstring", quoteForProfile(request.searchText));
  file.write("filespec", quoteForProfile(request.filePatterns));
  file.write("parentfolder", quoteForProfile(request.folder));
  file.write("SubFolders", numberToText(request.subfolders));
  file.write("CaseSensitive", numberToText(request.caseSensitive));
}

}  // namespace

// The words are compared exactly, so "Save" does nothing.
void settingsRoutine(std::string_view action) {
  if (action == "get") {
    load(SettingsFile());
  } else if (action == "save") {
    save(SettingsFile());
  }
}
