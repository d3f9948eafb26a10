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
//    no test), in the process without a console and in this one;
//  - in the process without a console, the program's own loop that lists and
//    scans, with a text taken from the first listed file: the time until that
//    file's row comes, and the whole search's time.
//
// window_bench.exe FOLDER PATTERN NEEDLE RUNS [EXE]
// window_bench.exe --one-click FOLDER PATTERN NEEDLE [EXE]
// (EXE: another build of kestrune.exe to time in place of this build's;
// --one-click times one click alone and prints: rows click)
// prints one tab-separated line of medians in seconds, and ratios:
//   rows click listing console_listing before_listing floor console_floor
//   click/(console_listing+console_floor) click/(listing+floor) click/max(listing,floor)
//   listing/console_listing first_row whole first_row/whole
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "clock.h"
#include "engine/listing/list_file.h"
#include "engine/listing/listing.h"
#include "engine/listing/listing_rules.h"
#include "engine/scan/candidate_check.h"
#include "engine/scan/scan.h"
#include "engine/scan/search.h"
#include "harness/console_start.h"
#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/temp_folder.h"
#include "platform/ansi_text.h"
#include "platform/system_code_page.h"
#include "platform/utf16.h"
#include "read_floor.h"

namespace {

SearchRequest listingRequest(const std::wstring& folder, const std::wstring& patterns,
                             const std::string& searchText = {}) {
  SearchInputs inputs;
  inputs.folder = toUtf16(folder);
  inputs.filePatterns = toUtf16(patterns);
  inputs.searchText = toUtf16(toWide(searchText));
  inputs.subfolders = 1;
  return capturedRequest(inputs);
}

// When the search's first row came, and when the search ended.
class FirstRowClock final : public ResultSink {
 public:
  FirstRowClock() : start_(seconds()) {}
  void clearResults() override {}
  void addResult(const std::wstring&) override {
    if (firstRow_ < 0) firstRow_ = seconds() - start_;
  }
  double firstRow() const { return firstRow_; }
  double sinceStart() const { return seconds() - start_; }

 private:
  double start_;
  double firstRow_ = -1;
};

// A text that the first listed file holds: the printable start of its first
// line, at most 12 bytes.
std::string textOfFirstCandidate(const std::vector<std::wstring>& paths) {
  if (paths.empty()) return {};
  const UniqueHandle file = openCandidate(paths.front());
  char start[12];
  DWORD read = 0;
  if (!file || !ReadFile(file.get(), start, sizeof start, &read, nullptr)) return {};
  std::string text;
  for (DWORD i = 0; i < read && start[i] >= ' ' && start[i] <= '~'; ++i) text += start[i];
  return text;
}

struct FirstRowTimes {
  double firstRow = 0, whole = 0;
};

// Median times of the program's list-and-scan loop for a text that the first
// listed file holds, each run into a fresh list file.
FirstRowTimes timeFirstRow(const std::wstring& folder, const std::wstring& patterns, const std::wstring& listFile,
                           int runs) {
  const CodePageFacts facts = systemCodePageFacts();
  const std::string text = textOfFirstCandidate(candidates(listingRequest(folder, patterns), listFile));
  const SearchRequest request = listingRequest(folder, patterns, text);
  const SearchNeedle needle = makeNeedle(request);
  std::vector<double> firstRows, wholes;
  for (int run = 0; run < runs; ++run) {
    FirstRowClock clock;
    const std::uint64_t freshLinesFrom = removeStaleListFile(listFile);
    // The program makes the file before its loop opens it, as here.
    UniqueHandle(CreateFileW(listFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    listAndScan(request, needle, listFile, freshLinesFrom, listingCommands(request, listFile), facts, clock);
    wholes.push_back(clock.sinceStart());
    firstRows.push_back(clock.firstRow());
  }
  return {median(firstRows), median(wholes)};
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

// Median seconds of `runs` read floors over `paths`.
double timeFloor(const std::vector<std::wstring>& paths, int runs) {
  std::vector<double> floors;
  for (int run = 0; run < runs; ++run) {
    const double start = seconds();
    readFloor(paths);
    floors.push_back(seconds() - start);
  }
  return median(floors);
}

void listWithConsole(const SearchRequest& request, const std::wstring& listFile) {
  for (const ListingCommand& command : listingCommands(request, listFile)) runWithConsoleAndWait(command.commandLine);
}

// The times taken in the detached copy, where there is no console.
struct WithoutConsole {
  double listing = 0, before = 0, floor = 0;
  FirstRowTimes first;
};

// In the detached copy: the program's listing, the earlier start, the read
// floor and the first row, timed where there is no console; they go into the
// result file.
int listWithoutConsole(const std::wstring& folder, const std::wstring& patterns, int runs,
                       const std::wstring& resultFile) {
  const SearchRequest request = listingRequest(folder, patterns);
  const std::wstring listFile = resultFile + L".list";
  const double program = timeListing(listFile, runs, [&] { runListingCommands(listingCommands(request, listFile)); });
  const double before = timeListing(listFile, runs, [&] { listWithConsole(request, listFile); });
  const double floor = timeFloor(candidates(request, listFile), runs);
  const FirstRowTimes first = timeFirstRow(folder, patterns, listFile, runs);
  DeleteFileW(listFile.c_str());
  writeFile(resultFile, std::to_string(program) + " " + std::to_string(before) + " " + std::to_string(floor) + " " +
                            std::to_string(first.firstRow) + " " + std::to_string(first.whole));
  return 0;
}

// Runs this benchmark again, with no console, to time the listings there.
bool timeWithoutConsole(const std::wstring& folder, const std::wstring& patterns, int runs,
                        const std::wstring& resultFile, WithoutConsole& times) {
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
  return ended && result &&
         std::sscanf(result->c_str(), "%lf %lf %lf %lf %lf", &times.listing, &times.before, &times.floor,
                     &times.first.firstRow, &times.first.whole) == 5;
}

// The clicks on "&Search" in kestrune.exe started without a console, set to
// search `folder` with SubFolders: this build's, or `exe` copied into the
// program's folder. Seconds of each click, the last search's rows, and the
// program's exit code.
struct Clicks {
  std::vector<double> seconds;
  long rows = -1;
  DWORD exitCode = 0;
};

bool timeClicks(const TempFolder& root, const std::wstring& folder, const std::wstring& patterns,
                const std::wstring& needle, int runs, const wchar_t* exe, Clicks& clicks) {
  if (exe) {
    makeFolder(root / L"app");
    if (!CopyFileW(exe, (root / L"app\\kestrune.exe").c_str(), TRUE)) return false;
  }
  Kestrune app(root / L"app", L"", StartConsole::None);
  if (!app.window()) return false;
  app.setText(IDC_SEARCH_TEXT, needle);
  app.setText(IDC_FILE_PATTERNS, patterns);
  app.setText(IDC_FOLDER, folder);
  app.setChecked(IDC_SUBFOLDERS, true);
  for (int run = 0; run < runs; ++run) {
    const double start = seconds();
    app.click(IDC_SEARCH_BUTTON);
    clicks.seconds.push_back(seconds() - start);
  }
  clicks.rows = static_cast<long>(SendMessageW(app.control(IDC_RESULTS), LB_GETCOUNT, 0, 0));
  clicks.exitCode = app.close();
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 6 && std::wstring(argv[1]) == L"--without-console")
    return listWithoutConsole(argv[2], argv[3], std::max(1, _wtoi(argv[4])), argv[5]);
  if (argc >= 5 && std::wstring(argv[1]) == L"--one-click") {
    // One search alone, nothing read before it: with the page cache dropped
    // just before, a search as the first one after a start of the machine.
    const TempFolder root;
    Clicks clicks;
    if (!timeClicks(root, argv[2], argv[3], argv[4], 1, argc > 5 ? argv[5] : nullptr, clicks)) return 1;
    std::printf("%ld\t%.3f\n", clicks.rows, clicks.seconds.front());
    return static_cast<int>(clicks.exitCode);
  }
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: window_bench FOLDER PATTERN NEEDLE RUNS [EXE]\n"
                 "       window_bench --one-click FOLDER PATTERN NEEDLE [EXE]\n");
    return 2;
  }
  const std::wstring folder = argv[1], patterns = argv[2], needle = argv[3];
  const int runs = std::max(1, _wtoi(argv[4]));
  const TempFolder root;
  const SearchRequest request = listingRequest(folder, patterns);

  const std::wstring listFile = root / L"listing.txt";
  const double console = timeListing(listFile, runs, [&] { listWithConsole(request, listFile); });
  WithoutConsole detached;
  if (!timeWithoutConsole(folder, patterns, runs, root / L"without-console.txt", detached)) {
    std::fprintf(stderr, "the listing without a console could not be timed\n");
    return 1;
  }

  const double consoleFloor = timeFloor(candidates(request, listFile), runs);

  Clicks clicks;
  if (!timeClicks(root, folder, patterns, needle, runs, argc > 5 ? argv[5] : nullptr, clicks)) return 1;
  const double click = median(clicks.seconds);
  const double listing = detached.listing, floor = detached.floor;
  const FirstRowTimes& first = detached.first;
  std::printf("%ld\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.2f\t%.2f\t%.2f\t%.2f\t%.3f\t%.3f\t%.3f\n", clicks.rows, click,
              listing, console, detached.before, floor, consoleFloor, click / (console + consoleFloor),
              click / (listing + floor), click / std::max(listing, floor), listing / console, first.firstRow,
              first.whole, first.firstRow / first.whole);
  return static_cast<int>(clicks.exitCode);
}
