#pragma once
// What the tests hand a search for its rows, and list files written the way
// the interpreter writes them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scan/result_sink.h"
#include "platform/ansi_text.h"

struct RowCollector final : ResultSink {
  void clearResults() override { rows.clear(); }
  void addResult(const std::wstring& path) override { rows.push_back(path); }
  // The rows in the ANSI code page, for tests of names it spells.
  std::vector<std::string> ansiRows() const {
    std::vector<std::string> ansi;
    for (const std::wstring& row : rows) ansi.push_back(toAnsi(row));
    return ansi;
  }

  std::vector<std::wstring> rows;
};

// UTF-16 text as bytes, little-endian and without a byte-order mark.
inline std::string utf16Bytes(std::wstring_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (const wchar_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>((unit >> 8) & 0xFF);
  }
  return bytes;
}

// A list file's bytes from text in the ANSI code page.
inline std::string listFileBytes(std::string_view ansi) { return utf16Bytes(toWide(ansi)); }
