#pragma once
// A listed file's first match and its line, read from the file by its exact
// name: the file is opened for that read alone and closed right after. A
// Word, Excel, PowerPoint or OpenDocument file is read in its text, as the
// search reads it, and its line is a paragraph.
#include <cstdint>
#include <string>

#include "engine/document/document_text_reader.h"
#include "engine/match/text_forms.h"
#include "engine/scan/candidate_check.h"
#include "engine/tip/first_match_line.h"
#include "platform/code_page_facts.h"

struct FileMatchLine {
  enum class Outcome { Found, NotHeld, Unreadable, Stopped };
  Outcome outcome = Outcome::NotHeld;
  std::uint32_t error = 0;  // the system's, when unreadable
  MatchLine match;
};

class FileMatchLineReader {
 public:
  // `facts` are the system code page's, as for the search.
  FileMatchLineReader(const SearchNeedle& needle, const CodePageFacts& facts) : check_(needle, facts) {}

  // The line around the first match, read `reach` bytes each side of it at
  // most; `stopAsked` is asked before each read.
  FileMatchLine read(const std::wstring& path, std::size_t reach, const StopAsked& stopAsked);

 private:
  // None when the file is no document that reads as one.
  std::optional<FileMatchLine> readDocument(ByteSource& file, std::size_t reach, const StopAsked& stopAsked);

  CandidateCheck check_;
  DocumentTextReader document_;
};
