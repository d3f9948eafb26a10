#include "engine/match/form_finder.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <unordered_map>

#include "engine/match/containment.h"
#include "engine/match/vector_target.h"

namespace {

using Form = FormFinder::Form;
using FormKind = FormFinder::FormKind;
using Probe = FormFinder::Probe;

constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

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
  }

 private:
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

bool ansiForm(Form& form, const std::string& ansi, const LowerMap& fold) {
  form.kind = FormKind::Ansi;
  ProbeChooser places(false, nullptr);
  for (std::size_t i = 0; i < ansi.size(); ++i) {
    const auto want = static_cast<unsigned char>(ansi[i]);
    form.symbols.push_back(want);
    Place place{i, {}};
    for (unsigned b = 0; b < 256; ++b) place.values[b] = fold[b] == want;
    places.consider(place);
  }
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
  }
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
                       const UnitLowering* lowering)
    : ansiFold_(ansiFold),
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

// One piece's search: the forms its file may hold, each with where its
// candidates may begin and what confirming them has cost.
struct FormFinder::Scan {
  struct Active {
    const Form* form = nullptr;
    const unsigned char* base = nullptr;
    std::size_t lo = 0, hi = 0;  // anchor places whose starts lie in the piece
    std::ptrdiff_t delta = 0;    // second probe's place from the first's
    int parity = -1;             // the starts' required parity, or -1
    std::size_t work = 0;
    std::size_t knownStart = 0;  // double-byte ANSI form: a known character start
    std::size_t group = 0;       // the first form with the same first probe over the same bytes
    bool live = true;
  };
  const Piece& piece;
  std::array<Active, 4> active{};
  std::size_t count = 0;
  std::size_t budget = 0;
  std::size_t tLo = NotFound, tHi = 0;
};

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

}  // namespace

bool FormFinder::foundWith(Kernel kernel, const Piece& piece) const {
  if (empty_) return true;
  Scan scan{piece};
  scan.budget = budgetPerByte_ * piece.size + budgetExtra_;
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
    a.lo = from + f.first.offset;
    a.hi = piece.size - f.shortest + f.first.offset;
    a.delta = static_cast<std::ptrdiff_t>(f.second.offset) - static_cast<std::ptrdiff_t>(f.first.offset);
    a.group = scan.count;
    for (std::size_t g = 0; g < scan.count; ++g) {
      const Scan::Active& other = scan.active[g];
      if (other.base == a.base && other.form->first.count > 0 && other.form->first.values == f.first.values &&
          other.form->first.count == f.first.count) {
        a.group = g;
        break;
      }
    }
    scan.active[scan.count++] = a;
    scan.tLo = std::min(scan.tLo, a.lo);
    scan.tHi = std::max(scan.tHi, a.hi);
  }
  if (scan.count == 0) return false;
  if (kernel == Kernel::Best) kernel = processorHasAvx2() ? Kernel::Avx2 : Kernel::Sse2;
  switch (kernel) {
    case Kernel::Avx2:
      return avx2Kernel(scan);
    case Kernel::Sse2:
      return sse2Kernel(scan);
    default:
      return scalarKernel(scan);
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
  if (a.work >= scan.budget) {
    // Confirming has cost more than the piece is long: the rest of the
    // piece goes to the linear matcher, once.
    a.live = false;
    switch (f.kind) {
      case FormKind::Ansi:
        return linearFrom<FormKind::Ansi>(f, b, size, start, ansiFold_, lowering_, onCharacterStart);
      case FormKind::Utf8:
        return linearFrom<FormKind::Utf8>(f, b, size, start, ansiFold_, lowering_, [](std::size_t) { return true; });
      case FormKind::Utf16Le:
      case FormKind::Utf16Be: {
        // Each parity is its own run of units.
        auto run = [&](std::size_t from) {
          if (a.parity >= 0 && static_cast<int>(from & 1) != a.parity) return false;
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

bool FormFinder::lanes(Scan& scan, std::size_t index, std::size_t from, std::size_t to) const {
  Scan::Active& a = scan.active[index];
  const Form& f = *a.form;
  for (std::size_t t = from; t <= to && a.live; ++t)
    if (f.first.table[a.base[t]] && f.second.table[a.base[t + static_cast<std::size_t>(a.delta)]] &&
        confirm(scan, index, t - f.first.offset))
      return true;
  return false;
}

bool FormFinder::scalarKernel(Scan& scan) const {
  for (std::size_t t = scan.tLo; t <= scan.tHi; ++t)
    for (std::size_t i = 0; i < scan.count; ++i) {
      const Scan::Active& a = scan.active[i];
      if (a.live && t >= a.lo && t <= a.hi && lanes(scan, i, t, t)) return true;
    }
  return false;
}

KESTRUNE_TARGET("sse2")
inline __m128i hits16(__m128i x, const __m128i* values, int count) {
  __m128i hit = _mm_cmpeq_epi8(x, values[0]);
  switch (count) {
    case 4:
      hit = _mm_or_si128(hit, _mm_cmpeq_epi8(x, values[3]));
      [[fallthrough]];
    case 3:
      hit = _mm_or_si128(hit, _mm_cmpeq_epi8(x, values[2]));
      [[fallthrough]];
    case 2:
      hit = _mm_or_si128(hit, _mm_cmpeq_epi8(x, values[1]));
      break;
    default:
      break;
  }
  return hit;
}

KESTRUNE_TARGET("sse2")
bool FormFinder::sse2Kernel(Scan& scan) const {
  constexpr std::size_t Width = 16;
  const std::size_t size = scan.piece.size;
  __m128i a[4][4], b[4][4];
  for (std::size_t i = 0; i < scan.count; ++i)
    for (std::size_t k = 0; k < 4; ++k) {
      a[i][k] = _mm_set1_epi8(static_cast<char>(scan.active[i].form->first.values[k]));
      b[i][k] = _mm_set1_epi8(static_cast<char>(scan.active[i].form->second.values[k]));
    }
  // Where every form's candidates lie in the piece and every probe fits a
  // vector, the anchor bytes are tested first, and the rest only in the few
  // blocks where one of them stands.
  bool fast = true;
  std::size_t midLo = 0, midHi = NotFound;
  std::size_t leaders[4];
  std::size_t groups = 0;
  for (std::size_t i = 0; i < scan.count; ++i) {
    const Scan::Active& f = scan.active[i];
    fast = fast && f.form->first.count > 0 && f.form->second.count > 0;
    midLo = std::max(midLo, f.lo);
    midHi = std::min(midHi, f.hi);
    if (f.group == i) leaders[groups++] = i;
  }
  std::size_t t = scan.tLo;
  while (t <= scan.tHi && size - t >= Width) {
    if (fast && t >= midLo && t <= midHi && midHi - t >= Width - 1) {
      const std::size_t last = midHi - (Width - 1);
      // Most blocks hold no anchor byte at all: with one or two anchors of
      // one or two values each, they are passed at one load and two
      // compares an anchor, everything kept in registers.
      const Scan::Active& lead0 = scan.active[leaders[0]];
      const Scan::Active& lead1 = scan.active[leaders[groups > 1 ? 1 : 0]];
      const bool quick = groups <= 2 && lead0.form->first.count <= 2 && lead1.form->first.count <= 2;
      const unsigned char* const quick0 = lead0.base;
      const unsigned char* const quick1 = lead1.base;
      const __m128i p0 = a[leaders[0]][0], q0 = a[leaders[0]][lead0.form->first.count > 1 ? 1 : 0];
      const __m128i p1 = a[leaders[groups > 1 ? 1 : 0]][0],
                    q1 = a[leaders[groups > 1 ? 1 : 0]][lead1.form->first.count > 1 ? 1 : 0];
      for (; t <= last; t += Width) {
        if (quick) {
          if (groups == 1) {
            while (t <= last) {
              const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(quick0 + t));
              if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, p0), _mm_cmpeq_epi8(x, q0)))) break;
              t += Width;
            }
          } else {
            while (t <= last) {
              const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(quick0 + t));
              const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(quick1 + t));
              const __m128i hitX = _mm_or_si128(_mm_cmpeq_epi8(x, p0), _mm_cmpeq_epi8(x, q0));
              const __m128i hitY = _mm_or_si128(_mm_cmpeq_epi8(y, p1), _mm_cmpeq_epi8(y, q1));
              if (_mm_movemask_epi8(_mm_or_si128(hitX, hitY))) break;
              t += Width;
            }
          }
          if (t > last) break;
        }
        __m128i hitsOf[4];
        unsigned any = 0;
        for (std::size_t g = 0; g < groups; ++g) {
          const std::size_t i = leaders[g];
          const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(scan.active[i].base + t));
          hitsOf[i] = hits16(x, a[i], scan.active[i].form->first.count);
          any |= static_cast<unsigned>(_mm_movemask_epi8(hitsOf[i]));
        }
        if (!any) continue;
        for (std::size_t i = 0; i < scan.count; ++i) {
          Scan::Active& f = scan.active[i];
          const __m128i y =
              _mm_loadu_si128(reinterpret_cast<const __m128i*>(f.base + t + static_cast<std::size_t>(f.delta)));
          auto mask = static_cast<std::uint32_t>(
              _mm_movemask_epi8(_mm_and_si128(hitsOf[f.group], hits16(y, b[i], f.form->second.count))));
          while (mask && f.live) {
            if (confirm(scan, i, t + static_cast<std::size_t>(std::countr_zero(mask)) - f.form->first.offset))
              return true;
            mask &= mask - 1;
          }
          fast = fast && f.live;
        }
        if (!fast) {
          t += Width;
          break;
        }
      }
      continue;
    }
    // Near the piece's ends, or with a form gone linear: form by form.
    __m128i hitsOf[4];
    bool have[4] = {false, false, false, false};
    for (std::size_t i = 0; i < scan.count; ++i) {
      Scan::Active& f = scan.active[i];
      if (!f.live || t + Width - 1 < f.lo || t > f.hi) continue;
      const Form& form = *f.form;
      if (form.first.count == 0 || form.second.count == 0 || t < f.lo || t + Width - 1 > f.hi) {
        if (lanes(scan, i, std::max(t, f.lo), std::min(t + Width - 1, f.hi))) return true;
        continue;
      }
      const std::size_t g = f.group;
      if (!have[g]) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f.base + t));
        hitsOf[g] = hits16(x, a[g], form.first.count);
        have[g] = true;
      }
      const __m128i y =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(f.base + t + static_cast<std::size_t>(f.delta)));
      auto mask =
          static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_and_si128(hitsOf[g], hits16(y, b[i], form.second.count))));
      while (mask && f.live) {
        if (confirm(scan, i, t + static_cast<std::size_t>(std::countr_zero(mask)) - form.first.offset)) return true;
        mask &= mask - 1;
      }
    }
    t += Width;
  }
  for (std::size_t i = 0; i < scan.count; ++i) {
    const Scan::Active& f = scan.active[i];
    if (f.live && t <= f.hi && lanes(scan, i, std::max(t, f.lo), f.hi)) return true;
  }
  return false;
}

KESTRUNE_TARGET("avx2")
inline __m256i hits32(__m256i x, const __m256i* values, int count) {
  __m256i hit = _mm256_cmpeq_epi8(x, values[0]);
  switch (count) {
    case 4:
      hit = _mm256_or_si256(hit, _mm256_cmpeq_epi8(x, values[3]));
      [[fallthrough]];
    case 3:
      hit = _mm256_or_si256(hit, _mm256_cmpeq_epi8(x, values[2]));
      [[fallthrough]];
    case 2:
      hit = _mm256_or_si256(hit, _mm256_cmpeq_epi8(x, values[1]));
      break;
    default:
      break;
  }
  return hit;
}

KESTRUNE_TARGET("avx2")
bool FormFinder::avx2Kernel(Scan& scan) const {
  constexpr std::size_t Width = 32;
  const std::size_t size = scan.piece.size;
  __m256i a[4][4], b[4][4];
  for (std::size_t i = 0; i < scan.count; ++i)
    for (std::size_t k = 0; k < 4; ++k) {
      a[i][k] = _mm256_set1_epi8(static_cast<char>(scan.active[i].form->first.values[k]));
      b[i][k] = _mm256_set1_epi8(static_cast<char>(scan.active[i].form->second.values[k]));
    }
  // Where every form's candidates lie in the piece and every probe fits a
  // vector, the anchor bytes are tested first, and the rest only in the few
  // blocks where one of them stands.
  bool fast = true;
  std::size_t midLo = 0, midHi = NotFound;
  std::size_t leaders[4];
  std::size_t groups = 0;
  for (std::size_t i = 0; i < scan.count; ++i) {
    const Scan::Active& f = scan.active[i];
    fast = fast && f.form->first.count > 0 && f.form->second.count > 0;
    midLo = std::max(midLo, f.lo);
    midHi = std::min(midHi, f.hi);
    if (f.group == i) leaders[groups++] = i;
  }
  std::size_t t = scan.tLo;
  while (t <= scan.tHi && size - t >= Width) {
    if (fast && t >= midLo && t <= midHi && midHi - t >= Width - 1) {
      const std::size_t last = midHi - (Width - 1);
      // Most blocks hold no anchor byte at all: with one or two anchors of
      // one or two values each, they are passed at one load and two
      // compares an anchor, everything kept in registers.
      const Scan::Active& lead0 = scan.active[leaders[0]];
      const Scan::Active& lead1 = scan.active[leaders[groups > 1 ? 1 : 0]];
      const bool quick = groups <= 2 && lead0.form->first.count <= 2 && lead1.form->first.count <= 2;
      const unsigned char* const quick0 = lead0.base;
      const unsigned char* const quick1 = lead1.base;
      const __m256i p0 = a[leaders[0]][0], q0 = a[leaders[0]][lead0.form->first.count > 1 ? 1 : 0];
      const __m256i p1 = a[leaders[groups > 1 ? 1 : 0]][0],
                    q1 = a[leaders[groups > 1 ? 1 : 0]][lead1.form->first.count > 1 ? 1 : 0];
      for (; t <= last; t += Width) {
        if (quick) {
          if (groups == 1) {
            while (t <= last) {
              const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(quick0 + t));
              if (_mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(x, p0), _mm256_cmpeq_epi8(x, q0)))) break;
              t += Width;
            }
          } else {
            while (t <= last) {
              const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(quick0 + t));
              const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(quick1 + t));
              const __m256i hitX = _mm256_or_si256(_mm256_cmpeq_epi8(x, p0), _mm256_cmpeq_epi8(x, q0));
              const __m256i hitY = _mm256_or_si256(_mm256_cmpeq_epi8(y, p1), _mm256_cmpeq_epi8(y, q1));
              if (_mm256_movemask_epi8(_mm256_or_si256(hitX, hitY))) break;
              t += Width;
            }
          }
          if (t > last) break;
        }
        __m256i hitsOf[4];
        unsigned any = 0;
        for (std::size_t g = 0; g < groups; ++g) {
          const std::size_t i = leaders[g];
          const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(scan.active[i].base + t));
          hitsOf[i] = hits32(x, a[i], scan.active[i].form->first.count);
          any |= static_cast<unsigned>(_mm256_movemask_epi8(hitsOf[i]));
        }
        if (!any) continue;
        for (std::size_t i = 0; i < scan.count; ++i) {
          Scan::Active& f = scan.active[i];
          const __m256i y =
              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(f.base + t + static_cast<std::size_t>(f.delta)));
          auto mask = static_cast<std::uint32_t>(
              _mm256_movemask_epi8(_mm256_and_si256(hitsOf[f.group], hits32(y, b[i], f.form->second.count))));
          while (mask && f.live) {
            if (confirm(scan, i, t + static_cast<std::size_t>(std::countr_zero(mask)) - f.form->first.offset))
              return true;
            mask &= mask - 1;
          }
          fast = fast && f.live;
        }
        if (!fast) {
          t += Width;
          break;
        }
      }
      continue;
    }
    // Near the piece's ends, or with a form gone linear: form by form.
    __m256i hitsOf[4];
    bool have[4] = {false, false, false, false};
    for (std::size_t i = 0; i < scan.count; ++i) {
      Scan::Active& f = scan.active[i];
      if (!f.live || t + Width - 1 < f.lo || t > f.hi) continue;
      const Form& form = *f.form;
      if (form.first.count == 0 || form.second.count == 0 || t < f.lo || t + Width - 1 > f.hi) {
        if (lanes(scan, i, std::max(t, f.lo), std::min(t + Width - 1, f.hi))) return true;
        continue;
      }
      const std::size_t g = f.group;
      if (!have[g]) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(f.base + t));
        hitsOf[g] = hits32(x, a[g], form.first.count);
        have[g] = true;
      }
      const __m256i y =
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(f.base + t + static_cast<std::size_t>(f.delta)));
      auto mask = static_cast<std::uint32_t>(
          _mm256_movemask_epi8(_mm256_and_si256(hitsOf[g], hits32(y, b[i], form.second.count))));
      while (mask && f.live) {
        if (confirm(scan, i, t + static_cast<std::size_t>(std::countr_zero(mask)) - form.first.offset)) return true;
        mask &= mask - 1;
      }
    }
    t += Width;
  }
  for (std::size_t i = 0; i < scan.count; ++i) {
    const Scan::Active& f = scan.active[i];
    if (f.live && t <= f.hi && lanes(scan, i, std::max(t, f.lo), f.hi)) return true;
  }
  return false;
}

bool FormFinder::processorHasAvx2() { return NeedleFinder::processorHasAvx2(); }

namespace {

// The end of a match of `form` that begins at `start`, or NotFound.
template <FormKind K>
std::size_t matchEndAt(const Form& form, const unsigned char* b, std::size_t size, std::size_t start,
                       const LowerMap& fold, const UnitLowering* lowering) {
  std::size_t at = start;
  for (const std::uint32_t symbol : form.symbols) {
    const Symbol s = symbolAt<K>(b, size, at, fold, lowering);
    if (s.length == 0 || s.value != symbol) return NotFound;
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
