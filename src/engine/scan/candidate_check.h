#pragma once
// Decides for each candidate whether its bytes hold the needle in any of its
// forms: the code page's, UTF-8, or UTF-16; a Word, Excel, PowerPoint or
// OpenDocument file, whether its text holds it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/document/document_text_reader.h"
#include "engine/match/form_finder.h"
#include "engine/match/text_forms.h"
#include "engine/scan/stop_asked.h"
#include "engine/scan/stream_search.h"
#include "platform/code_page_facts.h"
#include "platform/code_page_lowering.h"
#include "platform/unique_handle.h"

// How much of a candidate is read at a time: small enough to be tested while
// still in the cache, large enough that the calls cost little.
inline constexpr std::size_t CandidatePieceSize = 256 * 1024;

// Opens a listed file by its exact name, for reading, shared with writers
// and deleters.
UniqueHandle openCandidate(const std::wstring& path);

class CandidateCheck {
 public:
  // `facts` are the system code page's.
  CandidateCheck(const SearchNeedle& needle, const CodePageFacts& facts);
  CandidateCheck(const CandidateCheck&) = delete;
  CandidateCheck& operator=(const CandidateCheck&) = delete;

  // Whether the file at `path`, opened by its exact name, holds the needle;
  // one that cannot be read does not, nor one whose read `stopAsked` ended.
  bool holdsNeedle(const std::wstring& path, const StopAsked& stopAsked = {});

  // The search through the pieces of one file, and its finder, for those
  // that want more of a file than whether it holds the needle.
  StreamSearch& search() { return search_; }
  const FormFinder& finder() const { return finder_; }
  // The same for a document's text.
  StreamSearch& documentSearch() { return documentSearch_; }
  const FormFinder& documentFinder() const { return documentFinder_; }

 private:
  StreamSearch::LowerFn wholeCharacterLowering();
  enum class DocumentVerdict { Found, NotFound, Unreadable };
  DocumentVerdict searchDocument(ByteSource& file, const StopAsked& stopAsked);

  CodePageFacts facts_;
  bool lowerBySystem_;
  CodePageLowering lowering_;
  FormFinder finder_;
  StreamSearch search_;
  // A document's text is UTF-8: its UTF-8 form, and the ANSI form of a text
  // of ASCII characters only, which is the same bytes.
  FormFinder documentFinder_;
  StreamSearch documentSearch_;
  DocumentTextReader document_;
  // A document of at most this size is read whole, in one read on from its
  // first bytes, and its directory, headers and parts taken from memory:
  // under Wine each read at an offset costs more than one that goes on.
  static constexpr std::size_t WholeDocumentSize = 256 * 1024;
  std::vector<unsigned char> wholeDocument_;  // taken at the first such document
};
