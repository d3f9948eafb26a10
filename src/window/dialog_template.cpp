#include "window/dialog_template.h"

#include <string_view>

namespace {

void pushDword(std::vector<WORD>& words, DWORD value) {
  words.push_back(LOWORD(value));
  words.push_back(HIWORD(value));
}

void pushText(std::vector<WORD>& words, std::wstring_view text) {
  for (wchar_t c : text) words.push_back(static_cast<WORD>(c));
  words.push_back(0);
}

}  // namespace

std::vector<WORD> mainDialogTemplate() {
  constexpr DWORD Style = WS_OVERLAPPEDWINDOW | DS_SETFONT | DS_NOFAILCREATE | DS_3DLOOK;  // 0x00CF0054
  std::vector<WORD> words;
  words.push_back(1);       // dlgVer
  words.push_back(0xFFFF);  // signature: extended template
  pushDword(words, 0);      // helpID
  pushDword(words, 0);      // exStyle
  pushDword(words, Style);
  words.push_back(0);                              // no items
  for (int i = 0; i < 4; ++i) words.push_back(0);  // x, y, cx, cy: placed in pixels later
  words.push_back(0);                              // no menu
  words.push_back(0);                              // the system dialog class
  words.push_back(0);                              // empty title, set later
  words.push_back(8);                              // point size
  words.push_back(FW_NORMAL);
  words.push_back(0);  // italic = FALSE, charset = 0 (ANSI_CHARSET)
  pushText(words, L"MS Sans Serif");
  return words;
}
