/*
 * Searches small contents built in memory for a text spelled in a single-byte or double-byte code
 * page, UTF-8 and UTF-16, and compares the answers with fixed tables or with a slow reference
 * rule. A text becomes a needle, textForms turns the needle into one form per encoding, and a
 * finder built from those forms is asked about the content either in one piece through a chosen
 * kernel or in small pieces through a stream search. Copies of a finder with zeroed budgets drive
 * the linear matcher and the choice of probes from the first candidate on, so that these paths run
 * on short contents too. The case-insensitive finders mostly share one lowering table, to which
 * they are handed a pointer, so the table has to outlive them.
 */
#include "engine/match/form_finder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/scan/stream_search.h"
#include "support/form_finders.h"
#include "support/form_reference.h"
#include "support/memory_source.h"
#include "support/unit_lowerings.h"

namespace {

using Kind = FormFinder::FormKind;
using Kernel = FormFinder::Kernel;

// Kept at namespace scope because loweringFor hands out its address: finders built inside a test
// use that address after finderOf has returned.
const UnitLowering Lowering = testUnitLowering();

// Spells each unit low byte first and adds no byte order mark, so a test that wants a marked file
// puts FF FE in front itself. For example, U+0141 becomes 41 01.
std::string le(std::u16string_view text) {
  std::string out;
  for (const char16_t u : text) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

// The same with the high byte first, so U+0141 becomes 01 41; the mark FE FF is again left to the
// caller.
std::string be(std::u16string_view text) {
  std::string out;
  for (const char16_t u : text) {
    out += static_cast<char>(u >> 8);
    out += static_cast<char>(u & 0xFF);
  }
  return out;
}

// The needle as the program makes it in code page 1252, where `ansi` spells it.
SearchNeedle needleOf(std::u16string text, bool caseSensitive, std::optional<std::string> ansi) {
  return SearchNeedle{std::move(text), std::move(ansi), caseSensitive};
}

// A null pointer stands for exact comparison. textForms, the finder and the reference rule are
// given the same result for one needle, since a text lowered on one side only would miss its own
// capitals.
const UnitLowering* loweringFor(const SearchNeedle& needle) { return needle.caseSensitive ? nullptr : &Lowering; }

// The ANSI form is folded by `ansiFold`, the Unicode forms by the lowering table, so a caller has
// to pass an `ansiFold` that fits the needle: identityLowerMap() for a case-sensitive one, a
// folding map otherwise. The forms are made with the same lowering as the finder gets.
FormFinder finderOf(const SearchNeedle& needle, const LowerMap& ansiFold, const CodePageFacts& facts = {}) {
  return FormFinder(textForms(needle, loweringFor(needle)), ansiFold, facts, loweringFor(needle),
                    FormFinder::kernelFor(testProcessorVectorSets()));
}

// The whole content as one piece, through every kernel the processor has.
bool foundInWhole(const FormFinder& finder, std::string_view content, Kernel kernel) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
  // The unit order is worked out from the content's own first bytes, so a content that begins with
  // FF FE or FE FF is searched as a marked file, with no flag from the test.
  return finder.foundWith(kernel, Piece{bytes, bytes, content.size(), 0, 0, unitOrderOf(bytes, content.size())});
}

std::vector<Kernel> kernels() { return runnableKernels(); }

// Read in pieces of `piece` bytes, `readSize` at a time.
bool foundInPieces(const FormFinder& finder, std::string_view content, std::size_t piece,
                   std::size_t readSize = 1 << 20) {
  // A new search for each call, so nothing read for one content can carry over to the next.
  // `piece` may be smaller than the text sought, which forces a match to be put together across
  // pieces.
  StreamSearch search(finder, piece);
  MemorySource source(content, readSize);
  return search.found(content.size(), source.reader());
}

TEST(TextForms, AreTheTextsCharactersInEachEncodingFolded) {
  const SearchNeedle muller = needleOf(u"M\u00dcller", false, "m\xfcller");
  const TextForms forms = textForms(muller, &Lowering);
  EXPECT_EQ(forms.ansi, std::optional<std::string>("m\xfcller"));
  EXPECT_EQ(forms.utf8, (std::vector<std::uint32_t>{'m', 0xFC, 'l', 'l', 'e', 'r'}));
  EXPECT_EQ(forms.utf16, u"m\u00fcller");
  // With case sensitivity and no lowering the capital M and U+00DC stay as they are, where the
  // folded form above has m and U+00FC.
  EXPECT_EQ(textForms(needleOf(u"M\u00dcller", true, "M\xdcller"), nullptr).utf16, u"M\u00dcller") << "exact";

  // An ASCII text's UTF-8 form is its ANSI form.
  EXPECT_TRUE(textForms(needleOf(u"Hello", false, "hello"), &Lowering).utf8.empty());
  // Beyond the code page: no ANSI form.
  EXPECT_FALSE(textForms(needleOf(u"\u0141\u00f3d\u017a", false, std::nullopt), &Lowering).ansi);
  // A pair is one character, compared exactly; a lone surrogate is three
  // bytes that are no character.
  EXPECT_EQ(textForms(needleOf(u"\U0001F600", false, std::nullopt), &Lowering).utf8,
            std::vector<std::uint32_t>{0x1F600});
  // 0xD800 put through the three-byte pattern gives ED A0 80. UTF-8 does not allow that sequence,
  // so each byte becomes its own token, offset by RawByteToken to keep it apart from the character
  // of the same value: byte ED is not U+00ED.
  EXPECT_EQ(textForms(needleOf(std::u16string(1, char16_t(0xD800)), false, std::nullopt), &Lowering).utf8,
            (std::vector<std::uint32_t>{RawByteToken + 0xED, RawByteToken + 0xA0, RawByteToken + 0x80}));
}

// A sequence that fails to decode gives up only its first byte, so decoding resumes at the very
// next one and a valid character right after a broken lead is not swallowed. In E2 41 AC the token
// is the single byte E2, and the 41 can still be read as "A".
TEST(Utf8Token, IsAValidShortestSequenceOrOneByte) {
  const struct {
    std::string bytes;
    std::uint32_t value;
    std::size_t length;
  } cases[] = {
      {"A", 'A', 1},
      {"\xC3\xBC", 0xFC, 2},
      {"\xE2\x82\xAC", 0x20AC, 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xC0\x80", RawByteToken + 0xC0, 1},          // overlong
      {"\xE0\x80\x80", RawByteToken + 0xE0, 1},      // overlong
      {"\xED\xA0\x80", RawByteToken + 0xED, 1},      // a surrogate
      {"\xF4\x90\x80\x80", RawByteToken + 0xF4, 1},  // past U+10FFFF
      {"\xE2\x82", RawByteToken + 0xE2, 1},          // cut
      {"\xE2\x41\xAC", RawByteToken + 0xE2, 1},      // broken
      {"\x80", RawByteToken + 0x80, 1},              // stray continuation
      {"\xFF", RawByteToken + 0xFF, 1},
  };
  for (const auto& c : cases) {
    // The length passed is exactly that of the sample, which is what makes E2 82 a sequence cut by
    // the end of the data rather than one with a wrong third byte.
    const Utf8Token token = utf8TokenAt(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(token.value, c.value) << testing::PrintToString(c.bytes);
    EXPECT_EQ(token.length, c.length) << testing::PrintToString(c.bytes);
  }
}

TEST(FormFinder, FindsEachFormWhereTheFileMayHoldIt) {
  const LowerMap fold = cp1252LowerMap();
  const SearchNeedle hello = needleOf(u"Hello", false, "hello");
  const SearchNeedle muller = needleOf(u"M\u00fcller", false, "m\xfcller");
  const SearchNeedle lodz = needleOf(u"\u0141\u00f3d\u017a", false, std::nullopt);
  // The literal is split before the "d" because a hex escape takes in every hex digit that
  // follows: written together, B3 and d would be read as one escape.
  const std::string lodzUtf8 =
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA";
  // The needles are held by reference, and the ones written in place in the table live as long as
  // the table itself, since it is initialized as an aggregate with braces.
  const struct {
    const char* what;
    const SearchNeedle& needle;
    std::string content;
    bool found;
  } cases[] = {
      {"ANSI", hello, "say HELLO", true},
      {"UTF-16LE at an even offset", hello, "ab" + le(u"HeLLo"), true},
      {"UTF-16LE at an odd offset", hello, "a" + le(u"hello"), true},
      {"UTF-16LE marked", hello, "\xFF\xFE" + le(u"x hello"), true},
      {"UTF-16LE marked, off its units", hello,
       "\xFF\xFE"
       "a" +
           le(u"hello"),
       false},
      {"UTF-16BE marked", hello, "\xFE\xFF" + be(u"HELLO"), true},
      {"UTF-16BE unmarked", hello, "xx" + be(u"hello"), false},
      {"UTF-16BE marked, off its units", hello,
       "\xFE\xFF"
       "a" +
           be(u"hello"),
       false},
      {"UTF-16LE in a file marked big-endian", hello, "\xFE\xFF" + le(u"hello"), false},
      {"UTF-16BE in a file marked little-endian", hello, "\xFF\xFE" + be(u"hello"), false},
      {"ANSI in a marked file", hello, "\xFF\xFE hello", true},
      {"UTF-8", muller, "Herr M\xC3\x9Cller", true},
      {"ANSI beyond ASCII", muller, "Herr M\xDCller", true},
      {"UTF-16 beyond ASCII", muller, "\xFF\xFE" + le(u"Herr M\u00dcLLER"), true},
      {"neither", muller, "Herr Mueller", false},
      {"beyond the code page, UTF-8", lodz, "w " + lodzUtf8, true},
      {"beyond the code page, UTF-16", lodz, le(u"\u0142\u00d3D\u0179"), true},
      {"beyond the code page, best fit", lodz, "Lodz", false},
      {"beyond the code page, the stand-in", lodz,
       "?\xF3"
       "d?",
       false},
      {"the Kelvin sign lowers to k", needleOf(u"k\u00e4se", false, "k\xe4se"), "\xE2\x84\xAA\xC3\xA4se", true},
      {"a capital I with a dot lowers to i", needleOf(u"\u00fci", false, "\xfci"), "\xC3\x9C\xC4\xB0", true},
      {"a Kelvin sign never matches in ANSI", needleOf(u"k\u00e4", false, "k\xe4"), "\xE2\x84\xAA\xE4", false},
  };
  for (const auto& c : cases) {
    const FormFinder finder = finderOf(c.needle, fold);
    for (const Kernel kernel : kernels())
      EXPECT_EQ(foundInWhole(finder, c.content, kernel), c.found) << c.what << " kernel " << static_cast<int>(kernel);
    // The reference rule is held to the same hand-written answers, because the random tests
    // further down trust it to say what is expected.
    EXPECT_EQ(reference::holds(c.content, c.needle, fold, {}, loweringFor(c.needle)), c.found) << c.what;
  }
}

TEST(FormFinder, CaseSensitiveComparesEveryFormExactly) {
  const SearchNeedle muller = needleOf(u"M\u00fcller", true, "M\xfcller");
  // Exactness needs both halves: the identity map leaves ANSI bytes alone, and the null lowering
  // that finderOf passes for this needle leaves UTF-8 and UTF-16 characters alone.
  const FormFinder finder = finderOf(muller, identityLowerMap());
  EXPECT_TRUE(foundInWhole(finder, "M\xC3\xBCller", Kernel::Best));
  EXPECT_FALSE(foundInWhole(finder, "M\xC3\x9Cller", Kernel::Best));
  EXPECT_TRUE(foundInWhole(finder, le(u"M\u00fcller"), Kernel::Best));
  EXPECT_FALSE(foundInWhole(finder, le(u"m\u00fcller"), Kernel::Best));
  EXPECT_FALSE(foundInWhole(finder, "m\xFCller", Kernel::Best));
}

TEST(FormFinder, AnAsciiTextsUtf16FormScansForTheAnsiFormsRareByte) {
  // One scan for the rare byte serves both forms: the UTF-16 form's first
  // probe is the same character's low byte, twice as far in.
  const FormFinder finder = finderOf(needleOf(u"quiz", false, "quiz"), asciiLowerMap());
  const auto* ansi = finder.form(Kind::Ansi);
  const auto* utf16 = finder.form(Kind::Utf16Le);
  // Both forms have to exist before their probes are read through the pointers; the assertion ends
  // the test otherwise.
  ASSERT_TRUE(ansi && utf16);
  // In UTF-16LE character i of an ASCII text has its low byte at 2 * i, so a probe on the "z" of
  // "quiz", at offset 3, would sit at offset 6. The equal table on the next line is what lets one
  // scan serve both forms.
  EXPECT_EQ(utf16->first.offset, 2 * ansi->first.offset);
  EXPECT_EQ(utf16->first.table, ansi->first.table);
  // No UTF-8 form is listed, as it would equal the ANSI one for this text. The mark decides which
  // UTF-16 order is sought, and an unmarked file is searched for little-endian only.
  EXPECT_EQ(finder.formsFor(UnitOrder::Unmarked), (std::vector<Kind>{Kind::Ansi, Kind::Utf16Le}));
  EXPECT_EQ(finder.formsFor(UnitOrder::BigEndian), (std::vector<Kind>{Kind::Ansi, Kind::Utf16Be}));
}

TEST(FormFinder, MatchesCutByAPieceAreFoundInEveryForm) {
  const LowerMap fold = cp1252LowerMap();
  const SearchNeedle muller = needleOf(u"M\u00fcller", false, "m\xfcller");
  const FormFinder finder = finderOf(muller, fold);
  // The three spellings take 6, 7 and 12 bytes, so pieces of 1 to 15 bytes run from far shorter
  // than a match to longer than the longest one. Together with the 20 starting places this moves
  // the cuts through the match.
  const std::string forms[] = {"M\xDCLLER", "M\xC3\x9Cller", le(u"M\u00dcller")};
  for (const std::string& form : forms)
    for (std::size_t piece = 1; piece <= 15; ++piece)
      for (std::size_t at = 0; at < 20; ++at) {
        const std::string content = std::string(at, '.') + form + "...";
        ASSERT_TRUE(foundInPieces(finder, content, piece)) << testing::PrintToString(form) << piece << " " << at;
        // Reads of three bytes also make the source deliver less at a time than many of the pieces
        // need, so a piece has to be filled by several reads.
        ASSERT_TRUE(foundInPieces(finder, content, piece, 3)) << testing::PrintToString(form) << piece << " " << at;
      }
  // In a marked file the units count from the file's start, whatever the pieces.
  for (std::size_t piece = 1; piece <= 15; ++piece)
    for (std::size_t at = 0; at < 10; ++at) {
      // The mark takes two bytes and so leaves parity alone: with `at` 4 the text starts at offset
      // 6, on a unit, and is found; with `at` 3 it starts at offset 5, between units, and is not.
      const std::string content = "\xFF\xFE" + std::string(at, '.') + le(u"m\u00fcller") + "..";
      ASSERT_EQ(foundInPieces(finder, content, piece), at % 2 == 0) << piece << " " << at;
    }
}

TEST(FormFinder, APeriodicTextInAPeriodicFileIsFoundOnlyWhereItIs) {
  // Every place is a candidate; confirming each over the whole text would
  // take the text's length times the file's.
  std::u16string text;
  // The text is 601 characters long and differs from the repeating content only in its final "e",
  // so a comparison that starts on a "Z" can run through 600 characters before it fails.
  for (int i = 0; i < 300; ++i) text += u"Zq";
  text += u"e";
  const std::string ansi(text.begin(), text.end());
  const SearchNeedle needle = needleOf(text, false, applyLowerMap(ansi, asciiLowerMap()));
  const FormFinder finder = finderOf(needle, asciiLowerMap());
  std::string periodic;
  for (int i = 0; i < 20000; ++i) periodic += "Zq";
  for (const Kernel kernel : kernels()) {
    EXPECT_FALSE(foundInWhole(finder, periodic, kernel));
    EXPECT_FALSE(foundInWhole(finder, le(std::u16string(periodic.begin(), periodic.end())), kernel));
    EXPECT_TRUE(foundInWhole(finder, periodic + ansi, kernel));
    // The periodic part is 40000 bytes, so the "x" puts the UTF-16 text at the odd offset 40001.
    // That is allowed because the content has no mark.
    EXPECT_TRUE(foundInWhole(finder, periodic + "x" + le(text), kernel));
    EXPECT_TRUE(foundInWhole(finder, "\xFF\xFE" + le(std::u16string(periodic.begin(), periodic.end()) + text), kernel));
    // Here the same kind of shift hides the text: behind a mark the units are counted in twos from
    // the start, and the "x" leaves the whole text off them.
    EXPECT_FALSE(foundInWhole(finder,
                              "\xFF\xFE"
                              "x" +
                                  le(std::u16string(periodic.begin(), periodic.end()) + text),
                              kernel));
  }
  // The same beyond ASCII, in UTF-8.
  std::u16string wide;
  // The needle has small letters and the content below has capitals, C3 84 for U+00C4, so a UTF-8
  // match depends on lowering each decoded character. There is no ANSI form to find it instead.
  for (int i = 0; i < 300; ++i) wide += u"\u00e4q";
  const SearchNeedle beyond = needleOf(wide + u"e", false, std::nullopt);
  const FormFinder utf8 = finderOf(beyond, asciiLowerMap());
  std::string periodicUtf8;
  for (int i = 0; i < 20000; ++i) periodicUtf8 += "\xC3\x84q";
  for (const Kernel kernel : kernels()) {
    EXPECT_FALSE(foundInWhole(utf8, periodicUtf8, kernel));
    EXPECT_TRUE(foundInWhole(utf8, periodicUtf8 + "E", kernel));
  }
}

// Random texts over letters that fold, in every encoding, against the plain rule.
TEST(FormFinder, EveryKernelAgreesWithThePlainRule) {
  const char16_t letters[] = {u'a', u'A', u'k', 0x212A, u'\u00e4', u'\u00c4', 0x0130, u'i', u'I', 0, 0xFF, 0x0141};
  // Besides whole characters there are lone bytes, which may stay broken or join up: C3 followed
  // by 84 makes U+00C4. The zero byte needs the counted constructor, since a string made from the
  // literal would stop at it and be empty.
  const std::string bytes[] = {"a",        "A",   "k", "\xE2\x84\xAA",       "\xC3\xA4", "\xC3\x84",
                               "\xC4\xB0", "i",   "I", std::string(1, '\0'), "\xFF",     "\xFE",
                               "\xC3",     "\x84"};
  // A fixed seed gives the same run of values each time, so the round number printed with a
  // failure is enough to reach that case again.
  std::mt19937 random(29);
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  for (int round = 0; round < 4000; ++round) {
    std::u16string text;
    for (std::size_t i = 0, n = 1 + pick(4); i < n; ++i) text += letters[pick(std::size(letters))];
    const bool caseSensitive = round % 3 == 0;
    std::optional<std::string> ansi;
    bool spelled = true;
    std::string a;
    for (const char16_t u : text) {
      spelled = spelled && u <= 0xFF;
      // The ANSI bytes are lowered by arithmetic rather than through the map under test: C4 + 32
      // gives E4. D7 is left out because it is the multiplication sign, which has no small letter.
      // Units above FF are cut short here, but `spelled` is then false and the string is dropped.
      a += static_cast<char>(caseSensitive                                                     ? u
                             : (u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7) ? u + 32
                                                                                               : u);
    }
    if (spelled) ansi = a;
    const SearchNeedle needle = needleOf(text, caseSensitive, ansi);
    const LowerMap fold = caseSensitive ? identityLowerMap() : cp1252LowerMap();
    std::string content;
    // Rounds run through unmarked, little-endian and big-endian contents, with three rounds in
    // five unmarked. Either mark goes in before anything else, as it counts only at the very
    // start.
    const int mark = round % 5;
    if (mark == 1) content = "\xFF\xFE";
    if (mark == 2) content = "\xFE\xFF";
    for (std::size_t i = 0, n = round % 10 == 0 ? 100 + pick(200) : pick(30); i < n; ++i) {
      // Bytes and units of both orders are mixed freely, and a piece of odd length moves what
      // follows off the even offsets, so UTF-16 matches turn up both on and off the units.
      switch (pick(3)) {
        case 0:
          content += bytes[pick(std::size(bytes))];
          break;
        case 1:
          content += le(std::u16string(1, letters[pick(std::size(letters))]));
          break;
        default:
          content += be(std::u16string(1, letters[pick(std::size(letters))]));
          break;
      }
    }
    const bool expected = reference::holds(content, needle, fold, {}, loweringFor(needle));
    FormFinder finder = finderOf(needle, fold);
    // Each variant is a copy taken before its budget is changed, so `finder` keeps the default
    // budgets and the four run side by side on the same content.
    FormFinder linear = finder;
    linear.setConfirmBudget(0, 0);  // every form's linear matcher from its first candidate on
    FormFinder chosen = finder;
    chosen.setChoiceBudget(0, 0);  // probes chosen from the piece at its first candidate
    // Copied after the choice budget was zeroed, so this one has both budgets at zero and covers
    // the two early switches together.
    FormFinder chosenLinear = chosen;
    chosenLinear.setConfirmBudget(0, 0);
    for (const Kernel kernel : kernels()) {
      ASSERT_EQ(foundInWhole(finder, content, kernel), expected)
          << testing::PrintToString(content) << " kernel " << static_cast<int>(kernel) << " round " << round;
      ASSERT_EQ(foundInWhole(linear, content, kernel), expected)
          << testing::PrintToString(content) << " linear, kernel " << static_cast<int>(kernel) << " round " << round;
      ASSERT_EQ(foundInWhole(chosen, content, kernel), expected)
          << testing::PrintToString(content) << " chosen, kernel " << static_cast<int>(kernel) << " round " << round;
      ASSERT_EQ(foundInWhole(chosenLinear, content, kernel), expected)
          << testing::PrintToString(content) << " chosen, linear, kernel " << static_cast<int>(kernel) << " round "
          << round;
    }
    const std::size_t piece = 1 + pick(9);
    // Pieces of 1 to 9 bytes filled by reads of 1 to 4 bytes have to give the answer that the
    // whole content gave.
    ASSERT_EQ(foundInPieces(finder, content, piece, 1 + pick(4)), expected)
        << testing::PrintToString(content) << " piece " << piece << " round " << round;
  }
}

// Code page 932: the ANSI form counts only on a character start, through the
// fast scan and through the linear matcher alike.
TEST(FormFinder, DoubleByteAnsiMatchesBeginACharacterInBothMatchers) {
  // 81, 83 and 95 are lead bytes in this code page, while A, B, the backslash and z can be
  // characters of their own or second bytes. In 81 41 the 41 belongs to the character begun by 81,
  // so the text "A" is not found there.
  const char alphabet[] = {'\x81', '\x83', 'A', 'B', '\\', '\x95', 'z'};
  const CodePageFacts facts = shiftJisFacts();
  std::mt19937 random(932);
  auto text = [&](std::size_t length) {
    std::string t;
    for (std::size_t i = 0; i < length; ++i)
      t += alphabet[std::uniform_int_distribution<std::size_t>(0, sizeof alphabet - 1)(random)];
    return t;
  };
  for (int round = 0; round < 3000; ++round) {
    // Text lengths go round 1 to 4 bytes, and the contents may be empty or shorter than the text,
    // which has to come out as not found.
    const std::string needle = text(1 + static_cast<std::size_t>(round % 4));
    const std::string content = text(std::uniform_int_distribution<std::size_t>(0, 60)(random));
    const bool expected = foundOnCharacterStartBySteps(content, needle, facts);
    // Only the ANSI form is filled in, so a hit through UTF-8 or UTF-16 cannot cover up a wrong
    // answer from the double-byte rule.
    TextForms forms;
    forms.ansi = needle;
    FormFinder finder(forms, identityLowerMap(), facts, nullptr);
    FormFinder linear = finder;
    linear.setConfirmBudget(0, 0);
    FormFinder chosen = finder;
    chosen.setChoiceBudget(0, 0);
    for (const Kernel kernel : kernels()) {
      ASSERT_EQ(foundInWhole(finder, content, kernel), expected) << testing::PrintToString(content);
      ASSERT_EQ(foundInWhole(linear, content, kernel), expected) << testing::PrintToString(content);
      ASSERT_EQ(foundInWhole(chosen, content, kernel), expected) << testing::PrintToString(content);
    }
  }
}

// Long texts of few letters, where candidates come dense and the probes are
// chosen again from the piece's own bytes (the quick pass testing second
// probes, then the linear matchers comparing words), against the plain rule,
// in every form and through every kernel, with the budgets as the program
// sets them.
TEST(FormFinder, ProbesChosenFromThePieceFindWhatThePlainRuleFinds) {
  const LowerMap fold = cp1252LowerMap();
  std::mt19937 random(38);
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  // With two to six letters to draw from, almost any byte is a likely start for a match, so
  // candidates pile up. Some sets hold both cases of a letter, which matters in the rounds that
  // fold.
  const std::string alphabets[] = {"e ", "sS", "Zq", "0,", "ab\n", "e E\xC4\xE4"};
  for (int round = 0; round < 120; ++round) {
    const std::string& letters = alphabets[static_cast<std::size_t>(round) % std::size(alphabets)];
    std::string text;
    for (std::size_t i = 0, n = 2 + pick(40); i < n; ++i) text += letters[pick(letters.size())];
    std::string content;
    for (std::size_t i = 0, n = 2000 + pick(30000); i < n; ++i) content += letters[pick(letters.size())];
    // In every third round the text is put in as it stands, so a match is certain. In the others a
    // short text may still occur by chance and a long one hardly will, which is why the reference
    // decides.
    if (round % 3 == 0) content.insert(pick(content.size()), text);
    const bool caseSensitive = round % 2 == 0;
    const std::u16string wide(text.begin(), text.end());
    const std::string ansi = caseSensitive ? text : applyLowerMap(text, fold);
    const SearchNeedle needle = needleOf(wide, caseSensitive, ansi);
    const LowerMap& ansiFold = caseSensitive ? identityLowerMap() : fold;
    const FormFinder finder = finderOf(needle, ansiFold);
    const std::string forms[] = {content, "\xFF\xFE" + le(std::u16string(content.begin(), content.end())),
                                 "\xFE\xFF" + be(std::u16string(content.begin(), content.end()))};
    for (const std::string& spelled : forms) {
      const bool expected = reference::holds(spelled, needle, ansiFold, {}, loweringFor(needle));
      for (const Kernel kernel : kernels())
        ASSERT_EQ(foundInWhole(finder, spelled, kernel), expected)
            << testing::PrintToString(text) << " kernel " << static_cast<int>(kernel) << " round " << round;
      // Pieces run from 1 to 5000 bytes against contents of at least 2000, so a search may take
      // thousands of pieces or just one.
      ASSERT_EQ(foundInPieces(finder, spelled, 1 + pick(5000)), expected) << testing::PrintToString(text);
    }
  }
}

// Where UTF-8 takes one more byte: each character is spelled in its own
// length, and a text holding it is found in UTF-8.
TEST(TextForms, Utf8SpellsEachCharacterAtTheLengthBoundariesInItsOwnLength) {
  // The first and last characters of the two-byte and three-byte ranges are tried, with FFFD
  // standing near the end of the latter, and then both ends of the four-byte range.
  const struct {
    char32_t character;
    std::string bytes;
  } cases[] = {
      {0x80, "\xC2\x80"},       {0x7FF, "\xDF\xBF"},           {0x800, "\xE0\xA0\x80"},
      {0xFFFD, "\xEF\xBF\xBD"}, {0x10000, "\xF0\x90\x80\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << static_cast<std::uint32_t>(c.character));
    EXPECT_EQ(utf8OfCharacter(c.character), c.bytes);
    std::u16string text = u"x";
    if (c.character < 0x10000) {
      text += static_cast<char16_t>(c.character);
    } else {
      // A character past FFFF needs a surrogate pair: 10FFFF less 10000 is FFFFF, whose upper ten
      // bits give DBFF and lower ten bits DFFF. For 10000 itself both parts are zero and the pair
      // is D800 DC00.
      text += static_cast<char16_t>(0xD800 + ((c.character - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((c.character - 0x10000) & 0x3FF));
    }
    text += u"y";
    // The ASCII letters on either side show that each character takes exactly its own bytes: one
    // byte too many or too few would shift or swallow the "y".
    EXPECT_EQ(utf8Of(text), "x" + c.bytes + "y");
    for (const bool caseSensitive : {true, false}) {
      const FormFinder finder = finderOf(needleOf(text, caseSensitive, std::nullopt), identityLowerMap());
      for (const Kernel kernel : kernels())
        EXPECT_TRUE(foundInWhole(finder, "a x" + c.bytes + "y b", kernel)) << "kernel " << static_cast<int>(kernel);
    }
  }
}

// A long run of the text's first letter, decoded one character at a time
// by the linear matcher: after each mismatch it falls back to the longest
// part still matched, never to nothing.
TEST(FormFinder, TheLinearMatcherFallsBackThroughALongRunOfOneLetter) {
  // Five z, an "e" and seven z. After five z a sixth does not fit the "e", but the last five still
  // do, so the matcher has to stay at five matched characters all through the run.
  const std::string text = "zzzzzezzzzzzz";
  const SearchNeedle needle = needleOf(std::u16string(text.begin(), text.end()), true, text);
  FormFinder finder = finderOf(needle, identityLowerMap());
  FormFinder linear = finder;
  linear.setConfirmBudget(0, 0);
  for (std::size_t run = 2995; run <= 3005; ++run) {
    // A first candidate before the run, so that the linear matcher reads it all.
    const std::string content = "zzzzze-" + std::string(run, 'z') + text + "-";
    const std::string units = le(std::u16string(content.begin(), content.end()));
    for (const Kernel kernel : kernels()) {
      EXPECT_TRUE(foundInWhole(finder, content, kernel)) << run;
      EXPECT_TRUE(foundInWhole(linear, content, kernel)) << run;
      EXPECT_TRUE(foundInWhole(linear, units, kernel)) << run << " in UTF-16";
      // Cutting two bytes removes the closing "-" and the last "z", leaving six z after the "e"
      // where the text needs seven.
      EXPECT_FALSE(foundInWhole(linear, content.substr(0, content.size() - 2), kernel)) << run;
    }
  }
  // All but the last letter matched, then the "e" that begins the match.
  const std::string nearly = text.substr(0, 12) + "-" + text.substr(0, 12) + "e" + std::string(7, 'z') + "-";
  for (const Kernel kernel : kernels()) {
    EXPECT_TRUE(foundInWhole(finder, nearly, kernel));
    EXPECT_TRUE(foundInWhole(linear, nearly, kernel));
  }
}

// Under a double-byte code page the linear matcher goes on from a match that
// the rule refused (its first byte a second byte) as from any other match.
TEST(FormFinder, TheLinearMatcherGoesOnAfterAMatchTheDoubleByteRuleRefused) {
  const std::string text(300, 'A');
  for (const CodePageFacts& facts : {shiftJisFacts(), gbkFacts()}) {
    FormFinder finder = ansiOnlyFinder(text, identityLowerMap(), facts);
    FormFinder linear = finder;
    linear.setConfirmBudget(0, 0);
    // Runs one short of the text cost confirming more than the budget.
    const std::string runs = std::string(299, 'A') + "." + std::string(299, 'A') + "." + std::string(299, 'A') + ".";
    for (const Kernel kernel : kernels()) {
      for (const FormFinder* f : {&finder, &linear}) {
        // The 81 takes the first A as its second byte, so the match starting there is refused. The
        // next one starts a single byte later and shares 299 letters with it, so the matcher must
        // keep those instead of starting over behind the refused match.
        EXPECT_TRUE(foundInWhole(*f, runs + "\x81" + std::string(301, 'A'), kernel));
        EXPECT_TRUE(foundInWhole(*f, "\x81" + std::string(301, 'A'), kernel));
        // With one A fewer only 299 are left after the pair, so the sole run of 300 begins on a
        // second byte and has to stay unfound.
        EXPECT_FALSE(foundInWhole(*f, runs + "\x81" + std::string(300, 'A'), kernel)) << "only from a second byte";
      }
    }
  }
}

// Pieces overlap by the longest match less one: a match whose characters
// are longer in the file than in the text is not lost at a piece's end.
TEST(FormFinder, AMatchLongerInTheFileThanTheTextIsFoundAcrossEveryPieceEnd) {
  // A copy of its own, so the added pair does not reach the table the other tests share. It is
  // declared before the finder, which holds its address, and so is destroyed after it.
  UnitLowering lowering = testUnitLowering();
  lowering[0x2C62] = 0x026B;  // capital L with middle tilde, three bytes, lowers to two
  // The text takes six bytes in UTF-8, two for each U+026B, while the capitals in the file take
  // nine. An overlap of five bytes, worked out from the text's own length, would be too short; a
  // match of nine needs eight.
  const SearchNeedle needle = needleOf(u"\u026B\u026B\u026B", false, std::nullopt);
  const FormFinder finder(textForms(needle, &lowering), identityLowerMap(), {}, &lowering);
  const std::string capitals = "\xE2\xB1\xA2\xE2\xB1\xA2\xE2\xB1\xA2";
  for (std::size_t piece = 1; piece <= 12; ++piece)
    for (std::size_t at = 0; at < 12; ++at)
      ASSERT_TRUE(foundInPieces(finder, std::string(at, '.') + capitals + "..", piece)) << piece << " " << at;
}

}  // namespace
