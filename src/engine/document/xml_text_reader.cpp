#include "engine/document/xml_text_reader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The bytes that end a tag's name or an attribute's name, looked up at one
// load a byte: blanks, '>', '/' and, for an attribute, '='.
struct NameEnds {
  bool tag[256] = {};
  bool attribute[256] = {};
  constexpr NameEnds() {
    for (const unsigned char c : {' ', '\t', '\n', '\r', '>', '/'}) tag[c] = attribute[c] = true;
    attribute[static_cast<unsigned char>('=')] = true;
  }
};
constexpr NameEnds nameEnds;

// Where `a` or `b` first stands in bytes[from, size), or size, a word at
// a time (the C library's memchr is a call, and Wine's a byte loop).
std::size_t findEitherOnward(const unsigned char* bytes, std::size_t from, std::size_t size, unsigned char a,
                             unsigned char b) {
  std::size_t at = from;
  constexpr std::uint32_t ones = 0x01010101u, highs = 0x80808080u;
  const std::uint32_t as = ones * a, bs = ones * b;
  for (; at + 4 <= size; at += 4) {
    std::uint32_t word;
    std::memcpy(&word, bytes + at, 4);
    const std::uint32_t x = word ^ as, y = word ^ bs;
    if (((x - ones) & ~x & highs) | ((y - ones) & ~y & highs)) break;
  }
  for (; at < size; ++at)
    if (bytes[at] == a || bytes[at] == b) return at;
  return size;
}

// The same, the first bytes looked at one by one where the search is made:
// markup's runs (a value, an end tag's name) are short, and a call for each
// costs more than the loop.
inline std::size_t findEither(const unsigned char* bytes, std::size_t from, std::size_t size, unsigned char a,
                              unsigned char b) {
  for (const std::size_t end = std::min(size, from + 16); from < end; ++from)
    if (bytes[from] == a || bytes[from] == b) return from;
  return from == size ? size : findEitherOnward(bytes, from, size, a, b);
}

inline std::size_t findByte(const unsigned char* bytes, std::size_t from, std::size_t size, unsigned char byte) {
  return findEither(bytes, from, size, byte, byte);
}

// The name after its prefix (w:t, a:t and t are all "t").
std::string_view localName(const char* name, std::size_t length) {
  std::string_view full(name, length);
  const std::size_t colon = full.rfind(':');
  return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

// Appends to a name held in `room` bytes; a longer one is marked by a
// length of room + 1, which no known name has.
template <std::size_t Room>
void appendBounded(char (&name)[Room], std::size_t& length, const unsigned char* bytes, std::size_t count) {
  if (length > Room) return;
  if (count > Room - length) {
    length = Room + 1;
    return;
  }
  std::memcpy(name + length, bytes, count);
  length += count;
}

std::size_t utf8Encode(std::uint32_t c, unsigned char* out) {
  if (c < 0x80) {
    out[0] = static_cast<unsigned char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<unsigned char>(0xC0 | c >> 6);
    out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<unsigned char>(0xE0 | c >> 12);
    out[1] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<unsigned char>(0xF0 | c >> 18);
  out[1] = static_cast<unsigned char>(0x80 | (c >> 12 & 0x3F));
  out[2] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
  out[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
  return 4;
}

}  // namespace

void XmlTextReader::start(PartReading reading) {
  *this = XmlTextReader{};
  reading_ = reading;
}

bool XmlTextReader::collecting() const {
  if (skipDepth_ > 0) return false;
  return reading_ == PartReading::OpenDocument ? paragraphDepth_ > 0 : textDepth_ > 0;
}

XmlTextReader::Element XmlTextReader::elementOf(const char* full, std::size_t length) const {
  if (length > NameRoom) return Element::Other;
  const std::string_view name = localName(full, length);
  if (reading_ == PartReading::OpenDocument) {
    if (name == "p") return Element::P;
    if (name == "h") return Element::H;
    if (name == "s") return Element::S;
    if (name == "tab") return Element::Tab;
    if (name == "line-break") return Element::LineBreak;
    return Element::Other;
  }
  // By length first: most of a part's tags are none of these.
  switch (name.size()) {
    case 1:
      switch (name[0]) {
        case 't':
          return Element::T;
        case 'v':
          return Element::V;
        case 'c':
          return Element::C;
        case 'r':
          return Element::R;
        case 'p':
          return Element::P;
        default:
          return Element::Other;
      }
    case 2:
      if (name == "si") return Element::Si;
      if (name == "tc") return Element::Tc;
      if (name == "br") return Element::Br;
      if (name == "cr") return Element::Cr;
      return Element::Other;
    case 3:
      if (name == "row") return Element::Row;
      if (name == "tab") return Element::Tab;
      return Element::Other;
    case 7:
      return name == "comment" ? Element::Comment : Element::Other;
    case 8:
      return name == "Fallback" ? Element::Fallback : Element::Other;
    default:
      break;
  }
  return Element::Other;
}

void XmlTextReader::nameDone(const char* name, std::size_t length) {
  element_ = elementOf(name, length);
  cellIsIndex_ = element_ == Element::C ? false : cellIsIndex_;
  blanks_ = 1;
}

void XmlTextReader::attributeDone() {
  if (!wantedAttribute_) return;
  const std::string_view value(value_, valueLength_ > sizeof value_ ? 0 : valueLength_);
  if (element_ == Element::C) {
    cellIsIndex_ = value == "s";
  } else if (element_ == Element::S) {
    std::uint32_t count = 0;
    for (const char c : value) {
      if (c < '0' || c > '9') return;
      count = count * 10 + static_cast<std::uint32_t>(c - '0');
      if (count > MostBlanks) count = MostBlanks;
    }
    blanks_ = value.empty() ? 1 : count;
  }
}

void XmlTextReader::tagDone(bool empty, JoinedText& out) {
  if (endTag_) {
    endElement(out);
    return;
  }
  startElement(empty, out);
  if (empty) endElement(out);
}

void XmlTextReader::startElement(bool empty, JoinedText& out) {
  if (element_ == Element::Fallback) {
    if (!empty) ++skipDepth_;
    return;
  }
  if (skipDepth_ > 0) return;
  if (reading_ == PartReading::OpenDocument) {
    switch (element_) {
      case Element::P:
      case Element::H:
        ++paragraphDepth_;
        break;
      case Element::S:
        if (paragraphDepth_ > 0) out.spaces(blanks_);
        break;
      case Element::Tab:
        if (paragraphDepth_ > 0) out.tab();
        break;
      case Element::LineBreak:
        if (paragraphDepth_ > 0) out.lineBreak();
        break;
      default:
        break;
    }
    return;
  }
  switch (element_) {
    case Element::T:
      ++textDepth_;
      break;
    case Element::V:
      if (reading_ == PartReading::Worksheet && !cellIsIndex_ && !valueCounted_) {
        ++textDepth_;
        valueCounted_ = true;
      }
      break;
    case Element::R:
      ++runDepth_;
      break;
    case Element::Tab:
      // Only a run's tab is a character; a paragraph's tabs are its stops.
      if (runDepth_ > 0) out.tab();
      break;
    case Element::Br:
    case Element::Cr:
      out.lineBreak();
      break;
    default:
      break;
  }
}

void XmlTextReader::endElement(JoinedText& out) {
  if (element_ == Element::Fallback) {
    if (skipDepth_ > 0) --skipDepth_;
    return;
  }
  if (skipDepth_ > 0) return;
  if (reading_ == PartReading::OpenDocument) {
    if (element_ == Element::P || element_ == Element::H) {
      if (paragraphDepth_ > 0) --paragraphDepth_;
      out.endParagraph();
    }
    return;
  }
  switch (element_) {
    case Element::T:
      if (textDepth_ > 0) --textDepth_;
      break;
    case Element::V:
      if (valueCounted_) {
        valueCounted_ = false;
        if (textDepth_ > 0) --textDepth_;
      }
      break;
    case Element::R:
      if (runDepth_ > 0) --runDepth_;
      break;
    case Element::C:
      cellIsIndex_ = false;
      out.endParagraph();
      break;
    case Element::P:
    case Element::Row:
    case Element::Si:
    case Element::Comment:
    case Element::Tc:
      out.endParagraph();
      break;
    default:
      break;
  }
}

void XmlTextReader::referenceDone(JoinedText& out) {
  if (!collecting()) return;
  const std::string_view name(reference_, referenceLength_);
  std::uint32_t c = 0;
  if (name == "amp")
    c = '&';
  else if (name == "lt")
    c = '<';
  else if (name == "gt")
    c = '>';
  else if (name == "quot")
    c = '"';
  else if (name == "apos")
    c = '\'';
  else if (name.size() >= 2 && name[0] == '#') {
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return;
    for (const char d : digits) {
      std::uint32_t v;
      if (d >= '0' && d <= '9')
        v = static_cast<std::uint32_t>(d - '0');
      else if (hex && d >= 'a' && d <= 'f')
        v = static_cast<std::uint32_t>(d - 'a' + 10);
      else if (hex && d >= 'A' && d <= 'F')
        v = static_cast<std::uint32_t>(d - 'A' + 10);
      else
        return;
      c = c * (hex ? 16 : 10) + v;
      if (c > 0x10FFFF) return;
    }
    if (c == 0 || (c >= 0xD800 && c <= 0xDFFF)) return;
  } else {
    // No DTD is read, so no other entity has a value.
    return;
  }
  unsigned char bytes[4];
  out.text(bytes, utf8Encode(c, bytes));
}

inline bool XmlTextReader::attributeNamed(const unsigned char* bytes, std::size_t& at, std::size_t size) {
  std::size_t end = at;
  while (end < size && !nameEnds.attribute[bytes[end]]) ++end;
  // Other tags' attribute names are never looked at, so never kept.
  if (element_ == Element::C || element_ == Element::S)
    appendBounded(attribute_, attributeLength_, bytes + at, end - at);
  at = end;
  if (at == size) return false;
  // Only a cell's t and text:s's c are ever read; other tags' attributes are
  // not looked at.
  wantedAttribute_ = false;
  if (element_ == Element::C || element_ == Element::S) {
    const std::string_view name = localName(attribute_, attributeLength_ > NameRoom ? 0 : attributeLength_);
    wantedAttribute_ =
        (element_ == Element::C && name == "t" && attributeLength_ == 1) || (element_ == Element::S && name == "c");
  }
  valueLength_ = 0;
  return true;
}

inline bool XmlTextReader::valueRead(const unsigned char* bytes, std::size_t& at, std::size_t size) {
  const std::size_t end = findByte(bytes, at, size, quote_);
  if (wantedAttribute_) {
    for (std::size_t i = at; i < end; ++i) {
      if (valueLength_ < sizeof value_) value_[valueLength_] = static_cast<char>(bytes[i]);
      if (valueLength_ <= sizeof value_) ++valueLength_;
    }
  }
  at = end;
  if (end == size) return false;
  ++at;
  attributeDone();
  wantedAttribute_ = false;
  return true;
}

// A tag read on through its states until it ends (the state is Content
// again), `bytes` end, or it turns out a comment, a CDATA section, a
// declaration or an instruction, or one of its attributes is spelled in an
// unusual way: those go on in read(). Nothing is written before the tag's
// end, so read()'s check of the room holds for the whole tag.
std::size_t XmlTextReader::readTag(const unsigned char* bytes, std::size_t at, std::size_t size, JoinedText& out) {
  for (;;) {
    if (at == size) return at;
    const unsigned char c = bytes[at];
    switch (state_) {
      case State::TagOpen:
        ++at;
        nameLength_ = 0;
        endTag_ = false;
        if (c == '/') {
          endTag_ = true;
          state_ = State::Name;
        } else if (c == '?') {
          marks_ = 0;
          state_ = State::Instruction;
        } else if (c == '!') {
          bangLength_ = 0;
          state_ = State::Bang;
        } else {
          // A start tag's name holds its first byte whatever it is.
          --at;
          nameTakesFirst_ = true;
          state_ = State::Name;
        }
        break;
      case State::Name: {
        std::size_t end = at + (nameTakesFirst_ ? 1 : 0);
        nameTakesFirst_ = false;
        while (end < size && !nameEnds.tag[bytes[end]]) ++end;
        if (end < size && nameLength_ == 0) {
          // The whole name here: told from these bytes, never copied.
          nameDone(reinterpret_cast<const char*>(bytes + at), end - at);
          at = end;
          state_ = endTag_ ? State::EndTag : State::InTag;
          break;
        }
        appendBounded(name_, nameLength_, bytes + at, end - at);
        at = end;
        if (at < size) {
          nameDone(name_, nameLength_);
          state_ = endTag_ ? State::EndTag : State::InTag;
        }
        break;
      }
      case State::EndTag: {
        at = findByte(bytes, at, size, '>');
        if (at == size) return size;
        ++at;
        tagDone(false, out);
        state_ = State::Content;
        break;
      }
      case State::InTag:
        // A tag's attributes in one loop, the usual name="value" without a
        // pass through the states: nothing is written before the tag's end.
        for (;;) {
          while (at < size && isSpace(bytes[at])) ++at;
          if (at == size) break;
          const unsigned char b = bytes[at];
          if (b == '>') {
            ++at;
            tagDone(false, out);
            state_ = State::Content;
            break;
          }
          if (b == '/') {
            // Only "/>" ends an empty element; a stray slash is passed over.
            ++at;
            if (at == size) {
              state_ = State::Slash;
              break;
            }
            if (bytes[at] == '>') {
              ++at;
              tagDone(true, out);
              state_ = State::Content;
              break;
            }
            continue;
          }
          attributeLength_ = 0;
          if (!attributeNamed(bytes, at, size)) {
            state_ = State::AttributeName;
            break;
          }
          // The usual spelling, name="value", in one step.
          if (size - at < 2 || bytes[at] != '=' || (bytes[at + 1] != '"' && bytes[at + 1] != '\'')) {
            state_ = State::BeforeEquals;
            break;
          }
          quote_ = bytes[at + 1];
          at += 2;
          if (!valueRead(bytes, at, size)) {
            state_ = State::Value;
            break;
          }
        }
        break;
      default:
        return at;
    }
    if (state_ != State::Name && state_ != State::EndTag && state_ != State::InTag) return at;
  }
}

std::size_t XmlTextReader::read(const unsigned char* bytes, std::size_t size, JoinedText& out) {
  std::size_t at = 0;
  while (at < size) {
    if (!out.flush() || out.room() < RoomNeeded) break;
    const unsigned char c = bytes[at];
    switch (state_) {
      case State::Content: {
        if (!collecting()) {
          at = findByte(bytes, at, size, '<');
          if (at == size) return size;
          state_ = State::TagOpen;
          at = readTag(bytes, at + 1, size, out);
          break;
        }
        if (c == '<') {
          state_ = State::TagOpen;
          at = readTag(bytes, at + 1, size, out);
          break;
        }
        if (c == '&') {
          ++at;
          referenceLength_ = 0;
          state_ = State::Reference;
          break;
        }
        // Up to the next tag or reference, found a word at a time.
        const std::size_t end = findEither(bytes, at, size, '<', '&');
        at += out.text(bytes + at, end - at);
        break;
      }
      case State::Reference:
        ++at;
        if (c == ';') {
          referenceDone(out);
          state_ = State::Content;
        } else if (referenceLength_ < sizeof reference_) {
          reference_[referenceLength_++] = static_cast<char>(c);
        } else {
          state_ = State::Content;  // no reference is that long: dropped
        }
        break;
      case State::TagOpen:
      case State::Name:
      case State::EndTag:
      case State::InTag:
        at = readTag(bytes, at, size, out);
        break;
      case State::Slash:
        if (c == '>') {
          ++at;
          tagDone(true, out);
          state_ = State::Content;
        } else {
          state_ = State::InTag;
        }
        break;
      case State::AttributeName: {
        if (!attributeNamed(bytes, at, size)) break;
        state_ = State::BeforeEquals;
        if (size - at >= 2 && bytes[at] == '=' && (bytes[at + 1] == '"' || bytes[at + 1] == '\'')) {
          quote_ = bytes[at + 1];
          at += 2;
          state_ = State::Value;
        }
        break;
      }
      case State::BeforeEquals:
        if (c == '=') {
          ++at;
          state_ = State::BeforeValue;
        } else if (isSpace(c)) {
          ++at;
        } else {
          state_ = State::InTag;  // an attribute without a value: not XML, passed over
        }
        break;
      case State::BeforeValue:
        ++at;
        if (c == '"' || c == '\'') {
          quote_ = c;
          state_ = State::Value;
        } else if (!isSpace(c)) {
          state_ = State::InTag;
        }
        break;
      case State::Value:
        if (valueRead(bytes, at, size)) state_ = State::InTag;
        break;
      case State::Bang:
        // "<!--" opens a comment, "<![CDATA[" a CDATA section, anything else
        // a declaration (a DOCTYPE), which is skipped whole.
        ++at;
        bang_[bangLength_++] = static_cast<char>(c);
        if (bangLength_ == 2 && bang_[0] == '-' && bang_[1] == '-') {
          marks_ = 0;
          state_ = State::Comment;
        } else if (bangLength_ == 7 && std::string_view(bang_, 7) == "[CDATA[") {
          marks_ = 0;
          state_ = State::CData;
        } else if (!std::string_view("[CDATA[").starts_with(std::string_view(bang_, bangLength_)) &&
                   !std::string_view("--").starts_with(std::string_view(bang_, bangLength_))) {
          marks_ = 0;
          subsetDepth_ = 0;
          quote_ = 0;
          state_ = State::Declaration;
          if (c == '>') state_ = State::Content;
          if (c == '[') subsetDepth_ = 1;
        }
        break;
      case State::Comment:
        ++at;
        if (c == '>' && marks_ >= 2) state_ = State::Content;
        marks_ = c == '-' ? marks_ + 1 : 0;
        break;
      case State::Instruction:
        ++at;
        if (c == '>' && marks_ == 1) state_ = State::Content;
        marks_ = c == '?' ? 1 : 0;
        break;
      case State::Declaration:
        ++at;
        if (quote_) {
          if (c == quote_) quote_ = 0;
        } else if (c == '"' || c == '\'') {
          quote_ = c;
        } else if (c == '[') {
          ++subsetDepth_;
        } else if (c == ']') {
          if (subsetDepth_ > 0) --subsetDepth_;
        } else if (c == '>' && subsetDepth_ == 0) {
          state_ = State::Content;
        }
        break;
      case State::CData: {
        if (c == ']') {
          ++at;
          if (marks_ == 2) {
            if (collecting()) out.text(&c, 1);  // a third bracket: the first was text
          } else {
            ++marks_;
          }
          break;
        }
        if (c == '>' && marks_ == 2) {
          ++at;
          state_ = State::Content;
          break;
        }
        if (marks_ > 0) {
          static const unsigned char brackets[2] = {']', ']'};
          if (collecting()) out.text(brackets, marks_);
          marks_ = 0;
          break;
        }
        const void* close = std::memchr(bytes + at, ']', size - at);
        const std::size_t end =
            close ? static_cast<std::size_t>(static_cast<const unsigned char*>(close) - bytes) : size;
        if (collecting())
          at += out.text(bytes + at, end - at);
        else
          at = end;
        break;
      }
    }
  }
  return at;
}
