// Times the tip beside a result row: how long after the hover time the real
// window's tooltip shows a row's line, for files whose first match stands at
// the end of their first MiB (the farthest the first MiB allows), on a warm
// cache; and, in this process, the read of that line alone. A file whose
// match is its first byte gives the floor of the same run.
//
// tip_bench.exe RUNS
// prints, per kind of file, one tab-separated line, in milliseconds:
//   kind  read_median read_max  shown_after_hover_median shown_after_hover_max
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "clock.h"
#include "engine/scan/scan.h"
#include "engine/scan/search.h"
#include "engine/tip/file_match_line.h"
#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/popup_menu.h"
#include "harness/temp_folder.h"
#include "harness/waiting.h"
#include "platform/system_code_page.h"
#include "platform/utf16.h"

namespace {

constexpr std::size_t MiB = 1024 * 1024;

struct Tooltips {
  DWORD processId;
  std::optional<std::wstring> shown;
};

BOOL CALLBACK findShownTip(HWND window, LPARAM context) {
  auto& tips = *reinterpret_cast<Tooltips*>(context);
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != tips.processId || std::wstring(name) != L"tooltips_class32" || !IsWindowVisible(window)) return TRUE;
  wchar_t text[512] = {};
  SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  tips.shown = text;
  return FALSE;
}

std::optional<std::wstring> shownTip(DWORD processId) {
  Tooltips tips{processId, std::nullopt};
  EnumWindows(findShownTip, reinterpret_cast<LPARAM>(&tips));
  return tips.shown;
}

void pointTo(POINT at) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = static_cast<LONG>((at.x * 65536 + GetSystemMetrics(SM_CXSCREEN) / 2) / GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = static_cast<LONG>((at.y * 65536 + GetSystemMetrics(SM_CYSCREEN) / 2) / GetSystemMetrics(SM_CYSCREEN));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
}

struct Kind {
  const wchar_t* name;
  std::string bytes;
};

// Lines of text up to the end of the first MiB, the match last in it.
std::vector<Kind> kinds() {
  std::string line = "a line of text that holds nothing to find, as most lines do.\r\n";
  std::string ansi;
  while (ansi.size() + line.size() < MiB - 16) ansi += line;
  ansi += std::string(MiB - 6 - ansi.size(), ' ') + "needle";
  std::wstring wide;
  std::wstring wideLine(line.begin(), line.end());
  while ((wide.size() + wideLine.size()) * 2 + 2 < MiB - 32) wide += wideLine;
  wide += std::wstring((MiB - 2) / 2 - 6 - wide.size(), L' ') + L"needle";
  // The floor: a match at the first byte, what the hover's delivery and the
  // window's round trip cost without reading.
  return {{L"ansi.txt", ansi + "\r\nafter\r\n"},
          {L"utf16.txt", "\xFF\xFE" + littleEndianBytes(wide + L"\r\nafter")},
          {L"first.txt", "needle first\r\n"}};
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int runs = argc > 1 ? std::max(1, _wtoi(argv[1])) : 5;
  const TempFolder root;
  const std::wstring data = root / L"data";
  makeFolder(data);
  const std::vector<Kind> files = kinds();
  for (const Kind& k : files) writeFile(data + L"\\" + k.name, k.bytes);

  UINT hover = 0;
  SystemParametersInfoW(SPI_GETMOUSEHOVERTIME, 0, &hover, 0);

  Kestrune app(root / L"app");
  if (!app.window()) return 1;
  SetForegroundWindow(app.window());
  app.search(L"needle", L"*.txt", data);
  const std::vector<std::wstring> rows = app.rows();
  if (rows.size() != files.size()) return 2;

  SearchInputs inputs;
  inputs.searchText = u"needle";
  const SearchNeedle needle = makeNeedle(capturedRequest(inputs));
  FileMatchLineReader reader(needle, systemCodePageFacts());

  for (std::size_t row = 0; row < rows.size(); ++row) {
    std::vector<double> reads, shown;
    for (int run = 0; run <= runs; ++run) {  // the first run warms the cache
      const double readStart = seconds();
      const FileMatchLine line = reader.read(rows[row], TipReach, {});
      const double read = seconds() - readStart;
      if (line.outcome != FileMatchLine::Outcome::Found) return 3;

      const RECT outer = app.outerRect();
      pointTo(POINT{outer.left + 40, outer.top + 8});
      if (!waitFor([&] { return !shownTip(app.processId()); }, 10000)) return 4;
      POINT at = pointInRow(app, static_cast<int>(row));
      ClientToScreen(app.control(IDC_RESULTS), &at);
      const double moved = seconds();
      pointTo(at);
      if (!waitFor(
              [&] {
                const std::optional<std::wstring> tip = shownTip(app.processId());
                return tip && tip->find(L"needle") != std::wstring::npos;
              },
              10000))
        return 5;
      const double after = (seconds() - moved) * 1000.0 - hover;
      if (run == 0) continue;
      reads.push_back(read * 1000.0);
      shown.push_back(after);
    }
    const std::wstring name = rows[row].substr(rows[row].rfind(L'\\') + 1);
    std::printf("%ls\t%.2f\t%.2f\t%.1f\t%.1f\n", name.c_str(), median(reads),
                *std::max_element(reads.begin(), reads.end()), median(shown),
                *std::max_element(shown.begin(), shown.end()));
  }
  app.close();
  return 0;
}
