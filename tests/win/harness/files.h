#pragma once
// Small file helpers for the tests; contents are raw bytes.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ansi_text.h"  // toWide and toAnsi, through the ANSI code page

void writeFile(const std::wstring& path, const std::string& bytes);
std::optional<std::string> readFile(const std::wstring& path);
bool fileExists(const std::wstring& path);
// A list file's text, which the interpreter writes in UTF-16, in the ANSI
// code page; nothing when the file cannot be read.
std::optional<std::string> readListFile(const std::wstring& path);
void makeFolder(const std::wstring& path);  // with its parents
// Writes `bytes` to `name` under `folder`, making the folders between;
// returns the file's path.
std::wstring putFile(const std::wstring& folder, const std::wstring& name, const std::string& bytes);

// Folders under `base` with names of the given lengths, each in the one
// before, made through the extended-length form; the deepest one's path.
std::wstring makeNestedFolders(const std::wstring& base, const std::vector<std::size_t>& nameLengths);
// The short (8.3) form of an existing path, without an extended-length
// prefix; empty where there is none.
std::wstring shortFormOf(const std::wstring& path);

// The file's volume and index, the same by whichever path names it; nothing
// when it cannot be opened.
std::optional<std::pair<unsigned long, unsigned long long>> identityOf(const std::wstring& path);

std::wstring fromUtf8(const std::string& utf8);
// A text's bytes in UTF-8, and in UTF-16 of either byte order, without a
// byte-order mark.
std::string utf8Bytes(const std::wstring& text);
std::string littleEndianBytes(const std::wstring& text);
std::string bigEndianBytes(const std::wstring& text);

// The lines of a text file, each without its CR LF or LF; a last line
// without either is a line too.
std::vector<std::string> textLines(const std::string& bytes);
// The same, with the empty ones left out.
std::vector<std::string> nonEmptyLines(const std::string& bytes);

// The folder of the running test program, with a trailing backslash.
std::wstring programFolder();
