// A document's text test in memory, natively: the archive's directory read,
// its text parts inflated, their XML read and joined, and the text searched
// by the one-pass finder for a text that occurs nowhere, as a worker does
// it. Bytes are the inflated XML's, so that the figure reads as MB/s of XML.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "engine/document/document_text_reader.h"
#include "engine/match/form_finder.h"
#include "engine/scan/stream_search.h"
#include "platform/vector_sets.h"
#include "support/lower_maps.h"
#include "support/zip_archives.h"

namespace {

// Draws from the caller's generator, so successive calls continue one sequence and give different
// sentences.
std::string words(std::mt19937& rng, int n) {
  static const char* pool[] = {"the",  "invoice", "report", "quarter", "of",   "and",    "a",      "sales",
                               "for",  "with",    "market", "number",  "we",   "their",  "review", "plan",
                               "team", "project", "since",  "under",   "each", "people", "work",   "year"};
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (i) out += ' ';
    out += pool[rng() % (sizeof pool / sizeof pool[0])];
  }
  return out;
}

// About `size` bytes of each kind's main part, marked up as its writer does.
std::vector<ZipMember> document(const std::string& kind, std::size_t size) {
  // The fixed seed gives the same document for a kind and size on each call, which keeps runs
  // comparable.
  std::mt19937 rng(1);
  std::string xml;
  if (kind == "word") {
    // Adds whole paragraphs until the size is reached, so the XML stays well formed and may exceed
    // the size by part of a paragraph.
    while (xml.size() < size)
      xml +=
          "<w:p w:rsidR=\"00B1A2\" w:rsidRDefault=\"00B1A2\"><w:pPr><w:pStyle w:val=\"Normal\"/><w:spacing "
          "w:after=\"120\"/></w:pPr><w:r w:rsidRPr=\"00C3\"><w:rPr><w:rFonts w:ascii=\"Calibri\" "
          "w:hAnsi=\"Calibri\"/><w:lang w:val=\"en-US\"/></w:rPr><w:t xml:space=\"preserve\">" +
          words(rng, 8 + static_cast<int>(rng() % 30)) + "</w:t></w:r></w:p>";
    return wordDocument(xml);
  }
  if (kind == "excel") {
    // Each row alternates cells marked t="s", whose value is by the format an index of a shared
    // string, with cells that hold plain numbers: four of each.
    for (int r = 1; xml.size() < size; ++r) {
      xml += "<row r=\"" + std::to_string(r) + "\" spans=\"1:8\">";
      for (int c = 0; c < 8; ++c)
        xml += c % 2 ? "<c r=\"B" + std::to_string(r) + "\" s=\"2\"><v>" + std::to_string(rng() % 100000) + "</v></c>"
                     : "<c r=\"A" + std::to_string(r) + "\" s=\"1\" t=\"s\"><v>" + std::to_string(rng() % 500) +
                           "</v></c>";
      xml += "</row>";
    }
    return {{"[Content_Types].xml", "<Types/>"},
            {"xl/workbook.xml", "<workbook/>"},
            {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + xml + "</sheetData></worksheet>"}};
  }
  while (xml.size() < size)
    xml += "<text:p text:style-name=\"P1\">" + words(rng, 8 + static_cast<int>(rng() % 20)) +
           " <text:span text:style-name=\"T1\">" + words(rng, 4) + "</text:span></text:p>";
  // OpenDocument wants the mimetype member first in the archive and uncompressed, so its place in
  // this list matters.
  return {{"mimetype", "application/vnd.oasis.opendocument.text", false},
          {"content.xml", "<office:document-content><office:body><office:text>" + xml +
                              "</office:text></office:body></office:document-content>"}};
}

void textTest(benchmark::State& state, const std::string& kind, bool caseSensitive) {
  // The document is made and packed once, before the loop; its main part comes to a little over 32
  // MiB.
  const std::vector<ZipMember> members = document(kind, 32 << 20);
  std::size_t inflated = 0;
  // The small fixed members are counted too, but they are a few bytes beside the main part.
  for (const ZipMember& m : members) inflated += m.data.size();
  const std::string archive = zipArchive(members);
  TextForms forms;
  // Only the ANSI form is set, in lower case, because the case-insensitive run compares it with
  // lowered text. None of the words in the pool has a "z", so the sentences cannot produce it.
  forms.ansi = "kestrunezq";
  // SSE2 is taken as given, while AVX2 is asked of the processor at run time. The builtin returns
  // an int, hence the comparison with zero.
  const FormFinder finder(forms, caseSensitive ? identityLowerMap() : asciiLowerMap(), CodePageFacts{}, nullptr,
                          FormFinder::kernelFor(VectorSets{.sse2 = true, .avx2 = __builtin_cpu_supports("avx2") != 0}));
  // The search and the reader are built outside the loop and serve all iterations, so their
  // construction is not part of the figure.
  StreamSearch search(finder, 256 * 1024);
  DocumentTextReader reader;
  for (auto _ : state) {
    // Each iteration opens the archive anew, so reading its directory and inflating its parts are
    // timed along with the search.
    MemoryBytes bytes(archive);
    if (!reader.open(bytes)) state.SkipWithError("not a document");
    const bool found = search.found(UINT64_MAX, [&](unsigned char* buffer, std::size_t capacity) {
      // A read may yield no bytes before the end is reached. Trying again then makes sure that a
      // return of 0 means the end: reads of 0 and then 4096 bytes, say, reach the search as 4096.
      for (;;) {
        const std::size_t got = reader.read(buffer, capacity);
        if (got > 0 || reader.atEnd()) return got;
      }
    });
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(inflated));
}

// Registers six benchmarks while static objects are initialised, before main: three kinds, each
// without and with regard to case.
const bool registered = [] {
  for (const char* kind : {"word", "excel", "opendocument"}) {
    benchmark::RegisterBenchmark((std::string("document-text/") + kind + "/insensitive").c_str(), textTest,
                                 std::string(kind), false);
    benchmark::RegisterBenchmark((std::string("document-text/") + kind + "/sensitive").c_str(), textTest,
                                 std::string(kind), true);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
