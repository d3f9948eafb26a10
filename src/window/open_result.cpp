#include "window/open_result.h"

#include <windows.h>
#include <shellapi.h>

#include "window/main_window.h"
#include "window/results.h"

void openSelectedResult() {
  const std::string file = selectedResultText();
  // The shell reports its own failures, if any; the program shows nothing.
  ShellExecuteA(MainWindow, "Open", file.empty() ? nullptr : file.c_str(), "", "", SW_SHOWNORMAL);
}
