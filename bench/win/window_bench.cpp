// Times whole searches through the real window: from the click on "&Search"
// until the rows are in (the click is sent, so it returns after the search),
// split into the listing (the same DIR commands run here, alone) and the rest.
//
// window_bench.exe FOLDER PATTERN NEEDLE RUNS
// prints one tab-separated line: rows total_s listing_s scan_s
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "clock.h"
#include "engine/list_file.h"
#include "engine/listing.h"
#include "harness/kestrune_app.h"
#include "harness/temp_folder.h"
#include "platform/ansi_text.h"
#include "platform/system_code_page.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: window_bench FOLDER PATTERN NEEDLE RUNS\n");
    return 2;
  }
  const std::wstring folder = argv[1], patterns = argv[2], needle = argv[3];
  const int runs = std::max(1, _wtoi(argv[4]));
  const TempFolder root;

  SearchInputs inputs;
  inputs.folder = toAnsi(folder);
  inputs.filePatterns = toAnsi(patterns);
  inputs.subfolders = 1;
  const CodePageFacts facts = systemCodePageFacts();
  const SearchRequest request = requestFrom(inputs, facts);
  const std::string listFile = toAnsi(root / L"listing.txt");
  std::vector<double> listing;
  for (int run = 0; run < runs; ++run) {
    const double start = seconds();
    removeStaleListFile(listFile);
    runListingCommands(request, listFile, facts);
    listing.push_back(seconds() - start);
  }

  Kestrune app(root / L"app");
  if (!app.window()) return 1;
  app.setText(IDC_SEARCH_TEXT, needle);
  app.setText(IDC_FILE_PATTERNS, patterns);
  app.setText(IDC_FOLDER, folder);
  app.setChecked(IDC_SUBFOLDERS, true);
  std::vector<double> total;
  for (int run = 0; run < runs; ++run) {
    const double start = seconds();
    app.click(IDC_SEARCH_BUTTON);
    total.push_back(seconds() - start);
  }
  const auto rows = SendMessageW(app.control(IDC_RESULTS), LB_GETCOUNT, 0, 0);
  const double all = median(total), list = median(listing);
  std::printf("%ld\t%.3f\t%.3f\t%.3f\n", static_cast<long>(rows), all, list, all - list);
  return static_cast<int>(app.close());
}
