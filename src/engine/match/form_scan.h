#pragma once
// One piece's search, as the kernels (form_kernels.h) see it: the forms its
// file may hold, each with where its candidates may begin and what
// confirming them has cost.
#include <array>
#include <cstddef>

#include "engine/match/form_finder.h"

struct FormScan {
  static constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

  struct Active {
    const FormFinder::Form* form = nullptr;
    const FormFinder::Probe* first = nullptr;  // the form's probes, or those chosen for the piece
    const FormFinder::Probe* second = nullptr;
    const unsigned char* base = nullptr;
    std::size_t lo = 0, hi = 0;  // anchor places whose starts lie in the piece
    std::ptrdiff_t delta = 0;    // second probe's place from the first's
    int parity = -1;             // the starts' required parity, or -1
    std::size_t work = 0;
    std::size_t knownStart = 0;  // double-byte ANSI form: a known character start
    std::size_t group = 0;       // the first form with the same first probe over the same bytes
    bool live = true;
    bool dense = false;  // its candidates cost more than its probes are worth
  };

  const FormFinder& finder;
  const Piece& piece;
  std::array<Active, 4> active{};
  std::size_t count = 0;
  std::size_t budget = 0;
  // Confirming past this asks for probes chosen again, where SIZE_MAX: no more.
  std::size_t choiceBudget = NotFound;
  bool chooseAgain = false;
  bool paired = false;  // the quick pass tests second probes from the start
  // How many of `count` bytes from `content` on hold (byte & mask) == want:
  // the linear matcher's comparison, in the kernel's instruction set. The
  // masks are readable 32 bytes past `count`.
  using SameBytes = std::size_t (*)(const unsigned char* content, const unsigned char* mask, const unsigned char* want,
                                    std::size_t count);
  SameBytes sameBytes = nullptr;
  std::size_t tLo = NotFound, tHi = 0;

  // Whether form `index` matches from `start`; past its budget the form goes
  // on with its linear matcher over the rest of the piece, and is no longer
  // live.
  bool confirm(std::size_t index, std::size_t start);
  // Ends this scan of the piece, asking for it again with probes chosen
  // from its own bytes, where it may still be: true if asked.
  bool askToChooseAgain() {
    if (choiceBudget == NotFound) return false;
    chooseAgain = true;
    for (std::size_t i = 0; i < count; ++i) active[i].live = false;
    return true;
  }
  // Tests form `index`'s anchor places `from` to `to` one by one.
  bool lanes(std::size_t index, std::size_t from, std::size_t to);
};
