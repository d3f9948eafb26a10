/*
 * Checks the text drawn from the XML parts of office documents: which elements count as text,
 * where line ends go, and what is skipped. One table of cases is read whole, in small steps and
 * into small buffers, and must give the same text each time. The helper textOf plays the reader's
 * caller: it feeds bytes, empties the output buffer whenever the reader stops short, and flushes
 * at the end.
 */
#include "engine/document/xml_text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The text of one part, fed `step` bytes at a time into buffers of
// `capacity` bytes, so that every cut of a tag, a reference or a CDATA
// section, and every full buffer, is tried.
std::string textOf(PartReading reading, const std::string& xml, std::size_t step = SIZE_MAX,
                   std::size_t capacity = 4096) {
  XmlTextReader reader;
  reader.start(reading);
  JoinedText joined;
  std::string text;
  std::vector<unsigned char> buffer(capacity);
  joined.writeInto(buffer.data(), buffer.size());
  // Saves what has been written and then points the output at the buffer's start again. Without
  // the second step the next text would have no room.
  auto drain = [&] {
    text.append(reinterpret_cast<const char*>(buffer.data()), joined.written());
    joined.writeInto(buffer.data(), buffer.size());
  };
  const auto* bytes = reinterpret_cast<const unsigned char*>(xml.data());
  std::size_t at = 0;
  // Counts the rounds in a row that brought neither input nor output forward. Two of them end the
  // loop, so that a reader that hangs fails the test instead of running forever.
  int stalls = 0;
  while (at < xml.size() && stalls < 2) {
    // Each round starts at the first byte not yet taken, so a step is not a fixed block: if 1 byte
    // of 3 is taken, the next round offers 3 bytes from the one after it.
    const std::size_t size = std::min(step, xml.size() - at);
    const std::size_t took = reader.read(bytes + at, size, joined);
    at += took;
    // Must come before drain, which starts a new, empty buffer. A round that took nothing but
    // wrote something is no stall, since emptying the buffer makes room for the next one.
    stalls = took == 0 && joined.written() == 0 ? stalls + 1 : 0;
    // Taking less than was offered is the sign of a full buffer. When all was taken, the text
    // stays in the buffer until a later drain.
    if (took < size) drain();
  }
  EXPECT_EQ(at, xml.size()) << "the reader stalled";
  // The drain follows the last flush too, because the buffer may still hold text from the final
  // read.
  for (bool done = false; !done;) {
    done = joined.flush();
    drain();
  }
  return text;
}

struct Case {
  const char* what;
  PartReading reading;
  std::string xml;
  std::string text;
};

const PartReading Office = PartReading::Office;
const PartReading Sheet = PartReading::Worksheet;
const PartReading Odf = PartReading::OpenDocument;

// One list for the three tests over all cases, built at the first call. The expected line ends add
// up: a table cell gives "a\n\n", one for its paragraph and one for the cell, while the table's
// row adds none. In a worksheet each cell ends a line and so does the row, so a shared-string
// cell, whose index is left out, still leaves its "\n". A literal such as "\x9F" "e" is split
// because the e would otherwise be read as a further hex digit.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"one run", Office, "<w:p><w:r><w:t>Invoice 4711</w:t></w:r></w:p>", "Invoice 4711\n"},
      {"runs of one paragraph joined", Office,
       "<w:p><w:r><w:t>Inv</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>oi</w:t></w:r><w:r><w:t>ce</w:t></w:r></w:p>",
       "Invoice\n"},
      {"paragraphs apart", Office, "<w:p><w:r><w:t>one</w:t></w:r></w:p><w:p><w:r><w:t>two</w:t></w:r></w:p>",
       "one\ntwo\n"},
      {"table cells apart", Office,
       "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc>"
       "</w:tr></w:tbl>",
       "a\n\nb\n\n"},
      {"markup and attributes are no text", Office,
       "<w:p w:rsidR=\"00AB\"><w:pPr><w:pStyle w:val=\"Heading\"/></w:pPr><w:r><w:t xml:space=\"preserve\"> x "
       "</w:t></w:r></w:p>",
       " x \n"},
      {"a run's tab and break", Office, "<w:p><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:br/><w:t>c</w:t></w:r></w:p>",
       "a\tb\nc\n"},
      {"a paragraph's tab stops are no tabs", Office,
       "<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr><w:r><w:t>a</w:t></w:r></w:p>",
       "a\n"},
      {"field codes and deleted text are not text", Office,
       "<w:p><w:r><w:instrText> PAGE </w:instrText></w:r><w:del><w:r><w:delText>gone</w:delText></w:r></w:del>"
       "<w:r><w:t>kept</w:t></w:r></w:p>",
       "kept\n"},
      {"the fallback repeats the choice", Office,
       "<w:p><mc:AlternateContent><mc:Choice><w:t>box</w:t></mc:Choice><mc:Fallback><w:t>box</w:t>"
       "<mc:Fallback><w:t>deeper</w:t></mc:Fallback></mc:Fallback></mc:AlternateContent></w:p>",
       "box\n"},
      {"entities and references", Office,
       "<a:p><a:r><a:t>A &amp; B &lt;&gt; &quot;&apos; &#71;&#x72;&#xF6;&#223;e</a:t></a:r></a:p>",
       "A & B <> \"' Gr\xC3\xB6\xC3\x9F"
       "e\n"},
      {"a reference beyond the planes, a surrogate and an unknown entity give nothing", Office,
       "<a:t>x&#x110000;&#xD800;&#0;&nbsp;&#x1F600;y</a:t>", "x\xF0\x9F\x98\x80y"},
      {"CDATA", Office, "<w:t><![CDATA[a<b>&amp;]]]]></w:t>", "a<b>&amp;]]"},
      {"comments, instructions and a DTD are skipped", Office,
       "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"boom\"> <!ELEMENT a (b)>]><!-- <w:t>no</w:t> -->"
       "<w:t>yes<!-- no -->&e;</w:t>",
       "yes"},
      {"a greater-than sign inside an attribute", Office, "<w:p a=\"x>y\"><w:t>t</w:t></w:p>", "t\n"},
      {"shared strings apart", Office, "<sst><si><t>first</t></si><si><r><t>sec</t></r><r><t>ond</t></r></si></sst>",
       "first\nsecond\n"},
      {"a cell's number is text, its shared-string index is not", Sheet,
       "<row><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>4711</v></c><c t=\"inlineStr\"><is><t>inline</t></is></c>"
       "<c><f>SUM(A1)</f><v>12</v></c></row>",
       "\n4711\ninline\n12\n\n"},
      {"OpenDocument: everything inside paragraphs and headings", Odf,
       "<office:text><text:h>Title</text:h><text:p>Gr<text:span text:style-name=\"b\">\xC3\xB6</text:span>"
       "\xC3\x9F"
       "e</text:p><table:table-cell><text:p>cell</text:p></table:table-cell></office:text>",
       "Title\nGr\xC3\xB6\xC3\x9F"
       "e\ncell\n"},
      {"OpenDocument: blanks, tabs and line breaks", Odf,
       "<text:p>a<text:s/>b<text:s text:c=\"3\"/>c<text:tab/>d<text:line-break/>e</text:p>", "a b   c\td\ne\n"},
      {"OpenDocument: blanks are capped", Odf, "<text:p><text:s text:c=\"99999999999\"/></text:p>",
       std::string(1024, ' ') + "\n"},
      {"OpenDocument: text outside paragraphs is none", Odf,
       "<office:meta><dc:title>meta</dc:title></office:meta><text:p>in</text:p>", "in\n"},
      {"unclosed and stray markup is no crash", Office, "<w:t>a</w:t></w:t></w:t><w:t>b<//<</ <w:t x='", "ab"},
  };
  return all;
}

TEST(XmlTextReaderTest, ReadsTheTextOfEachCase) {
  // With the default step the whole part is offered at once, which gives the plain result that the
  // next two tests vary.
  for (const Case& c : cases()) EXPECT_EQ(textOf(c.reading, c.xml), c.text) << c.what;
}

// A step of 1 cuts between all neighbouring bytes, also inside a tag, a reference or a UTF-8
// character; the larger steps put the cuts elsewhere.
TEST(XmlTextReaderTest, ReadsTheSameWhereverThePiecesAreCut) {
  for (const Case& c : cases())
    for (const std::size_t step : {1, 2, 3, 7})
      EXPECT_EQ(textOf(c.reading, c.xml, step), c.text) << c.what << ", " << step << " bytes at a time";
}

TEST(XmlTextReaderTest, ReadsTheSameIntoSmallBuffers) {
  // The buffer is just one byte larger than RoomNeeded, so the reader has to stop and go on far
  // more often than with 4096 bytes.
  for (const Case& c : cases()) EXPECT_EQ(textOf(c.reading, c.xml, 5, XmlTextReader::RoomNeeded + 1), c.text) << c.what;
}

TEST(XmlTextReaderTest, CountsTheParagraphsEnded) {
  XmlTextReader reader;
  reader.start(Office);
  JoinedText joined;
  unsigned char buffer[256];
  joined.writeInto(buffer, sizeof buffer);
  const std::string xml = "<w:p><w:t>a</w:t></w:p><w:p/><w:p><w:t>b</w:t><w:br/></w:p>";
  reader.read(reinterpret_cast<const unsigned char*>(xml.data()), xml.size(), joined);
  // Two paragraphs with text and the empty one make 3; the line break inside the last one ends a
  // line but no paragraph.
  EXPECT_EQ(joined.paragraphs(), 3u);
}

}  // namespace
