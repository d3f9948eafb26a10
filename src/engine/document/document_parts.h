#pragma once
// Which zip archives are documents, by their members whatever the file's
// name, and which members hold a document's text.
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/document/zip_directory.h"

enum class DocumentKind { None, Word, Excel, PowerPoint, OpenDocument };

// How a text part's XML is read: the Office formats share one reading (the
// character data of their text elements); a worksheet adds its cells'
// values; OpenDocument takes everything inside its paragraphs and headings.
enum class PartReading { Office, Worksheet, OpenDocument };

struct TextPart {
  std::size_t entry = 0;  // index into the directory
  PartReading reading = PartReading::Office;
};

// The member that an OpenDocument package names its type in.
inline constexpr std::string_view MimetypeMember = "mimetype";

// The kind of document the archive is. `mimetype` is the text of the
// `mimetype` member when the archive has one (its start is enough).
DocumentKind documentKindOf(const std::vector<ZipEntry>& entries, std::string_view mimetype);

// The text parts of a document of that kind, its main part first and the
// rest in directory order.
std::vector<TextPart> textPartsOf(DocumentKind kind, const std::vector<ZipEntry>& entries);
