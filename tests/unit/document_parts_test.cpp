/*
 * Checks how a document archive is recognised and which of its members are read for text, using
 * nothing but member names and the mimetype string. The names are turned into zip entries;
 * documentKindOf tells the kind from them, and textPartsOf picks the parts for a given kind, in
 * reading order. Each part refers back to its entry by index, so the entries have to be kept as
 * long as the parts are used.
 */
#include "engine/document/document_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Only the name is filled in and the other fields keep their defaults, so these tests hold only
// while the choice depends on names alone.
std::vector<ZipEntry> entriesNamed(const std::vector<std::string>& names) {
  std::vector<ZipEntry> entries;
  for (const std::string& name : names) entries.push_back(ZipEntry{name});
  return entries;
}

TEST(DocumentPartsTest, TellsTheKindByTheMembers) {
  struct Case {
    std::vector<std::string> names;
    std::string mimetype;
    DocumentKind kind;
  };
  // A kind needs more than one sign. For Office files that is the content types member and the
  // main part, for OpenDocument the content member and a fitting mimetype; each case expecting
  // None lacks at least one. The template type shows that the mimetype may go on after the name of
  // the format.
  const std::vector<Case> cases = {
      {{"[Content_Types].xml", "word/document.xml"}, "", DocumentKind::Word},
      {{"[Content_Types].xml", "xl/workbook.xml", "xl/sharedStrings.xml"}, "", DocumentKind::Excel},
      {{"[Content_Types].xml", "ppt/presentation.xml"}, "", DocumentKind::PowerPoint},
      {{"mimetype", "content.xml"}, "application/vnd.oasis.opendocument.text", DocumentKind::OpenDocument},
      {{"mimetype", "content.xml"},
       "application/vnd.oasis.opendocument.spreadsheet-template",
       DocumentKind::OpenDocument},
      {{"word/document.xml"}, "", DocumentKind::None},                                // no content types
      {{"[Content_Types].xml", "word/other.xml"}, "", DocumentKind::None},            // no main part
      {{"mimetype", "content.xml"}, "application/zip", DocumentKind::None},           // another type
      {{"mimetype"}, "application/vnd.oasis.opendocument.text", DocumentKind::None},  // no content
      {{"a.txt", "b.txt"}, "", DocumentKind::None},
  };
  // The first name labels a failure, so each case needs at least one.
  for (const Case& c : cases) EXPECT_EQ(documentKindOf(entriesNamed(c.names), c.mimetype), c.kind) << c.names[0];
}

// Turns each part's index back into a name and keeps the order, so the tests below check the order
// as well as the choice.
std::vector<std::string> textPartNames(DocumentKind kind, const std::vector<std::string>& names) {
  const auto entries = entriesNamed(names);
  std::vector<std::string> parts;
  for (const TextPart& part : textPartsOf(kind, entries)) parts.push_back(entries[part.entry].name);
  return parts;
}

TEST(DocumentPartsTest, ChoosesTheTextPartsMainFirst) {
  // The main part comes first although a header is listed before it; the others follow in the
  // order of the listing. The header1.xml under media has a fitting file name but lies in the
  // wrong folder, so it is left out.
  EXPECT_EQ(textPartNames(DocumentKind::Word,
                          {"[Content_Types].xml", "word/header1.xml", "word/document.xml", "word/styles.xml",
                           "word/footer2.xml", "word/footnotes.xml", "word/endnotes.xml", "word/comments.xml",
                           "word/media/header1.xml", "docProps/core.xml", "word/_rels/document.xml.rels"}),
            (std::vector<std::string>{"word/document.xml", "word/header1.xml", "word/footer2.xml", "word/footnotes.xml",
                                      "word/endnotes.xml", "word/comments.xml"}));
  // The shared strings move ahead of the sheet that is listed before them.
  EXPECT_EQ(
      textPartNames(DocumentKind::Excel, {"xl/workbook.xml", "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml",
                                          "xl/worksheets/_rels/sheet1.xml.rels", "xl/comments1.xml", "xl/styles.xml"}),
      (std::vector<std::string>{"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml", "xl/comments1.xml"}));
  EXPECT_EQ(
      textPartNames(DocumentKind::PowerPoint, {"ppt/presentation.xml", "ppt/slides/slide1.xml",
                                               "ppt/slideLayouts/slideLayout1.xml", "ppt/slideMasters/slideMaster1.xml",
                                               "ppt/notesSlides/notesSlide1.xml", "ppt/slides/_rels/slide1.xml.rels"}),
      (std::vector<std::string>{"ppt/slides/slide1.xml", "ppt/notesSlides/notesSlide1.xml"}));
  EXPECT_EQ(textPartNames(DocumentKind::OpenDocument, {"mimetype", "styles.xml", "meta.xml", "content.xml",
                                                       "settings.xml", "Thumbnails/thumbnail.png"}),
            (std::vector<std::string>{"content.xml", "styles.xml"}));
}

TEST(DocumentPartsTest, ReadsWorksheetsForTheirCells) {
  const auto entries = entriesNamed({"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"});
  const auto parts = textPartsOf(DocumentKind::Excel, entries);
  // An assertion that ends the test, because the next lines index both parts.
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].reading, PartReading::Office);
  // A worksheet cell can hold an index into the shared strings instead of text, so sheets cannot
  // be read like the other parts.
  EXPECT_EQ(parts[1].reading, PartReading::Worksheet);
}

}  // namespace
