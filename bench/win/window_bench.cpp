// Times whole searches through the real window as a user who starts the
// program from the desktop sees them. kestrune.exe is started with
// DETACHED_PROCESS: like a start from the desktop, a shortcut or
// `wine kestrune.exe` from a shell, it has no console, and its listing
// commands get none from it. (This benchmark is a console program; a
// kestrune.exe it started plainly would inherit its console, which no user's
// start gives it.)
//
// The click on "&Search" until the rows are in (the click is sent, so it
// returns after the search) is timed beside, in the same run:
//  - the listing as the program runs it, in a process that has no console
//    (this benchmark once more, started detached);
//  - the same commands run from this console process as console programs
//    sharing its console: the reference for the listing;
//  - the same commands started that way from the process without a console,
//    as the program started them before it ran them detached;
//  - the read floor over the listed candidates (the scan's opens and reads,
//    no test).
//
// window_bench.exe FOLDER PATTERN NEEDLE RUNS
// prints one tab-separated line of medians in seconds, and three ratios:
//   rows click listing console_listing before_listing floor
//   click/(console_listing+floor) click/(listing+floor) listing/console_listing
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "clock.h"
#include "engine/list_file.h"
#include "engine/listing.h"
#include "engine/listing_rules.h"
#include "harness/console_start.h"
#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/temp_folder.h"
#include "platform/ansi_text.h"
#include "platform/system_code_page.h"
#include "read_floor.h"

namespace {

SearchRequest listingRequest(const std::wstring& folder, const std::wstring& patterns) {
  SearchInputs inputs;
  inputs.folder = toAnsi(folder);
  inputs.filePatterns = toAnsi(patterns);
  inputs.subfolders = 1;
  return requestFrom(inputs, systemCodePageFacts());
}

// Median seconds of `runs` listings into a fresh list file.
template <typename List>
double timeListing(const std::wstring& listFile, int runs, List list) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const double start = seconds();
    removeStaleListFile(listFile);
    list();
    times.push_back(seconds() - start);
  }
  return median(times);
}

void listWithConsole(const SearchRequest& request, const std::wstring& listFile) {
  for (const ListingCommand& command : listingCommands(request, listFile, systemCodePageFacts()))
    runWithConsoleAndWait(command.commandLine);
}

// In the detached copy: the program's listing and the earlier start, timed
// where there is no console; "listing before" goes into the result file.
int listWithoutConsole(const std::wstring& folder, const std::wstring& patterns, int runs,
                       const std::wstring& resultFile) {
  const SearchRequest request = listingRequest(folder, patterns);
  const std::wstring listFile = resultFile + L".list";
  const double program = timeListing(
      listFile, runs, [&] { runListingCommands(listingCommands(request, listFile, systemCodePageFacts())); });
  const double before = timeListing(listFile, runs, [&] { listWithConsole(request, listFile); });
  DeleteFileW((resultFile + L".list").c_str());
  writeFile(resultFile, std::to_string(program) + " " + std::to_string(before));
  return 0;
}

// Runs this benchmark again, with no console, to time the listings there.
bool timeWithoutConsole(const std::wstring& folder, const std::wstring& patterns, int runs,
                        const std::wstring& resultFile, double& program, double& before) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --without-console \"" + folder + L"\" \"" + patterns +
                             L"\" " + std::to_wstring(runs) + L" \"" + resultFile + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &startup,
                      &process))
    return false;
  constexpr DWORD HalfAnHour = 30 * 60 * 1000;
  const bool ended = WaitForSingleObject(process.hProcess, HalfAnHour) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  const auto result = readFile(resultFile);
  return ended && result && std::sscanf(result->c_str(), "%lf %lf", &program, &before) == 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 6 && std::wstring(argv[1]) == L"--without-console")
    return listWithoutConsole(argv[2], argv[3], std::max(1, _wtoi(argv[4])), argv[5]);
  if (argc < 5) {
    std::fprintf(stderr, "usage: window_bench FOLDER PATTERN NEEDLE RUNS\n");
    return 2;
  }
  const std::wstring folder = argv[1], patterns = argv[2], needle = argv[3];
  const int runs = std::max(1, _wtoi(argv[4]));
  const TempFolder root;
  const SearchRequest request = listingRequest(folder, patterns);

  const std::wstring listFile = root / L"listing.txt";
  const double console = timeListing(listFile, runs, [&] { listWithConsole(request, listFile); });
  double listing = 0, before = 0;
  if (!timeWithoutConsole(folder, patterns, runs, root / L"without-console.txt", listing, before)) {
    std::fprintf(stderr, "the listing without a console could not be timed\n");
    return 1;
  }

  const std::vector<std::wstring> paths = candidates(request, listFile);
  std::vector<double> floors;
  for (int run = 0; run < runs; ++run) {
    const double start = seconds();
    readFloor(paths);
    floors.push_back(seconds() - start);
  }
  const double floor = median(floors);

  Kestrune app(root / L"app", L"", StartConsole::None);
  if (!app.window()) return 1;
  app.setText(IDC_SEARCH_TEXT, needle);
  app.setText(IDC_FILE_PATTERNS, patterns);
  app.setText(IDC_FOLDER, folder);
  app.setChecked(IDC_SUBFOLDERS, true);
  std::vector<double> clicks;
  for (int run = 0; run < runs; ++run) {
    const double start = seconds();
    app.click(IDC_SEARCH_BUTTON);
    clicks.push_back(seconds() - start);
  }
  const auto rows = SendMessageW(app.control(IDC_RESULTS), LB_GETCOUNT, 0, 0);
  const double click = median(clicks);
  std::printf("%ld\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.2f\t%.2f\t%.2f\n", static_cast<long>(rows), click, listing, console,
              before, floor, click / (console + floor), click / (listing + floor), listing / console);
  return static_cast<int>(app.close());
}
