/*
 * Reads the result list's rows into a vector and joins such a vector into one text. A row the list
 * cannot give is left out, so the vector may be shorter than the list.
 */
#include "window/result_texts.h"

#include <windows.h>

#include "window/control_ids.h"
#include "window/main_window.h"

std::vector<std::wstring> allResultTexts() {
  const HWND list = GetDlgItem(MainWindow, IDC_RESULTS);
  // On failure this is LB_ERR, which is -1, so the loop does not run.
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  std::vector<std::wstring> rows;
  for (LRESULT row = 0; row < count; ++row) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    if (length == LB_ERR) continue;
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied =
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    if (copied == LB_ERR) continue;
    // Drops the terminating null that the buffer had room for.
    text.resize(static_cast<std::size_t>(copied));
    rows.push_back(std::move(text));
  }
  return rows;
}

std::wstring linesOf(const std::vector<std::wstring>& rows) {
  std::wstring text;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    // The break goes before each row but the first: "a" and "b" give "a\r\nb", and no rows give
    // empty text.
    if (row > 0) text += L"\r\n";
    text += rows[row];
  }
  return text;
}
