// Sets up a small folder of sample files, runs one search in a real Kestrune
// window and holds it open for a screenshot: prints the window's outer
// rectangle, then waits for a line on standard input before closing it.
#include <windows.h>

#include <cstdio>

#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/temp_folder.h"

int wmain() {
  const TempFolder root;
  const std::wstring data = root / L"projects";
  const struct {
    const wchar_t* name;
    const char* text;
  } samples[] = {
      {L"report\\summary.txt", "Quarterly totals are in the appendix."},
      {L"report\\notes.txt", "TODO: check the TOTALS against the ledger."},
      {L"tools\\convert.bas", "PRINT \"Totals:\"; total"},
      {L"tools\\readme.txt", "Nothing to see here."},
      {L"archive\\2025\\old totals.txt", "totals of last year"},
  };
  for (const auto& s : samples) {
    const std::wstring path = data + L"\\" + s.name;
    makeFolder(path.substr(0, path.rfind(L'\\')));
    writeFile(path, s.text);
  }
  Kestrune app(root / L"Kestrune");
  if (!app.window()) return 1;
  SetWindowPos(app.window(), nullptr, 40, 40, 640, 300, SWP_NOZORDER);
  app.search(L"totals", L"*.txt *.bas", data, false, true);
  app.selectRow(1);
  app.settle();
  const RECT r = app.outerRect();
  std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
  std::fflush(stdout);
  char line[16];
  std::fgets(line, sizeof line, stdin);
  return static_cast<int>(app.close());
}
