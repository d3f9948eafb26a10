/*
 * Asks the list box for the selected index, then that row's length, then its text; a failure at
 * any step gives empty text.
 */
#include "window/result_row.h"

#include <windows.h>

#include "window/control_ids.h"
#include "window/main_window.h"

std::wstring selectedRowText() {
  const HWND list = GetDlgItem(MainWindow, IDC_RESULTS);
  const LRESULT row = SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (row == LB_ERR) return {};
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
  if (length == LB_ERR) return {};
  // One element more than the length, for the null that LB_GETTEXT writes after the text.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied =
      SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == LB_ERR ? 0 : static_cast<std::size_t>(copied));
  return text;
}
