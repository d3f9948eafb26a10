/*
 * Recognises a document by the names in its zip directory, then picks the members whose XML holds
 * its text. The kind from documentKindOf goes into textPartsOf, which asks readingOf about each
 * entry's name; that switch alone decides which members count and how they are read. Names are
 * compared exactly, case included, and no member's content is read here.
 */
#include "engine/document/document_parts.h"

#include <algorithm>
#include <string>

namespace {

bool startsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }
bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// `folder` + a name ending in ".xml", directly in that folder.
bool isXmlIn(std::string_view name, std::string_view folder) {
  if (!startsWith(name, folder)) return false;
  const std::string_view rest = name.substr(folder.size());
  // More than four characters means a bare ".xml" is refused: "ppt/slides/slide1.xml" passes,
  // "ppt/slides/.xml" does not.
  return rest.size() > 4 && rest.find('/') == std::string_view::npos && endsWith(rest, ".xml");
}

// `prefix` + anything without a slash + ".xml" (word/header2.xml).
bool isNumberedXml(std::string_view name, std::string_view prefix) {
  // Digits are not checked, so "word/header.xml" passes as well.
  if (!startsWith(name, prefix) || !endsWith(name, ".xml")) return false;
  return name.substr(prefix.size()).find('/') == std::string_view::npos;
}

bool has(const std::vector<ZipEntry>& entries, std::string_view name) {
  return std::any_of(entries.begin(), entries.end(), [&](const ZipEntry& e) { return e.name == name; });
}

// The default value means the member is no text part and is skipped.
struct Reading {
  bool text = false;
  bool main = false;
  PartReading reading = PartReading::Office;
};

Reading readingOf(DocumentKind kind, std::string_view name) {
  switch (kind) {
    case DocumentKind::Word:
      if (name == "word/document.xml") return {true, true, PartReading::Office};
      if (isNumberedXml(name, "word/header") || isNumberedXml(name, "word/footer") || name == "word/footnotes.xml" ||
          name == "word/endnotes.xml" || name == "word/comments.xml")
        return {true, false, PartReading::Office};
      return {};
    case DocumentKind::Excel:
      if (name == "xl/sharedStrings.xml") return {true, true, PartReading::Office};
      if (isXmlIn(name, "xl/worksheets/")) return {true, false, PartReading::Worksheet};
      if (isNumberedXml(name, "xl/comments")) return {true, false, PartReading::Office};
      return {};
    // No part is marked main here, so slides and notes keep their directory order, which need not
    // be the order of the slides.
    case DocumentKind::PowerPoint:
      // Not the layouts and masters: their placeholder texts are no one's
      // writing.
      if (isXmlIn(name, "ppt/slides/") || isXmlIn(name, "ppt/notesSlides/")) return {true, false, PartReading::Office};
      return {};
    case DocumentKind::OpenDocument:
      if (name == "content.xml") return {true, true, PartReading::OpenDocument};
      if (name == "styles.xml") return {true, false, PartReading::OpenDocument};
      return {};
    case DocumentKind::None:
      break;
  }
  return {};
}

}  // namespace

DocumentKind documentKindOf(const std::vector<ZipEntry>& entries, std::string_view mimetype) {
  if (has(entries, "[Content_Types].xml")) {
    if (has(entries, "word/document.xml")) return DocumentKind::Word;
    if (has(entries, "xl/workbook.xml")) return DocumentKind::Excel;
    if (has(entries, "ppt/presentation.xml")) return DocumentKind::PowerPoint;
  }
  // Also reached when "[Content_Types].xml" is present but none of the three Office main members
  // is.
  if (startsWith(mimetype, "application/vnd.oasis.opendocument.") && has(entries, "content.xml"))
    return DocumentKind::OpenDocument;
  return DocumentKind::None;
}

std::vector<TextPart> textPartsOf(DocumentKind kind, const std::vector<ZipEntry>& entries) {
  std::vector<TextPart> parts;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Reading reading = readingOf(kind, entries[i].name);
    if (!reading.text) continue;
    const TextPart part{i, reading.reading};
    // With styles.xml at index 0 and content.xml at 1, the result is entries 1, 0. The indexes
    // hold only for this same directory, unsorted and unfiltered.
    if (reading.main)
      parts.insert(parts.begin(), part);
    else
      parts.push_back(part);
  }
  return parts;
}
