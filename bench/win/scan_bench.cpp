// Times the program's own scan over a list file made by the real listing
// command, beside the read floor (the same opens and reads with no test) and
// the straightforward form of the rule (a whole-file buffer per file, a
// lower-cased copy made with CharLowerBuffA, std::search).
//
// scan_bench.exe FOLDER PATTERN NEEDLE CASE(0|1) MODE(scan|floor|plain|stop) RUNS [WORKERS]
// prints one tab-separated line: mode files bytes matches listing_s median_s MB/s files/s peak_MiB
// WORKERS: the scan's worker threads (default: the program's rule), or the
// floor's reading threads (default: one). A NEEDLE of @PATH is the text of
// that file, in UTF-8 (for texts beyond ASCII and texts too long for a
// command line). The "stop" mode scans until 30 ms have passed, then answers
// "stop" and times the scan's return from that answer on: its median_s is
// that time.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "clock.h"
#include "engine/listing/list_file.h"
#include "engine/listing/listing.h"
#include "engine/scan/candidate_check.h"
#include "engine/scan/scan.h"
#include "engine/scan/search.h"
#include "platform/ansi_text.h"
#include "platform/file_path.h"
#include "platform/system_code_page.h"
#include "platform/utf16.h"
#include "read_floor.h"

namespace {

// Counts rows instead of showing them, so scan mode does no window work.
struct MatchCounter final : ResultSink {
  void clearResults() override { matches = 0; }
  void addResult(const std::wstring&) override { ++matches; }
  std::size_t matches = 0;
};

// Says "stop" from `after` seconds on and notes when it first did.
struct StopAfter final : ResultSink {
  explicit StopAfter(double after) : at(seconds() + after) {}
  void clearResults() override {}
  void addResult(const std::wstring&) override {}
  bool stopRequested() override {
    if (seconds() < at) return false;
    if (answered == 0) answered = seconds();
    return true;
  }
  double at;
  double answered = 0;
};

std::u16string textOf(const wchar_t* argument) {
  if (argument[0] != L'@') return toUtf16(argument);
  const UniqueHandle file(CreateFileW(argument + 1, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  std::string utf8(1 << 20, '\0');
  DWORD read = 0;
  if (!file || !ReadFile(file.get(), utf8.data(), static_cast<DWORD>(utf8.size()), &read, nullptr)) return {};
  while (read > 0 && (utf8[read - 1] == '\n' || utf8[read - 1] == '\r')) --read;
  std::wstring wide(read, L'\0');
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(read), wide.data(), static_cast<int>(read))));
  return toUtf16(wide);
}

// Returns the peak working set, which never falls while the process runs, so the difference of two
// calls is how far the peak rose between them.
std::size_t privateBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PeakWorkingSetSize;
}

// Only the content is lowered here, so the needle must already be in lower case when caseSensitive
// is false.
std::size_t plainRule(const std::vector<std::wstring>& paths, const std::string& needle, bool caseSensitive) {
  std::size_t matches = 0;
  for (const std::wstring& path : paths) {
    const UniqueHandle file = openCandidate(path);
    LARGE_INTEGER size;
    // Empty files and those above 2,147,483,647 bytes are skipped, which keeps the size within the
    // DWORD that ReadFile takes.
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 || size.QuadPart > 0x7FFFFFFF) continue;
    std::string content(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    ReadFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &read, nullptr);
    // A short read would otherwise leave the string's zero fill at the end to be searched too.
    content.resize(read);
    if (!caseSensitive) {
      std::string lowered = content;
      CharLowerBuffA(lowered.data(), static_cast<DWORD>(lowered.size()));
      content.swap(lowered);
    }
    if (std::search(content.begin(), content.end(), needle.begin(), needle.end()) != content.end()) ++matches;
  }
  return matches;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: scan_bench FOLDER PATTERN NEEDLE CASE MODE RUNS\n");
    return 2;
  }
  SearchInputs inputs;
  inputs.folder = toUtf16(argv[1]);
  inputs.filePatterns = toUtf16(argv[2]);
  inputs.searchText = textOf(argv[3]);
  inputs.caseSensitive = _wtoi(argv[4]);
  inputs.subfolders = 1;
  const CodePageFacts facts = systemCodePageFacts();
  const SearchRequest request = capturedRequest(inputs);
  const std::wstring mode = argv[5];
  const int runs = std::max(1, _wtoi(argv[6]));
  const unsigned workers = argc > 7 ? static_cast<unsigned>(_wtoi(argv[7])) : candidateWorkers();

  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring listFile =
      std::wstring(temp) + L"kestrune_bench_" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  const double listingStart = seconds();
  removeStaleListFile(listFile);
  runListingCommands(listingCommands(request, listFile));
  const double listing = seconds() - listingStart;

  const std::vector<std::wstring> paths = candidates(request, listFile);
  unsigned long long bytes = 0;
  for (const std::wstring& path : paths) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExW(exactFileSystemPath(path).c_str(), GetFileExInfoStandard, &data))
      bytes += (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  }
  const SearchNeedle needle = makeNeedle(request);
  const std::size_t idle = privateBytes();

  std::vector<double> times;
  std::size_t matches = 0;
  for (int run = 0; run < runs; ++run) {
    const double start = seconds();
    if (mode == L"floor") {
      readFloor(paths, argc > 7 ? workers : 1);
    } else if (mode == L"plain") {
      matches = plainRule(paths, needle.ansi.value_or(std::string()), request.caseSensitive != 0);
    } else if (mode == L"stop") {
      StopAfter stop(0.03);
      scanListFile(request, needle, listFile, 0, facts, stop, workers);
      times.push_back(seconds() - (stop.answered == 0 ? start : stop.answered));
      continue;
    } else {
      matches = 0;
      MatchCounter counter;
      scanListFile(request, needle, listFile, 0, facts, counter, workers);
      matches = counter.matches;
    }
    times.push_back(seconds() - start);
  }
  const double typical = median(times);
  const double peakMiB = static_cast<double>(privateBytes() - idle) / (1024.0 * 1024.0);
  DeleteFileW(fileSystemPath(listFile).c_str());
  std::printf("%ls\t%zu\t%llu\t%zu\t%.3f\t%.4f\t%.0f\t%.0f\t%.2f\n", mode.c_str(), paths.size(), bytes, matches,
              listing, typical, static_cast<double>(bytes) / 1e6 / typical, static_cast<double>(paths.size()) / typical,
              peakMiB);
  return 0;
}
