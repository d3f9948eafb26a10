#pragma once
// The settings file "kestrune_dir.ini" (next to the executable, see
// settings_place.h): the window's placement and the last search's inputs,
// as values.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The main window's outer rectangle in screen pixels.
struct WindowPlacement {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The five search inputs as the file keeps them: the texts exactly as the
// boxes hold them.
struct StoredInputs {
  std::wstring searchText;
  std::wstring filePatterns;
  std::wstring folder;
  std::int32_t caseSensitive = 0;
  std::int32_t subfolders = 0;
};

struct StoredSettings {
  WindowPlacement placement;
  StoredInputs inputs;
};

// Everything the file holds, each missing key as its default (the folder's:
// the executable's, as the system names it). Texts are read whole up to
// `longestText` characters, the most that the text boxes take. The file may
// be 8-bit, in the ANSI code page, or UTF-16, with its byte-order mark or without.
StoredSettings loadSettings(std::size_t longestText);
// The same from the file at `path`.
StoredSettings loadSettings(const std::wstring& path, std::size_t longestText);

// Writes the file anew: the placement when there is one (none while the
// window is minimized or maximized), then the inputs. The new file replaces
// the old one in one step, so that a save cut short leaves the old one whole.
// A read-only file is never changed; a hidden or system one, and a folder at
// the path, get the keys written into them one by one.
// The file is 8-bit, as it always was, unless a text cannot be spelled in the
// ANSI code page: then it is UTF-16 (little-endian, with its byte-order mark).
void saveSettings(const std::optional<WindowPlacement>& placement, const StoredInputs& inputs);
// The same into the file at `path`.
void saveSettings(const std::wstring& path, const std::optional<WindowPlacement>& placement,
                  const StoredInputs& inputs);
