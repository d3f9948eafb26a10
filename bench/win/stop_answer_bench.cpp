// Times the answer to Escape during a search through the real window: from
// the key's press, as the keyboard gives it, until the Search button reads
// "&Search" again (its caption is read without a message, as the system
// holds it). The search reads a file of a terabyte that takes no room, which
// it never finishes; each press comes at a random moment 50 to 250 ms into
// it, so that it falls anywhere between two looks at the keys.
//
// stop_answer_bench.exe RUNS [EXE]
// (EXE: another build of kestrune.exe to time in place of this build's)
// prints one tab-separated line of milliseconds: runs min median max
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "clock.h"
#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/physical_input.h"
#include "harness/temp_folder.h"
#include "harness/waiting.h"
#include "platform/unique_handle.h"

namespace {

constexpr DWORD Patience = 60000;

bool makeSparseFile(const std::wstring& path, LONGLONG size) {
  const UniqueHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER end;
  end.QuadPart = size;
  return file && SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) && SetEndOfFile(file.get());
}

bool searching(const Kestrune& app) { return app.caption(IDC_SEARCH_BUTTON) == L"&Stop"; }

// The waits between a press and the caption's change, busy so that the time
// is the program's and not this process's sleep.
double untilTheSearchEnds(const Kestrune& app, double pressed) {
  const double deadline = pressed + Patience / 1000.0;
  while (searching(app) && seconds() < deadline) {
  }
  return seconds() - pressed;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: stop_answer_bench RUNS [EXE]\n");
    return 2;
  }
  const int runs = std::max(1, _wtoi(argv[1]));
  const TempFolder root;
  const std::wstring data = root / L"data";
  putFile(data, L"a.txt", "a hit");
  if (!makeSparseFile(data + L"\\endless.bin", 1LL << 40)) return 1;
  if (argc > 2) {
    makeFolder(root / L"app");
    if (!CopyFileW(argv[2], (root / L"app\\kestrune.exe").c_str(), TRUE)) return 1;
  }
  Kestrune app(root / L"app");
  if (!app.window()) return 1;
  std::mt19937 random(12345);
  std::uniform_int_distribution<DWORD> into(50, 250);
  std::vector<double> answers;
  for (int run = 0; run < runs; ++run) {
    SetForegroundWindow(app.window());
    app.settle();
    if (GetForegroundWindow() != app.window()) return 1;
    app.startSearch(L"hit", L"a.txt endless.bin", data);
    if (!waitFor([&] { return searching(app); }, Patience)) return 1;
    Sleep(into(random));
    const double pressed = seconds();
    tapKeys({VK_ESCAPE});
    answers.push_back(untilTheSearchEnds(app, pressed) * 1000);
    if (searching(app)) return 1;
  }
  app.close();
  std::sort(answers.begin(), answers.end());
  std::printf("%d\t%.1f\t%.1f\t%.1f\n", runs, answers.front(), median(answers), answers.back());
  if (std::getenv("ALL")) for (double a : answers) std::printf("%.0f ", a);
  return 0;
}
