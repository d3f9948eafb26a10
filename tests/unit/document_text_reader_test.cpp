/*
 * Runs DocumentTextReader over archives built in memory and checks the text it gives, what it
 * refuses to open and how it reports damage. The order of calls is open first, then read until
 * atEnd, and failed once reading is over. Nearly every check goes through readAll, which reads the
 * archive twice, with held bytes offered and without, and demands the same outcome from both.
 */
#include "engine/document/document_text_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "support/zip_archives.h"

namespace {

struct Read {
  bool opened = false;
  std::string text;
  bool failed = false;
  int calls = 0;
  bool outside = false;
};

// The loop asks atEnd instead of stopping at an empty read, since a call may give no text while
// the part still goes on. The limit on calls turns a reader that never finishes into a failed
// check instead of a hang.
Read readAllOnce(const std::string& archive, std::size_t capacity, bool held) {
  MemoryBytes bytes(archive);
  bytes.offersHeld = held;
  DocumentTextReader reader;
  Read result;
  result.opened = reader.open(bytes);
  if (result.opened) {
    std::string buffer(capacity, '\0');
    while (!reader.atEnd() && result.calls < 100000) {
      ++result.calls;
      const std::size_t got = reader.read(reinterpret_cast<unsigned char*>(buffer.data()), buffer.size());
      result.text.append(buffer, 0, got);
    }
    result.failed = reader.failed();
  }
  // Copied even when the archive was refused, so reads made while opening are covered too.
  result.outside = bytes.outside;
  return result;
}

// Read as a file's bytes, and again as bytes in memory, which must read the
// same.
Read readAll(const std::string& archive, std::size_t capacity = 1024) {
  // The result returned is that of the first reading. The number of calls is not compared, so the
  // two ways may differ in it.
  const Read read = readAllOnce(archive, capacity, false);
  const Read held = readAllOnce(archive, capacity, true);
  EXPECT_EQ(held.opened, read.opened);
  EXPECT_EQ(held.text, read.text);
  EXPECT_EQ(held.failed, read.failed);
  EXPECT_FALSE(held.outside);
  return read;
}

// For ASCII text only: after the byte order mark each character is followed by a zero high byte.
std::string utf16le(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (const char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

TEST(DocumentTextReaderTest, ReadsTheTextPartsOfEachKind) {
  struct Case {
    const char* what;
    std::vector<ZipMember> members;
    std::string text;
  };
  // The expected texts also show what must be missing: the styles part, the slide layout and the
  // meta part. In the Excel case the shared strings come first although the archive holds them
  // last, and the cell of type s adds nothing, because its 0 is an index and not a value.
  const std::vector<Case> cases = {
      {"Word, with a header and a stored part",
       wordDocument("<w:p><w:r><w:t>body</w:t></w:r></w:p>",
                    {{"word/header1.xml", "<w:hdr><w:p><w:r><w:t>head</w:t></w:r></w:p></w:hdr>", false},
                     {"word/styles.xml", "<w:styles><w:t>not text</w:t></w:styles>"}}),
       "body\n\nhead\n\n"},
      {"Excel",
       {{"[Content_Types].xml", "<Types/>"},
        {"xl/workbook.xml", "<workbook/>"},
        {"xl/worksheets/sheet1.xml", "<sheetData><row><c t=\"s\"><v>0</v></c><c><v>4711</v></c></row></sheetData>"},
        {"xl/sharedStrings.xml",
         "<sst><si><t>Gr\xC3\xB6\xC3\x9F"
         "e</t></si></sst>"}},
       "Gr\xC3\xB6\xC3\x9F"
       "e\n\n\n4711\n\n\n"},
      {"PowerPoint, not its layouts",
       {{"[Content_Types].xml", "<Types/>"},
        {"ppt/presentation.xml", "<p:presentation/>"},
        {"ppt/slideLayouts/slideLayout1.xml", "<a:p><a:r><a:t>Click to edit</a:t></a:r></a:p>"},
        {"ppt/slides/slide1.xml", "<p:sld><a:p><a:r><a:t>Roadmap</a:t></a:r></a:p></p:sld>"}},
       "Roadmap\n\n"},
      {"OpenDocument",
       {{"mimetype", "application/vnd.oasis.opendocument.text", false},
        {"content.xml", "<office:document-content><text:p>Invoice 4711</text:p></office:document-content>"},
        {"meta.xml", "<text:p>meta</text:p>"}},
       "Invoice 4711\n\n"},
      {"an empty body", wordDocument(""), "\n"},
  };
  for (const Case& c : cases) {
    const Read read = readAll(zipArchive(c.members));
    EXPECT_TRUE(read.opened) << c.what;
    EXPECT_EQ(read.text, c.text) << c.what;
    EXPECT_FALSE(read.failed) << c.what;
    EXPECT_FALSE(read.outside) << c.what;
  }
}

TEST(DocumentTextReaderTest, ReadsAPartWrittenInUtf16) {
  std::vector<ZipMember> members = wordDocument("");
  members[1].data = utf16le("<?xml version=\"1.0\" encoding=\"UTF-16\"?><w:p><w:t>wide</w:t></w:p>");
  // The length 26 is given because the bytes contain NULs. 3D D8 00 DE is the surrogate pair D83D
  // DE00, low byte first, which has to be joined into one character before it becomes the four
  // UTF-8 bytes expected below.
  members[1].data += std::string("<\0w\0:\0t\0>\0\x3D\xD8\x00\xDE<\0/\0w\0:\0t\0>\0", 26);  // U+1F600
  const Read read = readAll(zipArchive(members));
  ASSERT_TRUE(read.opened);
  EXPECT_EQ(read.text, "wide\n\xF0\x9F\x98\x80\n");
}

TEST(DocumentTextReaderTest, OpensNoArchiveThatIsNoReadableDocument) {
  auto withMethod = [](std::string archive, const std::string& name, std::uint16_t method) {
    // The method of `name`, in its local and its central header alike.
    for (std::size_t at = archive.find(name); at != std::string::npos; at = archive.find(name, at + 1)) {
      // The name starts 30 bytes into a local header and 46 bytes into a central one, and the
      // method lies at offset 8 or 10. The local signature 30 bytes before the name tells which of
      // the two this is.
      const std::size_t field = archive.compare(at - 30, 4, "PK\x03\x04") == 0 ? at - 30 + 8 : at - 46 + 10;
      // The field has two bytes, low byte first, so this works for methods below 256.
      archive[field] = static_cast<char>(method);
      archive[field + 1] = 0;
    }
    return archive;
  };
  const std::string word = zipArchive(wordDocument("<w:t>x</w:t>"));
  std::vector<ZipMember> encrypted = wordDocument("<w:t>x</w:t>");
  encrypted[1].flags = 1;
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"a plain zip", zipArchive({{"a.txt", "text"}})},
      {"no zip", "PK\x03\x04 and nothing else"},
      {"an encrypted entry", zipArchive(encrypted)},
      {"a text part compressed otherwise", withMethod(word, "word/document.xml", 12)},
      {"an OpenDocument mimetype that is deflated",
       zipArchive({{"mimetype", "application/vnd.oasis.opendocument.text", true}, {"content.xml", "<text:p/>"}})},
  };
  for (const auto& [what, archive] : cases) EXPECT_FALSE(readAll(archive).opened) << what;
}

TEST(DocumentTextReaderTest, SaysWhenAPartCannotBeInflated) {
  std::vector<ZipMember> members = wordDocument("<w:p><w:r><w:t>body</w:t></w:r></w:p>");
  std::string archive = zipArchive(members);
  // The first match is the name in the local header, and 17 is its length, so this is where the
  // compressed data begins as long as the header has no extra field.
  const std::size_t data = archive.find("word/document.xml") + 17;
  // A first byte of FF selects deflate's reserved block type, so inflating fails at once.
  for (std::size_t i = 0; i < 8; ++i) archive[data + i] = static_cast<char>(0xFF);
  const Read read = readAll(archive);
  // The archive still opens, because its directory is intact; the damage shows only when the part
  // is read.
  ASSERT_TRUE(read.opened);
  EXPECT_TRUE(read.failed);
  EXPECT_FALSE(read.outside);
}

TEST(DocumentTextReaderTest, StreamsALargePartInBoundedCalls) {
  // 16 MiB of markup around one word at its end: every call inflates a
  // bounded stretch, whether or not it holds text.
  std::string body;
  const std::string filler = "<w:p><w:pPr><w:pStyle w:val=\"Normal\"/></w:pPr></w:p>";
  while (body.size() < 16u << 20) body += filler;
  body += "<w:p><w:r><w:t>last</w:t></w:r></w:p>";
  // Read with a large buffer, so that the bound on each call has to come from the reader.
  const Read read = readAll(zipArchive(wordDocument(body)), 256 * 1024);
  ASSERT_TRUE(read.opened);
  EXPECT_NE(read.text.find("last"), std::string::npos);
  // One call may inflate at most PieceSize times MostPiecesPerRead bytes, so fewer calls than this
  // would mean that some call went beyond its bound. The division rounds down, which leaves the
  // check slightly lenient.
  EXPECT_GE(read.calls,
            static_cast<int>((16u << 20) / (DocumentTextReader::PieceSize * DocumentTextReader::MostPiecesPerRead)));
}

}  // namespace
