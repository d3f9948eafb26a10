#pragma once
// The main window's controls, and the operations on them that the search
// engine and the settings store use. Texts are 8-bit, in the ANSI code page.
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int IDC_SEARCH_TEXT = 501;
inline constexpr int IDC_FILE_PATTERNS = 502;
inline constexpr int IDC_FOLDER = 503;
inline constexpr int IDC_SEARCH_BUTTON = 504;
inline constexpr int IDC_RESULTS = 505;
inline constexpr int IDC_FOLDER_BUTTON = 506;
inline constexpr int IDC_CASE_SENSITIVE = 507;
inline constexpr int IDC_SUBFOLDERS = 508;

std::string controlText(int id);
void setControlText(int id, std::string_view text);

// BST_UNCHECKED (0) or BST_CHECKED (1), passed through unchanged.
std::int32_t checkState(int id);
void setCheckState(int id, std::int32_t state);
