// Runs one search of the folder named on its command line in a real Kestrune
// window and holds it open for a screenshot: prints the window's outer
// rectangle, then waits for a line on standard input before closing it.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "harness/kestrune_app.h"
#include "harness/temp_folder.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: demo_search FOLDER\n");
    return 2;
  }
  const std::wstring folder = argv[1];
  // The program and its two files live apart from the searched folder.
  const TempFolder root;
  Kestrune app(root / L"Kestrune");
  if (!app.window()) return 1;
  SetWindowPos(app.window(), nullptr, 40, 40, 560, 260, SWP_NOZORDER);
  app.search(L"totals", L"*.txt *.bas", folder, false, true);
  app.selectRow(1);
  app.settle();
  const RECT r = app.outerRect();
  std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
  std::fflush(stdout);
  char line[16];
  std::fgets(line, sizeof line, stdin);
  return static_cast<int>(app.close());
}
