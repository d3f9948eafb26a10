#pragma once
// Finds any form of a search text (text_forms.h) in a piece of a file in one
// pass: a vector scan tests, for every form at once, two rare bytes that a
// match must hold at fixed places, and confirms the few candidates form by
// form. Where candidates come dense (a text of frequent bytes, data of the
// text's own bytes), the two places are chosen again, once a piece, from
// the piece's own bytes; a form whose candidates still cost more to confirm
// than the piece is long goes on with a linear matcher, so the work stays
// linear in the piece whatever the text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/match/text_forms.h"
#include "engine/match/utf8_reading.h"
#include "platform/code_page_facts.h"
#include "platform/unit_lowering.h"
#include "platform/vector_sets.h"

// How a file's first two bytes mark it: UTF-16 in one byte order, or not.
enum class UnitOrder { Unmarked, LittleEndian, BigEndian };
UnitOrder unitOrderOf(const unsigned char* bytes, std::size_t size);

// One stretch of a file, as searched.
struct Piece {
  const unsigned char* bytes = nullptr;  // as the file holds them
  // The same bytes for the ANSI form, lowered where the code page lowers
  // by whole characters; otherwise `bytes`.
  const unsigned char* ansiBytes = nullptr;
  std::size_t size = 0;
  std::uint64_t fileOffset = 0;  // of bytes[0]: UTF-16 in a marked file counts whole units from the start
  std::size_t ansiFrom = 0;      // double-byte code page: where the first character begins
  UnitOrder order = UnitOrder::Unmarked;
};

struct FormScan;

class FormFinder {
 public:
  // The scan of a piece, one per instruction set (form_kernels.h); Best is
  // the one the finder was made with.
  enum class Kernel { Best, Scalar, Sse2, Avx2 };
  // The fastest kernel that a processor of these sets runs.
  static Kernel kernelFor(const VectorSets& sets);

  // `ansiFold` folds the content for the ANSI form (the identity where the
  // content is lowered beforehand); `facts` tell a double-byte code page,
  // where the ANSI form counts only where it begins a character, or, for a
  // text of ASCII characters, where its UTF-8 reading begins one
  // (utf8_reading.h);
  // `lowering` folds the UTF-8 and UTF-16 forms (none: exact). The
  // lowering must outlive the finder. `kernel` is the one foundIn runs:
  // kernelFor the processor's sets.
  FormFinder(const TextForms& forms, const LowerMap& ansiFold, const CodePageFacts& facts, const UnitLowering* lowering,
             Kernel kernel = Kernel::Scalar);

  bool foundIn(const Piece& piece) const { return foundWith(Kernel::Best, piece); }
  bool foundWith(Kernel kernel, const Piece& piece) const;

  // An empty text is in every file.
  bool empty() const { return empty_; }
  // The most bytes a match can span, so that pieces overlap by one less.
  std::size_t longestMatch() const { return longest_; }
  // How many bytes before a match its test may read, which pieces must
  // overlap by as well.
  std::size_t lookBehind() const { return ansiAlsoUtf8_ ? Utf8LookBehind : 0; }

  enum class FormKind { Ansi, Utf8, Utf16Le, Utf16Be };
  // A byte a match must hold: where, from the match's start, and its values.
  struct Probe {
    std::size_t offset = 0;
    std::array<unsigned char, 4> values{};
    int count = 0;  // 0: more than four values; only the table tests it
    std::array<bool, 256> table{};
  };
  // The linear matcher's bytes, where every match is spelled in the same
  // bytes but for case and each byte's forms differ in one bit at most: a
  // byte matches where (byte & mask) == want, so that several are compared
  // at a time.
  struct Words {
    bool comparable = false;
    std::size_t unit = 0;             // bytes of a symbol; 0: UTF-8, a character's own
    std::vector<std::size_t> starts;  // UTF-8: where each character begins in a match, then its end
    std::vector<unsigned char> mask, want;
    std::array<std::array<bool, 256>, 2> held{};  // bytes any match holds, by place in a unit
  };
  struct Form {
    FormKind kind = FormKind::Ansi;
    std::vector<std::uint32_t> symbols;  // bytes, units or characters, folded
    std::vector<std::size_t> failure;    // the linear matcher's table
    Probe first, second;
    // Places a match holds at fixed offsets (some), for choosing the probes
    // again from a piece's own bytes.
    std::vector<Probe> places;
    Words words;
    std::size_t shortest = 0, longest = 0;  // bytes of a match
  };
  // For tests: the forms searched in a file of this order.
  std::vector<FormKind> formsFor(UnitOrder order) const;
  const Form* form(FormKind kind) const;

  // Where the earliest match of any form begins and ends in a piece, and in
  // which form: the vector scan tells whether the piece holds one, and each
  // form's linear matcher then finds its first, once per file.
  struct Match {
    std::size_t start = 0, end = 0;  // in the piece
    FormKind kind = FormKind::Ansi;
  };
  std::optional<Match> firstIn(const Piece& piece) const;

  // How much confirming candidates may cost in a piece before a form goes
  // on with its linear matcher: `perByte` times the piece's size, plus
  // `extra` symbols compared. Tests set 0 and 0 to try the linear matchers.
  void setConfirmBudget(std::size_t perByte, std::size_t extra) {
    budgetPerByte_ = perByte;
    budgetExtra_ = extra;
  }
  // How much confirming may cost in a piece before its probes are chosen
  // again from the piece's own bytes (once a piece): `perKiB` for every
  // 1,024 bytes, plus `extra`. Tests set 0 and 0 to choose again at the
  // first candidate.
  void setChoiceBudget(std::size_t perKiB, std::size_t extra) {
    choicePerKiB_ = perKiB;
    choiceExtra_ = extra;
  }

 private:
  friend struct FormScan;
  using Scan = FormScan;
  bool confirm(Scan& scan, std::size_t index, std::size_t start) const;
  void setUp(Scan& scan, const std::array<Probe, 8>& chosen, const std::array<bool, 4>& chosenAgain) const;
  bool scanWith(Kernel kernel, Scan& scan) const;

  Kernel kernel_;
  std::vector<Form> forms_;
  LowerMap ansiFold_;
  bool doubleByte_;
  bool ansiAlsoUtf8_ = false;  // the ANSI form is the text's UTF-8 form as well
  CodePageFacts facts_;
  const UnitLowering* lowering_;
  bool empty_;
  std::size_t longest_ = 0;
  std::size_t budgetPerByte_ = 2;
  std::size_t budgetExtra_ = 256;
  std::size_t choicePerKiB_ = 16;
  std::size_t choiceExtra_ = 256;
};
