#pragma once
// The main window's controls, as every part of the program and its tests
// reach them with GetDlgItem.
inline constexpr int IDC_SEARCH_TEXT = 501;
inline constexpr int IDC_FILE_PATTERNS = 502;
inline constexpr int IDC_FOLDER = 503;
inline constexpr int IDC_SEARCH_BUTTON = 504;
inline constexpr int IDC_RESULTS = 505;
inline constexpr int IDC_FOLDER_BUTTON = 506;
inline constexpr int IDC_CASE_SENSITIVE = 507;
inline constexpr int IDC_SUBFOLDERS = 508;
