// The long search of two copies under two Wine servers, run under the second
// one (scripts/with-second-prefix.sh starts it): starts kestrune.exe from
// the shared folder's "app" and searches its "big" tree for "hit" in
// "*.txt *.log" with SubFolders, two listing commands one after the other,
// each appending to the list file by its name. It says when the listing
// runs, watches, as long as the search lasts, whether the short search under
// the other server began or ended, and then reports that and its rows
// (harness/turn_signals.h).
#include <windows.h>

#include <cstdio>
#include <string>

#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/turn_signals.h"

namespace {

constexpr DWORD Patience = 120000;

bool timedOut(DWORD deadline) { return static_cast<int>(deadline - GetTickCount()) <= 0; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: second_copy SHARED_FOLDER\n");
    return 2;
  }
  const std::wstring shared = argv[1];
  const auto in = [&shared](const wchar_t* name) { return shared + L"\\" + name; };
  const auto fail = [&in](const char* why) {
    std::fprintf(stderr, "second_copy: %s\n", why);
    publishFile(in(LongSearchReport), std::string("error: ") + why + "\n");
    return 1;
  };

  Kestrune app(in(L"app"));
  if (!app.window()) return fail("the window of the copy under the second server did not appear");
  app.startSearch(L"hit", L"*.txt *.log", in(L"big"), false, true);
  // A listing command runs only while the lock is held.
  const DWORD listingBy = GetTickCount() + Patience;
  while (runningChildren(app.processId()) == 0) {
    if (timedOut(listingBy)) return fail("its listing did not start");
    Sleep(10);
  }
  writeFile(in(LongSearchRunning), "");

  bool beganDuring = false, endedDuring = false;
  const DWORD endBy = GetTickCount() + Patience;
  for (;;) {
    const bool began = fileExists(in(ShortSearchStarted));
    const bool ended = fileExists(in(ShortSearchEnded));
    // Asked after the files were looked at: if it still searches now, it
    // searched when they were there.
    if (app.answers()) break;
    beganDuring = beganDuring || began;
    endedDuring = endedDuring || ended;
    if (timedOut(endBy)) return fail("its search did not end");
  }
  std::string report =
      std::string("began-during=") + (beganDuring ? "1" : "0") + "\nended-during=" + (endedDuring ? "1" : "0") + "\n";
  for (const std::wstring& row : app.rows()) report += toAnsi(row) + "\n";
  publishFile(in(LongSearchReport), report);
  return app.close() == 0 ? 0 : 1;
}
