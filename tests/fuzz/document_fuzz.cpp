// A damaged or hostile archive never crashes the document readers, never
// makes them read outside the file, and never keeps them from ending: the
// input is an archive as it is, or (first byte odd) the XML of a Word,
// Excel or OpenDocument text part inside a well-formed document, so that the
// XML text reader meets every cut and byte too.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/document/document_text_reader.h"
#include "support/zip_archives.h"

namespace {

std::string archiveOf(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || data[0] % 2 == 0) return std::string(reinterpret_cast<const char*>(data), size);
  const std::string xml(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool deflate = data[0] & 2;
  switch (data[0] >> 2 & 3) {
    case 0:
      return zipArchive({{"[Content_Types].xml", ""}, {"word/document.xml", xml, deflate}});
    case 1:
      return zipArchive({{"[Content_Types].xml", ""}, {"xl/workbook.xml", ""}, {"xl/worksheets/s.xml", xml, deflate}});
    case 2:
      return zipArchive(
          {{"[Content_Types].xml", ""}, {"ppt/presentation.xml", ""}, {"ppt/slides/1.xml", xml, deflate}});
    default:
      return zipArchive(
          {{"mimetype", "application/vnd.oasis.opendocument.text", false}, {"content.xml", xml, deflate}});
  }
}

// The text read, or "unopened": read as a file's bytes or as bytes held in
// memory.
std::string textOf(const std::string& archive, bool held) {
  MemoryBytes bytes(archive);
  bytes.offersHeld = held;
  DocumentTextReader reader;
  std::string text = "unopened";
  if (reader.open(bytes)) {
    text.clear();
    // A small buffer, so that held-back blanks and full buffers are met.
    unsigned char buffer[64];
    for (int calls = 0; !reader.atEnd(); ++calls) {
      if (calls > 1000000) std::abort();  // it must end
      text.append(reinterpret_cast<const char*>(buffer), reader.read(buffer, sizeof buffer));
    }
    // No more text than the blanks of one element per byte could give.
    if (text.size() > (archive.size() + 1) * (XmlTextReader::MostBlanks + 1) + 64) std::abort();
    if (reader.failed()) text += "|failed";
  }
  if (bytes.outside) std::abort();
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string archive = archiveOf(data, size);
  // Bytes in memory are inflated where they stand, and read the same.
  if (textOf(archive, false) != textOf(archive, true)) std::abort();
  return 0;
}
