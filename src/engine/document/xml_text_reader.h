#pragma once
// Reads the text of one XML part as a stream, piece by piece as it is
// inflated: tags, character data, character references, the five predefined
// entities and CDATA sections. Nothing else of XML is done: a DTD is skipped,
// never read, and no entity is resolved or fetched, so a part can make the
// reader neither look outside it nor grow its text beyond the buffer it
// writes into.
//
// Which character data is text: in the Office formats, that of the `t`
// elements (Word's w:t, DrawingML's a:t, Excel's t) and, in a worksheet, the
// `v` of a cell that is not an index into the shared strings; in
// OpenDocument, everything inside text:p and text:h. Field codes
// (w:instrText), deleted text (w:delText) and the fallback copy of alternate
// content (mc:Fallback) are not text.
#include <cstddef>
#include <cstdint>

#include "engine/document/document_parts.h"
#include "engine/document/joined_text.h"

class XmlTextReader {
 public:
  // The most blanks one text:s gives: more would only multiply the work of
  // a search without making any text findable.
  static constexpr std::uint32_t MostBlanks = 1024;
  // The reader stops while the joined text has fewer bytes of room than
  // this, so that a character or a reference always fits.
  static constexpr std::size_t RoomNeeded = 8;

  // Starts a new part, read as `reading` says.
  void start(PartReading reading);
  // Reads from `bytes` (UTF-8) until they are used up or `out` has too
  // little room; returns how many bytes it took. A tag, reference or name
  // cut by the end of `bytes` goes on with the next call.
  std::size_t read(const unsigned char* bytes, std::size_t size, JoinedText& out);

 private:
  enum class State {
    Content,
    Reference,
    TagOpen,
    Name,
    InTag,
    Slash,
    AttributeName,
    BeforeEquals,
    BeforeValue,
    Value,
    EndTag,
    Bang,
    Comment,
    CData,
    Declaration,
    Instruction
  };
  enum class Element { Other, T, V, C, R, Row, P, H, Si, Comment, Tc, Tab, Br, Cr, Fallback, S, LineBreak };

  bool collecting() const;
  void nameDone(const char* name, std::size_t length);
  void attributeDone();
  void tagDone(bool empty, JoinedText& out);
  void startElement(bool empty, JoinedText& out);
  void endElement(JoinedText& out);
  void referenceDone(JoinedText& out);
  std::size_t readTag(const unsigned char* bytes, std::size_t at, std::size_t size, JoinedText& out);
  // An attribute's name read on from `at`: false when `bytes` end first.
  bool attributeNamed(const unsigned char* bytes, std::size_t& at, std::size_t size);
  // An attribute's quoted value read on from `at` up to its closing quote:
  // false when `bytes` end first.
  bool valueRead(const unsigned char* bytes, std::size_t& at, std::size_t size);
  Element elementOf(const char* name, std::size_t length) const;

  PartReading reading_ = PartReading::Office;
  State state_ = State::Content;
  // The tag being read: its name (cut after NameRoom bytes, which no name
  // this reader knows comes near) and the one attribute it may need.
  static constexpr std::size_t NameRoom = 40;
  char name_[NameRoom] = {};
  std::size_t nameLength_ = 0;
  bool nameTakesFirst_ = false;  // the byte after '<' is the name's, even a blank
  bool endTag_ = false;
  Element element_ = Element::Other;
  char attribute_[NameRoom] = {};
  std::size_t attributeLength_ = 0;
  char value_[16] = {};
  std::size_t valueLength_ = 0;
  bool wantedAttribute_ = false;
  unsigned char quote_ = 0;
  bool cellIsIndex_ = false;  // the cell's t attribute is "s"
  std::uint32_t blanks_ = 1;  // text:s's text:c
  // The reference being read, after its '&'.
  char reference_[12] = {};
  std::size_t referenceLength_ = 0;
  // Markup declarations and their ends: "<!" and what follows, the dashes or
  // brackets before a possible end, the depth of a DTD's internal subset.
  char bang_[8] = {};
  std::size_t bangLength_ = 0;
  std::size_t marks_ = 0;
  std::size_t subsetDepth_ = 0;

  // Where the text is: depths of the elements that hold it.
  std::uint32_t textDepth_ = 0;
  std::uint32_t runDepth_ = 0;
  std::uint32_t paragraphDepth_ = 0;
  std::uint32_t skipDepth_ = 0;
  bool valueCounted_ = false;
};
