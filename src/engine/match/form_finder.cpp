#include "engine/match/form_finder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "engine/match/form_kernels.h"
#include "engine/match/form_scan.h"

namespace {

using Form = FormFinder::Form;
using FormKind = FormFinder::FormKind;
using Probe = FormFinder::Probe;
using namespace std::string_view_literals;

// Bytes of text and source code from the most to the least common; a byte
// not listed is taken as rare. The weights fall off like word frequencies do,
// so that a letter's two cases together still weigh less than a blank. The
// "sv" literal keeps its whole length: a string_view made from the bare
// literal would end at the embedded NUL, leaving out both NUL and 0xFF.
constexpr std::string_view CommonBytes =
    " etaoinsrhldcumfpgwybvkxjqzETAOINSRHLDCUMFPGWYBVKXJQZ\r\n\t.,;:()_=-/\"'*{}<>#0123456789\0\xff"sv;

// How common a byte is in text and source code, for picking rare bytes to
// scan for: 0 for a byte taken as rare.
unsigned byteCommonness(unsigned char byte) {
  const auto at = CommonBytes.find(static_cast<char>(byte));
  return at == std::string_view::npos ? 0 : 4096 / static_cast<unsigned>(at + 1);
}

struct Symbol {
  std::uint32_t value = 0;
  std::size_t length = 0;  // 0: the bytes end first
};

// A candidate probe: a byte place in every match and the values it may hold.
struct Place {
  std::size_t offset = 0;
  std::array<bool, 256> values{};
};

// Lead bytes of UTF-8 are common wherever UTF-8 text is: a UTF-8 form
// prefers its other bytes.
unsigned placeScore(const Place& place, bool utf8) {
  unsigned long score = 0;
  int count = 0;
  for (unsigned b = 0; b < 256; ++b) {
    if (!place.values[b]) continue;
    ++count;
    const unsigned common = utf8 && b >= 0xC0 ? byteCommonness('t') : byteCommonness(static_cast<unsigned char>(b));
    score += common + 1;
  }
  return count > 4 ? std::numeric_limits<unsigned>::max() : static_cast<unsigned>(score);
}

Probe probeOf(const Place& place) {
  Probe probe;
  probe.offset = place.offset;
  probe.table = place.values;
  int count = 0;
  for (unsigned b = 0; b < 256; ++b)
    if (place.values[b]) {
      if (count < 4) probe.values[static_cast<std::size_t>(count)] = static_cast<unsigned char>(b);
      ++count;
    }
  probe.count = count <= 4 ? count : 0;
  return probe;
}

// Keeps the two rarest places, the rarer first, as the byte finder picks
// them, from places seen one at a time (a long text has many); a place with
// `preferred`'s values goes first, so that one scan serves two forms.
class ProbeChooser {
 public:
  ProbeChooser(bool utf8, const Probe* preferred) : utf8_(utf8), preferred_(preferred) {}

  void consider(const Place& place) {
    keep(place);
    const unsigned score = placeScore(place, utf8_);
    if (!haveBest) {
      best_ = place;
      bestScore_ = score;
      haveBest = true;
    } else if (score < bestScore_) {
      next_ = best_;
      nextScore_ = bestScore_;
      best_ = place;
      bestScore_ = score;
      haveNext_ = true;
    } else if (!haveNext_ || score < nextScore_) {
      next_ = place;
      nextScore_ = score;
      haveNext_ = true;
    }
    if (preferred_ && preferred_->count > 0 && !preferredPlace_ && place.values == preferred_->table)
      preferredPlace_ = place;
  }

  void chooseFor(Form& form) const {
    Place first = best_, second = haveNext_ ? next_ : best_;
    if (preferredPlace_ && preferredPlace_->offset != best_.offset) {
      second = best_;
      first = *preferredPlace_;
    }
    form.first = probeOf(first);
    form.second = probeOf(second);
    form.places = kept_;
  }

 private:
  // Some places of the text to choose from again, each set of values at
  // two offsets at most: a long text's places repeat.
  void keep(const Place& place) {
    constexpr std::size_t MostKept = 48;
    if (kept_.size() >= MostKept) return;
    int same = 0;
    for (const Probe& k : kept_) same += k.table == place.values;
    if (same < 2) kept_.push_back(probeOf(place));
  }

  std::vector<Probe> kept_;
  bool utf8_;
  const Probe* preferred_;
  Place best_, next_;
  unsigned bestScore_ = 0, nextScore_ = 0;
  bool haveBest = false, haveNext_ = false;
  std::optional<Place> preferredPlace_;
};

std::vector<std::size_t> failureOf(const std::vector<std::uint32_t>& symbols) {
  std::vector<std::size_t> failure(symbols.size(), 0);
  std::size_t k = 0;
  for (std::size_t i = 1; i < symbols.size(); ++i) {
    while (k > 0 && symbols[i] != symbols[k]) k = failure[k - 1];
    if (symbols[i] == symbols[k]) ++k;
    failure[i] = k;
  }
  return failure;
}

// What content characters fold to each character of a text.
using Preimages = std::unordered_map<std::uint32_t, std::vector<std::uint32_t>>;

Preimages preimagesOf(const std::vector<std::uint32_t>& characters, const UnitLowering* lowering) {
  Preimages found;
  for (const std::uint32_t c : characters) found[c];
  if (lowering) {
    for (std::uint32_t u = 0; u < 0x10000; ++u) {
      if (isSurrogate(u)) continue;
      const auto it = found.find((*lowering)[u]);
      if (it != found.end()) it->second.push_back(u);
    }
  }
  for (auto& [c, list] : found)
    if (!lowering || c > 0xFFFF || isSurrogate(c)) list = {c};
  return found;
}

// Adds the byte values a match may hold at the next byte of `words`; false
// where they are no one value or two that differ in one bit.
bool addWordByte(FormFinder::Words& words, std::size_t place, const std::array<bool, 256>& values) {
  int count = 0;
  unsigned first = 0, other = 0;
  for (unsigned b = 0; b < 256; ++b)
    if (values[b]) {
      (count == 0 ? first : other) = b;
      ++count;
      words.held[place][b] = true;
    }
  const unsigned differ = count == 2 ? first ^ other : 0;
  if (count == 0 || count > 2 || (differ & (differ - 1)) != 0) return false;
  const auto mask = static_cast<unsigned char>(~differ);
  words.mask.push_back(mask);
  words.want.push_back(static_cast<unsigned char>(first & mask));
  return true;
}

// A vector's bytes past the end, so that a comparison may load a whole one.
void finishWords(FormFinder::Words& words, bool comparable, std::size_t unit) {
  words.comparable = comparable;
  words.unit = unit;
  words.mask.resize(words.mask.size() + 32, 0);
  words.want.resize(words.want.size() + 32, 0);
}

bool ansiForm(Form& form, const std::string& ansi, const LowerMap& fold) {
  form.kind = FormKind::Ansi;
  ProbeChooser places(false, nullptr);
  bool comparable = true;
  for (std::size_t i = 0; i < ansi.size(); ++i) {
    const auto want = static_cast<unsigned char>(ansi[i]);
    form.symbols.push_back(want);
    Place place{i, {}};
    for (unsigned b = 0; b < 256; ++b) place.values[b] = fold[b] == want;
    places.consider(place);
    comparable = addWordByte(form.words, 0, place.values) && comparable;
  }
  finishWords(form.words, comparable, 1);
  form.shortest = form.longest = ansi.size();
  places.chooseFor(form);
  return true;
}

bool utf16Form(Form& form, const std::u16string& units, bool bigEndian, const UnitLowering* lowering,
               const Probe* preferred) {
  form.kind = bigEndian ? FormKind::Utf16Be : FormKind::Utf16Le;
  form.symbols.assign(units.begin(), units.end());
  const Preimages preimages = preimagesOf(form.symbols, lowering);
  ProbeChooser places(false, preferred);
  bool comparable = true;
  for (std::size_t k = 0; k < units.size(); ++k) {
    const std::vector<std::uint32_t>& from = preimages.at(units[k]);
    if (from.empty()) return false;
    Place low{2 * k + (bigEndian ? 1 : 0), {}}, high{2 * k + (bigEndian ? 0 : 1), {}};
    for (const std::uint32_t c : from) {
      low.values[c & 0xFF] = true;
      high.values[c >> 8] = true;
    }
    places.consider(bigEndian ? high : low);
    places.consider(bigEndian ? low : high);
    // Compared byte by byte, the unit's forms must be every pair of its
    // bytes' values.
    const auto lows = std::count(low.values.begin(), low.values.end(), true);
    const auto highs = std::count(high.values.begin(), high.values.end(), true);
    comparable = comparable && static_cast<std::size_t>(lows * highs) == from.size();
    comparable = addWordByte(form.words, 0, bigEndian ? high.values : low.values) && comparable;
    comparable = addWordByte(form.words, 1, bigEndian ? low.values : high.values) && comparable;
  }
  finishWords(form.words, comparable, 2);
  form.shortest = form.longest = 2 * units.size();
  places.chooseFor(form);
  return true;
}

// Places sit at fixed offsets only up to a character whose forms differ in
// length (the Kelvin sign, three bytes, lowers to k). With `variant` set,
// the first such character is taken at that length only, and the places go
// on past it: one variant per length covers every match. Otherwise the
// lengths of that character go to `lengths`.
bool utf8Form(Form& form, const std::vector<std::uint32_t>& characters, const UnitLowering* lowering,
              std::size_t variant, std::vector<std::size_t>* lengths, const Probe* preferred) {
  form.kind = FormKind::Utf8;
  form.symbols = characters;
  const Preimages preimages = preimagesOf(characters, lowering);
  ProbeChooser places(true, preferred);
  bool fixed = true;
  bool varied = false;  // the first character of several lengths is behind
  std::size_t offset = 0;
  bool comparable = true;  // every character valid, its forms of one length, pairs of byte values
  for (const std::uint32_t c : characters) {
    const std::vector<std::uint32_t>& from = preimages.at(c);
    if (from.empty()) return false;
    std::vector<std::string> spelled;
    for (const std::uint32_t p : from)
      spelled.push_back(p >= RawByteToken ? std::string(1, static_cast<char>(p - RawByteToken)) : utf8OfCharacter(p));
    std::size_t shortest = spelled[0].size(), longest = spelled[0].size();
    for (const std::string& s : spelled) {
      shortest = std::min(shortest, s.size());
      longest = std::max(longest, s.size());
    }
    comparable = comparable && c < RawByteToken && shortest == longest;
    if (comparable) {
      form.words.starts.push_back(form.shortest);
      std::size_t product = 1;
      for (std::size_t d = 0; d < shortest; ++d) {
        std::array<bool, 256> values{};
        for (const std::string& s : spelled) values[static_cast<unsigned char>(s[d])] = true;
        product *= static_cast<std::size_t>(std::count(values.begin(), values.end(), true));
        comparable = addWordByte(form.words, 0, values) && comparable;
      }
      comparable = comparable && product == spelled.size();
    }
    if (fixed) {
      std::size_t length = shortest;
      if (shortest != longest && !varied && variant != 0) {
        length = variant;
        varied = true;
      } else if (shortest != longest) {
        if (lengths && !varied)
          for (const std::string& s : spelled)
            if (std::find(lengths->begin(), lengths->end(), s.size()) == lengths->end()) lengths->push_back(s.size());
        length = 1;
        fixed = false;
      }
      for (std::size_t d = 0; d < length; ++d) {
        Place place{offset + d, {}};
        for (const std::string& s : spelled)
          if (!fixed || s.size() == length) place.values[static_cast<unsigned char>(s[d])] = true;
        places.consider(place);
      }
      offset += length;
    }
    form.shortest += shortest;
    form.longest += longest;
  }
  form.words.starts.push_back(form.shortest);
  finishWords(form.words, comparable, 0);
  places.chooseFor(form);
  return true;
}

}  // namespace

UnitOrder unitOrderOf(const unsigned char* bytes, std::size_t size) {
  if (size < 2) return UnitOrder::Unmarked;
  if (bytes[0] == 0xFF && bytes[1] == 0xFE) return UnitOrder::LittleEndian;
  if (bytes[0] == 0xFE && bytes[1] == 0xFF) return UnitOrder::BigEndian;
  return UnitOrder::Unmarked;
}

FormFinder::FormFinder(const TextForms& forms, const LowerMap& ansiFold, const CodePageFacts& facts,
                       const UnitLowering* lowering, Kernel kernel)
    : kernel_(kernel),
      ansiFold_(ansiFold),
      doubleByte_(facts.kind == CodePageKind::DoubleByte),
      facts_(facts),
      lowering_(lowering),
      empty_(forms.empty()) {
  if (empty_) return;
  const Probe* ansiFirst = nullptr;
  Form form;
  if (forms.ansi && !forms.ansi->empty() && ansiForm(form, *forms.ansi, ansiFold)) {
    forms_.push_back(form);
    ansiFirst = &forms_.back().first;
    ansiAlsoUtf8_ = isAlsoReadAsUtf8(*forms.ansi, facts);
  }
  Probe preferred = ansiFirst ? *ansiFirst : Probe{};
  std::vector<std::size_t> lengths;
  if (!forms.utf8.empty() && utf8Form(form = Form{}, forms.utf8, lowering, 0, &lengths, nullptr)) {
    if (lengths.size() == 2) {
      // A character of two lengths early in the text: one form per length,
      // the second scanning for the first one's anchor where it can.
      Form shorter, longer;
      utf8Form(shorter, forms.utf8, lowering, lengths[0], nullptr, nullptr);
      const Probe anchor = shorter.first;
      utf8Form(longer, forms.utf8, lowering, lengths[1], nullptr, &anchor);
      forms_.push_back(shorter);
      forms_.push_back(longer);
    } else {
      forms_.push_back(form);
    }
  }
  if (!forms.utf16.empty()) {
    if (utf16Form(form = Form{}, forms.utf16, false, lowering, ansiFirst ? &preferred : nullptr))
      forms_.push_back(form);
    if (utf16Form(form = Form{}, forms.utf16, true, lowering, nullptr)) forms_.push_back(form);
  }
  for (Form& f : forms_) {
    f.failure = failureOf(f.symbols);
    longest_ = std::max(longest_, f.longest);
  }
}

std::vector<FormKind> FormFinder::formsFor(UnitOrder order) const {
  std::vector<FormKind> kinds;
  for (const Form& f : forms_) {
    if (f.kind == FormKind::Utf16Le && order == UnitOrder::BigEndian) continue;
    if (f.kind == FormKind::Utf16Be && order != UnitOrder::BigEndian) continue;
    kinds.push_back(f.kind);
  }
  return kinds;
}

const Form* FormFinder::form(FormKind kind) const {
  for (const Form& f : forms_)
    if (f.kind == kind) return &f;
  return nullptr;
}

namespace {

template <FormKind K>
Symbol symbolAt(const unsigned char* b, std::size_t size, std::size_t i, const LowerMap& fold,
                const UnitLowering* lowering) {
  if constexpr (K == FormKind::Ansi) {
    if (i >= size) return {};
    return {fold[b[i]], 1};
  } else if constexpr (K == FormKind::Utf8) {
    if (i >= size) return {};
    const Utf8Token token = utf8TokenAt(b + i, size - i);
    return {foldCharacter(token.value, lowering), token.length};
  } else {
    if (i + 1 >= size) return {};
    const std::uint32_t unit = K == FormKind::Utf16Le ? b[i] | (b[i + 1] << 8) : (b[i] << 8) | b[i + 1];
    return {foldCharacter(unit, lowering), 2};
  }
}

template <FormKind K>
bool matchesAt(const Form& form, const unsigned char* b, std::size_t size, std::size_t start, const LowerMap& fold,
               const UnitLowering* lowering, std::size_t& work) {
  std::size_t at = start;
  for (std::size_t j = 0; j < form.symbols.size(); ++j) {
    ++work;
    const Symbol s = symbolAt<K>(b, size, at, fold, lowering);
    if (s.length == 0 || s.value != form.symbols[j]) return false;
    at += s.length;
  }
  return true;
}

// The linear matcher: Knuth, Morris and Pratt over the form's symbols, from
// `from` on with the form's step. `accept(start)` may still refuse a match.
template <FormKind K, class Accept>
bool linearFrom(const Form& form, const unsigned char* b, std::size_t size, std::size_t from, const LowerMap& fold,
                const UnitLowering* lowering, const Accept& accept) {
  const std::size_t m = form.symbols.size();
  std::size_t j = 0;
  for (std::size_t at = from;;) {
    const Symbol s = symbolAt<K>(b, size, at, fold, lowering);
    if (s.length == 0) return false;
    while (j > 0 && s.value != form.symbols[j]) j = form.failure[j - 1];
    if (s.value == form.symbols[j]) ++j;
    at += s.length;
    if (j == m) {
      if (accept(at - form.longest)) return true;  // fixed-length forms only ask
      j = form.failure[m - 1];
    }
  }
}

// The same matcher over a form of units of one or two bytes (Words),
// comparing many bytes at a time (`sameBytes`, the kernel's), and starting
// afresh after a unit that no match holds instead of falling back through
// the table: data made of the text's own bytes passes at many bytes a step.
// Still linear: each step moves on in the bytes or falls back in the text.
template <class Accept>
bool linearByWords(const Form& form, const unsigned char* b, std::size_t size, std::size_t from,
                   FormScan::SameBytes sameBytes, const Accept& accept) {
  const FormFinder::Words& words = form.words;
  const std::size_t unit = words.unit;
  const bool utf8 = unit == 0;
  const std::size_t m = form.symbols.size();
  const auto byteOf = [&](std::size_t symbol) { return utf8 ? words.starts[symbol] : symbol * unit; };
  const std::size_t bytes = byteOf(m);
  std::size_t j = 0;  // symbols matched
  for (std::size_t at = from; at < size;) {
    if (j == 0) {
      // Most places begin no match: they are passed without the call.
      while (at < size && (b[at] & words.mask[0]) != words.want[0])
        at += utf8 ? utf8TokenAt(b + at, size - at).length : unit;
      if (at >= size) break;
    }
    const std::size_t begin = byteOf(j);
    const std::size_t same =
        sameBytes(b + at, words.mask.data() + begin, words.want.data() + begin, std::min(bytes - begin, size - at));
    // Whole symbols only: the bytes after them begin a symbol of the content.
    std::size_t k = j;
    if (utf8) {
      while (k < m && words.starts[k + 1] - begin <= same) ++k;
    } else {
      k = j + same / unit;
    }
    at += byteOf(k) - begin;
    j = k;
    if (j == m) {
      if (accept(at - bytes)) return true;
      j = form.failure[m - 1];
      continue;
    }
    if (at >= size) break;
    const std::size_t length = utf8 ? utf8TokenAt(b + at, size - at).length : unit;
    if (at + length > size) break;
    bool held = true;
    for (std::size_t i = 0; i < length; ++i) held = held && words.held[utf8 ? 0 : i][b[at + i]];
    if (!held) {
      j = 0;
      at += length;
    } else if (j == 0) {
      at += length;
    } else {
      j = form.failure[j - 1];
    }
  }
  return false;
}

using ByteCounts = std::array<std::uint32_t, 256>;

// How often each byte stands in a piece: in all of a small one, in eight
// windows spread over a large one.
ByteCounts countsOf(const unsigned char* bytes, std::size_t size) {
  ByteCounts counts{};
  constexpr std::size_t Window = 2048, Windows = 8;
  const auto count = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) ++counts[bytes[i]];
  };
  if (size <= Window * Windows) {
    count(0, size);
  } else {
    for (std::size_t w = 0; w < Windows; ++w) {
      const std::size_t from = (size - Window) / (Windows - 1) * w;
      count(from, from + Window);
    }
  }
  return counts;
}

// The probes again, for one piece: among the places rarest in its bytes,
// the two that stand together least often in a sample of its starts, the
// rarer first. A text of frequent bytes ("e  e  e  e") has a pair that
// prose rarely holds (two blanks) although each of its bytes is common.
// Returns whether they still stand together at many starts.
bool chooseForPiece(const Form& form, const ByteCounts& counts, const unsigned char* bytes, std::size_t size,
                    Probe& first, Probe& second) {
  constexpr std::uint64_t Unusable = std::numeric_limits<std::uint64_t>::max();
  const auto cost = [&](const Probe& place) {
    if (place.count == 0) return Unusable;
    std::uint64_t sum = 0;
    for (int k = 0; k < place.count; ++k) sum += counts[place.values[static_cast<std::size_t>(k)]];
    return sum;
  };
  constexpr std::size_t Most = 6;
  std::array<const Probe*, Most> rare{};
  std::array<std::uint64_t, Most> costs{};
  std::size_t found = 0;
  const auto offer = [&](const Probe& place) {
    const std::uint64_t c = cost(place);
    if (c == Unusable) return;
    for (std::size_t k = 0; k < found; ++k)
      if (rare[k]->offset == place.offset) return;
    std::size_t at = found < Most ? found++ : Most;
    if (at == Most && c >= costs[Most - 1]) return;
    if (at == Most) at = Most - 1;
    while (at > 0 && costs[at - 1] > c) {
      rare[at] = rare[at - 1];
      costs[at] = costs[at - 1];
      --at;
    }
    rare[at] = &place;
    costs[at] = c;
  };
  offer(form.first);
  offer(form.second);
  for (const Probe& place : form.places) offer(place);
  if (found == 0) {
    first = form.first;
    second = form.second;
    return true;
  }
  if (found == 1 || costs[0] == 0) {
    first = *rare[0];
    second = *rare[found > 1 ? 1 : 0];
    return costs[0] != 0;
  }
  // Starts from which every place of the pairs lies in the piece.
  constexpr std::size_t Window = 512, Windows = 4;
  std::size_t reach = 0;
  for (std::size_t k = 0; k < found; ++k) reach = std::max(reach, rare[k]->offset + 1);
  if (size < reach) {
    first = *rare[0];
    second = *rare[1];
    return true;
  }
  const std::size_t starts = size - reach + 1;
  std::uint64_t bestJoint = Unusable, sampled = 0;
  std::size_t bestA = 0, bestB = 1;
  for (std::size_t x = 0; x < found; ++x)
    for (std::size_t y = x + 1; y < found; ++y) {
      const Probe& a = *rare[x];
      const Probe& b = *rare[y];
      std::uint64_t joint = 0;
      for (std::size_t w = 0; w < Windows; ++w) {
        const std::size_t from = starts <= Window ? 0 : (starts - Window) / (Windows - 1) * w;
        const std::size_t to = std::min(starts, from + Window);
        for (std::size_t s = from; s < to; ++s) joint += a.table[bytes[s + a.offset]] && b.table[bytes[s + b.offset]];
        if (x == 0 && y == 1) sampled += to - from;
        if (starts <= Window) break;
      }
      if (joint < bestJoint) {
        bestJoint = joint;
        bestA = x;
        bestB = y;
      }
    }
  first = *rare[bestA];
  second = *rare[bestB];
  return bestJoint * 64 > sampled;
}

}  // namespace

bool FormFinder::foundWith(Kernel kernel, const Piece& piece) const {
  if (empty_) return true;
  // A form whose candidates come too dense gets probes chosen from the
  // piece's own bytes, and the piece is scanned again from its start, once.
  std::array<Probe, 8> chosen;
  std::array<bool, 4> chosenAgain{}, stillDense{};
  for (int round = 0; round < 2; ++round) {
    Scan scan{*this, piece};
    scan.budget = budgetPerByte_ * piece.size + budgetExtra_;
    const std::size_t choiceBudget = choicePerKiB_ * (piece.size / 1024) + choiceExtra_;
    if (round == 0) scan.choiceBudget = choiceBudget;
    scan.paired = round > 0;
    setUp(scan, chosen, chosenAgain);
    if (scan.count == 0) return false;
    // A form that stays as dense with its new probes goes on with its
    // linear matcher as early.
    for (std::size_t i = 0; i < scan.count; ++i)
      if (stillDense[i]) scan.active[i].work = scan.budget - std::min(scan.budget, choiceBudget);
    if (scanWith(kernel, scan)) return true;
    if (!scan.chooseAgain) return false;
    // Every form chooses again, so that none keeps a first probe that it
    // shared with the dense one but that the piece is full of.
    const unsigned char* counted[2] = {nullptr, nullptr};
    ByteCounts counts[2];
    for (std::size_t i = 0; i < scan.count; ++i) {
      const Scan::Active& a = scan.active[i];
      const std::size_t c = counted[0] == nullptr || counted[0] == a.base ? 0 : 1;
      if (counted[c] != a.base) {
        counted[c] = a.base;
        counts[c] = countsOf(a.base, piece.size);
      }
      const bool together = chooseForPiece(*a.form, counts[c], a.base, piece.size, chosen[2 * i], chosen[2 * i + 1]);
      chosenAgain[i] = true;
      stillDense[i] = a.dense && together;
    }
  }
  return false;
}

void FormFinder::setUp(Scan& scan, const std::array<Probe, 8>& chosen, const std::array<bool, 4>& chosenAgain) const {
  const Piece& piece = scan.piece;
  for (const Form& f : forms_) {
    Scan::Active a;
    a.form = &f;
    a.base = piece.bytes;
    std::size_t from = 0;
    switch (f.kind) {
      case FormKind::Ansi:
        a.base = piece.ansiBytes ? piece.ansiBytes : piece.bytes;
        from = doubleByte_ ? piece.ansiFrom : 0;
        a.knownStart = from;
        break;
      case FormKind::Utf8:
        break;
      case FormKind::Utf16Le:
        if (piece.order == UnitOrder::BigEndian) continue;
        if (piece.order == UnitOrder::LittleEndian) a.parity = static_cast<int>(piece.fileOffset & 1);
        break;
      case FormKind::Utf16Be:
        if (piece.order != UnitOrder::BigEndian) continue;
        a.parity = static_cast<int>(piece.fileOffset & 1);
        break;
    }
    if (piece.size < f.shortest || piece.size - f.shortest < from) continue;
    a.first = chosenAgain[scan.count] ? &chosen[2 * scan.count] : &f.first;
    a.second = chosenAgain[scan.count] ? &chosen[2 * scan.count + 1] : &f.second;
    a.lo = from + a.first->offset;
    a.hi = piece.size - f.shortest + a.first->offset;
    a.delta = static_cast<std::ptrdiff_t>(a.second->offset) - static_cast<std::ptrdiff_t>(a.first->offset);
    a.group = scan.count;
    for (std::size_t g = 0; g < scan.count; ++g) {
      const Scan::Active& other = scan.active[g];
      if (other.base == a.base && other.first->count > 0 && other.first->values == a.first->values &&
          other.first->count == a.first->count) {
        a.group = g;
        break;
      }
    }
    scan.active[scan.count++] = a;
    scan.tLo = std::min(scan.tLo, a.lo);
    scan.tHi = std::max(scan.tHi, a.hi);
  }
}

bool FormFinder::scanWith(Kernel kernel, Scan& scan) const {
  switch (kernel == Kernel::Best ? kernel_ : kernel) {
    case Kernel::Avx2:
      scan.sameBytes = avx2::sameBytes;
      return avx2::vectorScan(scan);
    case Kernel::Sse2:
      scan.sameBytes = sse2::sameBytes;
      return sse2::vectorScan(scan);
    default:
      scan.sameBytes = scalarSameBytes;
      return scalarScan(scan);
  }
}

bool FormFinder::confirm(Scan& scan, std::size_t index, std::size_t start) const {
  Scan::Active& a = scan.active[index];
  if (a.parity >= 0 && static_cast<int>(start & 1) != a.parity) return false;
  const Form& f = *a.form;
  const unsigned char* b = a.base;
  const std::size_t size = scan.piece.size;
  auto onCharacterStart = [&](std::size_t at) {
    if (!doubleByte_ || f.kind != FormKind::Ansi) return true;
    if (isCharacterStartAfter(b, a.knownStart, at, facts_)) return true;
    a.knownStart = at + 1;  // `at` is a second byte, so a character begins after it
    // In a UTF-8 file an ASCII text begins a character after any whole one.
    return ansiAlsoUtf8_ && endsWithUtf8Character(scan.piece.bytes, 0, at);
  };
  if (a.work >= scan.choiceBudget) {
    // Candidates come denser than the probes are worth: the piece is
    // scanned again with others.
    a.dense = true;
    scan.askToChooseAgain();
    return false;
  }
  if (a.work >= scan.budget) {
    // Confirming has cost more than the piece is long: the rest of the
    // piece goes to the linear matcher, once.
    a.live = false;
    switch (f.kind) {
      case FormKind::Ansi:
        if (f.words.comparable) return linearByWords(f, b, size, start, scan.sameBytes, onCharacterStart);
        return linearFrom<FormKind::Ansi>(f, b, size, start, ansiFold_, lowering_, onCharacterStart);
      case FormKind::Utf8:
        if (f.words.comparable)
          return linearByWords(f, b, size, start, scan.sameBytes, [](std::size_t) { return true; });
        return linearFrom<FormKind::Utf8>(f, b, size, start, ansiFold_, lowering_, [](std::size_t) { return true; });
      case FormKind::Utf16Le:
      case FormKind::Utf16Be: {
        // Each parity is its own run of units.
        auto run = [&](std::size_t from) {
          if (a.parity >= 0 && static_cast<int>(from & 1) != a.parity) return false;
          if (f.words.comparable)
            return linearByWords(f, b, size, from, scan.sameBytes, [](std::size_t) { return true; });
          return f.kind == FormKind::Utf16Le ? linearFrom<FormKind::Utf16Le>(f, b, size, from, ansiFold_, lowering_,
                                                                             [](std::size_t) { return true; })
                                             : linearFrom<FormKind::Utf16Be>(f, b, size, from, ansiFold_, lowering_,
                                                                             [](std::size_t) { return true; });
        };
        return run(start) || run(start + 1);
      }
    }
    return false;
  }
  bool matched = false;
  switch (f.kind) {
    case FormKind::Ansi:
      matched = matchesAt<FormKind::Ansi>(f, b, size, start, ansiFold_, lowering_, a.work);
      break;
    case FormKind::Utf8:
      matched = matchesAt<FormKind::Utf8>(f, b, size, start, ansiFold_, lowering_, a.work);
      break;
    case FormKind::Utf16Le:
      matched = matchesAt<FormKind::Utf16Le>(f, b, size, start, ansiFold_, lowering_, a.work);
      break;
    case FormKind::Utf16Be:
      matched = matchesAt<FormKind::Utf16Be>(f, b, size, start, ansiFold_, lowering_, a.work);
      break;
  }
  return matched && onCharacterStart(start);
}

FormFinder::Kernel FormFinder::kernelFor(const VectorSets& sets) {
  if (sets.avx2) return Kernel::Avx2;
  return sets.sse2 ? Kernel::Sse2 : Kernel::Scalar;
}

namespace {

constexpr std::size_t NoEnd = static_cast<std::size_t>(-1);

// The end of a match of `form` that begins at `start`, or NoEnd.
template <FormKind K>
std::size_t matchEndAt(const Form& form, const unsigned char* b, std::size_t size, std::size_t start,
                       const LowerMap& fold, const UnitLowering* lowering) {
  std::size_t at = start;
  for (const std::uint32_t symbol : form.symbols) {
    const Symbol s = symbolAt<K>(b, size, at, fold, lowering);
    if (s.length == 0 || s.value != symbol) return NoEnd;
    at += s.length;
  }
  return at;
}

struct Span {
  std::size_t start = 0, end = 0;
};

// The form's first match from `from` on, by its linear matcher. That matcher
// names a match by its end; a form whose matches differ in length (a UTF-8
// character of two lengths) finds its start among the lengths it may have.
template <FormKind K, class Accept>
std::optional<Span> firstOfForm(const Form& form, const unsigned char* b, std::size_t size, std::size_t from,
                                const LowerMap& fold, const UnitLowering* lowering, const Accept& accept) {
  std::optional<Span> found;
  linearFrom<K>(form, b, size, from, fold, lowering, [&](std::size_t named) {
    const std::size_t end = named + form.longest;  // undoes the matcher's subtraction, wrapped or not
    const std::size_t lowest = end >= form.longest ? std::max(from, end - form.longest) : from;
    for (std::size_t s = lowest; s + form.shortest <= end; ++s)
      if (matchEndAt<K>(form, b, size, s, fold, lowering) == end && accept(s)) {
        found = Span{s, end};
        return true;
      }
    return false;
  });
  return found;
}

}  // namespace

std::optional<FormFinder::Match> FormFinder::firstIn(const Piece& piece) const {
  if (empty_ || !foundIn(piece)) return std::nullopt;
  std::optional<Match> first;
  auto keep = [&first](const std::optional<Span>& span, FormKind kind) {
    if (span && (!first || span->start < first->start)) first = Match{span->start, span->end, kind};
  };
  const auto any = [](std::size_t) { return true; };
  for (const Form& f : forms_) {
    switch (f.kind) {
      case FormKind::Ansi: {
        const unsigned char* const b = piece.ansiBytes ? piece.ansiBytes : piece.bytes;
        const std::size_t from = doubleByte_ ? piece.ansiFrom : 0;
        std::size_t knownStart = from;
        const auto onCharacterStart = [&](std::size_t at) {
          if (!doubleByte_) return true;
          if (isCharacterStartAfter(b, knownStart, at, facts_)) return true;
          knownStart = at + 1;
          // As the scan confirms: in a UTF-8 file after any whole character.
          return ansiAlsoUtf8_ && endsWithUtf8Character(piece.bytes, 0, at);
        };
        keep(firstOfForm<FormKind::Ansi>(f, b, piece.size, from, ansiFold_, lowering_, onCharacterStart), f.kind);
        break;
      }
      case FormKind::Utf8:
        keep(firstOfForm<FormKind::Utf8>(f, piece.bytes, piece.size, 0, ansiFold_, lowering_, any), f.kind);
        break;
      case FormKind::Utf16Le:
      case FormKind::Utf16Be: {
        const bool big = f.kind == FormKind::Utf16Be;
        if (big != (piece.order == UnitOrder::BigEndian)) break;
        // A marked file's units stand at the mark's parity; elsewhere at either.
        const int parity = piece.order == UnitOrder::Unmarked ? -1 : static_cast<int>(piece.fileOffset & 1);
        for (std::size_t from = 0; from < 2; ++from) {
          if (parity >= 0 && static_cast<int>(from) != parity) continue;
          keep(big ? firstOfForm<FormKind::Utf16Be>(f, piece.bytes, piece.size, from, ansiFold_, lowering_, any)
                   : firstOfForm<FormKind::Utf16Le>(f, piece.bytes, piece.size, from, ansiFold_, lowering_, any),
               f.kind);
        }
        break;
      }
    }
  }
  return first;
}
