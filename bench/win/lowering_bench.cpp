// Lowering text of the process's multi-byte ANSI code page, i686 under Wine
// (run it under a locale that gives one: zh_CN.UTF-8 for 936, hi_IN.UTF-8
// for 65001). MB/s, median of seven runs, of the system's CharLowerBuffA
// over the whole buffer (which may change the length), of the
// length-keeping lowering the scan uses (each character asked of the system
// once), and of the same asking the system for every character.
#include <windows.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "clock.h"
#include "platform/code_page_lowering.h"
#include "platform/system_code_page.h"

namespace {

constexpr std::size_t BufferSize = 16 << 20;

// Mixed text: ASCII words, letters with case beyond ASCII (full-width,
// Greek, Cyrillic) and ideographs, in the ANSI code page.
std::string benchText() {
  std::wstring pieces[] = {L"Hello ",        L"WORLD ",        L"\uFF21\uFF22 ",      L"\u0391\u03B2 ",
                           L"\u0416\u0436 ", L"\u4E2D\u6587 ", L"\u65E5\u672C\u8A9E "};
  std::mt19937 random(7);
  std::string text;
  while (text.size() < BufferSize) {
    const std::wstring& piece = pieces[random() % std::size(pieces)];
    char bytes[64];
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS, piece.c_str(),
                                      static_cast<int>(piece.size()), bytes, sizeof bytes, nullptr,
                                      GetACP() == CP_UTF8 ? nullptr : &usedDefault);
    if (n > 0 && !usedDefault) text.append(bytes, static_cast<std::size_t>(n));
  }
  text.resize(BufferSize);
  return text;
}

template <typename Lower>
double megabytesPerSecond(const std::string& text, Lower lower) {
  std::vector<double> times;
  for (int run = 0; run < 7; ++run) {
    std::string copy = text;
    const double start = seconds();
    lower(reinterpret_cast<unsigned char*>(copy.data()), copy.size());
    times.push_back(seconds() - start);
  }
  return static_cast<double>(text.size()) / 1e6 / median(times);
}

}  // namespace

int wmain() {
  const CodePageFacts facts = systemCodePageFacts();
  const std::string text = benchText();
  const double system = megabytesPerSecond(text, [](unsigned char* bytes, std::size_t count) {
    CharLowerBuffA(reinterpret_cast<char*>(bytes), static_cast<DWORD>(count));
  });
  const double kept = megabytesPerSecond(text, [&facts](unsigned char* bytes, std::size_t count) {
    CodePageLowering(facts, lowerCharacterBySystem).lower(bytes, count);
  });
  const double asked = megabytesPerSecond(text, [&facts](unsigned char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count;) {
      const std::size_t length = bytes[i] < 0x80 ? 1 : validCharacterLength(bytes + i, count - i, facts);
      if (length == 0) {
        ++i;
        continue;
      }
      unsigned char lowered[LongestCharacter];
      if (lowerCharacterBySystem(bytes + i, length, lowered) == length)
        for (std::size_t k = 0; k < length; ++k) bytes[i + k] = lowered[k];
      i += length;
    }
  });
  std::printf(
      "code page %u, %zu MiB of mixed text: CharLowerBuffA %.0f MB/s, length-keeping %.0f MB/s, "
      "asking the system per character %.0f MB/s\n",
      GetACP(), text.size() >> 20, system, kept, asked);
  return 0;
}
