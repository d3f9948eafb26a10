#include "engine/scan/scan.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "engine/listing/list_file_lines.h"
#include "engine/listing/listing_rules.h"
#include "engine/scan/candidate_check.h"
#include "engine/scan/candidate_pool.h"
#include "platform/ansi_text.h"
#include "platform/file_path.h"
#include "platform/system_code_page.h"
#include "platform/thread_io_cancel.h"
#include "platform/unique_handle.h"
#include "platform/utf16.h"

namespace {

// How long the scan waits for a running command's next lines before it looks
// at the list file again (and at whether to stop).
constexpr DWORD WaitSliceMs = 10;
constexpr std::chrono::milliseconds WaitSlice{WaitSliceMs};
constexpr std::size_t ListReadSize = 64 * 1024;
constexpr std::uint64_t NoLimit = std::numeric_limits<std::uint64_t>::max();

// Others may read the list while it is scanned, and the interpreter must
// still append to it; nothing may delete it. Indexers, sync clients and
// virus scanners open a new file for a moment; such a sharing violation
// passes within a while, so the open is tried again for up to two seconds.
UniqueHandle openListFile(const std::wstring& listFile) {
  constexpr ULONGLONG PatienceMs = 2000;
  constexpr DWORD RetryEveryMs = 20;
  const std::wstring path = fileSystemPath(listFile);
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (file || GetLastError() != ERROR_SHARING_VIOLATION || GetTickCount64() - start >= PatienceMs) return file;
    Sleep(RetryEveryMs);
  }
}

struct FileIdentity {
  DWORD volume = 0;
  DWORD indexHigh = 0;
  DWORD indexLow = 0;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// Reads the list file as it grows and hands each candidate it names to the
// workers, which test it; adds their rows in the list's order. Only this,
// the window's thread, touches `results`.
class ListScan {
 public:
  ListScan(const SearchRequest& request, const SearchNeedle& needle, HANDLE listFile, std::uint64_t position,
           const CodePageFacts& facts, ResultSink& results, unsigned workers)
      : request_(request),
        emptyNeedle_(needle.text.empty()),
        makeTest_([needle, facts]() -> CandidateTest {
          const auto check = std::make_shared<CandidateCheck>(needle, facts);
          return [check](const std::wstring& path, const StopAsked& stopAsked) {
            return check->holdsNeedle(path, stopAsked);
          };
        }),
        pool_(emptyNeedle_ ? 0 : workers, makeTest_, cancellerOfThisThreadsIo),
        list_(listFile),
        listIdentity_(identityOf(listFile)),
        position_(position),
        results_(results),
        buffer_(ListReadSize),
        stopAsked_([this] { return stopRequested(); }) {}

  // Reads what the file holds now, up to `limit`, and takes every complete
  // line. False once the scan is over: stopped, or a read failed, which
  // ends the lines without the one it may have cut.
  bool readLines(const ListedFolder& listedFolder, std::uint64_t limit) {
    for (;;) {
      std::u16string line;
      while (lines_.next(line))
        if (!take(listedFolder, line)) return false;
      if (position_ >= limit) return true;
      DWORD read = 0;
      const auto wanted = static_cast<DWORD>(std::min<std::uint64_t>(buffer_.size(), limit - position_));
      if (!ReadFile(list_, buffer_.data(), wanted, &read, nullptr)) return false;
      if (read == 0) return true;  // nothing more yet
      position_ += read;
      lines_.append(buffer_.data(), read);
    }
  }

  // A command has ended: its part runs to the file's size at this moment,
  // and its last line needs no terminator.
  bool endPart(const ListedFolder& listedFolder) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(list_, &size)) return false;
    if (!readLines(listedFolder, static_cast<std::uint64_t>(size.QuadPart))) return false;
    std::u16string line;
    return !lines_.rest(line) || take(listedFolder, line);
  }

  // Adds the rows decided so far, shows them, and asks whether to stop; a
  // stop ends every worker's read too.
  bool stopRequested() {
    addDecidedRows();
    results_.showProgress();
    stopped_ = stopped_ || results_.stopRequested();
    if (stopped_) pool_.candidates().stop();
    return stopped_;
  }

  // Every candidate handed out decided and its row added; false when the
  // search was stopped first.
  bool finish() {
    InOrderRelease<std::wstring>& candidates = pool_.candidates();
    candidates.close();
    while (!stopRequested() && !candidates.allReleased()) candidates.waitForRelease(WaitSlice);
    return !stopped_;
  }

  bool stopped() const { return stopped_; }

  // The subfolders whose names end in a dot that the lines taken since the
  // last call were passed over under, each once, in the order found.
  std::vector<std::u16string> takeDottedSubfolders() { return std::exchange(dottedSubfolders_, {}); }

 private:
  // One candidate: a row when it holds the needle. False when the search is
  // to stop; a stop asked while the candidate is read leaves it no row.
  bool take(const ListedFolder& listedFolder, const std::u16string& line) {
    const std::optional<std::u16string> candidate = candidatePath(request_, listedFolder, line);
    if (!candidate) {  // a line that names another folder's file
      noteDottedSubfolder(dottedSubfolderOf(request_, listedFolder, line));
      return !stopRequested();
    }
    std::wstring path = toSystemWide(*candidate);
    if (isListFile(*candidate, path)) return !stopRequested();
    if (emptyNeedle_) {
      results_.addResult(path);
    } else if (pool_.workers() == 0) {
      if (!ownTest_) ownTest_ = makeTest_();
      if (ownTest_(path, stopAsked_)) results_.addResult(path);
    } else {
      // A full window waits for room, adding rows meanwhile.
      while (!pool_.candidates().offer(path)) {
        pool_.candidates().waitForRoom(WaitSlice);
        if (stopRequested()) return false;
      }
    }
    return !stopRequested();
  }

  void noteDottedSubfolder(std::optional<std::u16string> subfolder) {
    if (subfolder &&
        std::find(dottedSubfolders_.begin(), dottedSubfolders_.end(), *subfolder) == dottedSubfolders_.end())
      dottedSubfolders_.push_back(std::move(*subfolder));
  }

  void addDecidedRows() {
    pool_.candidates().release([this](const std::wstring& path, bool holdsNeedle) {
      if (holdsNeedle) results_.addResult(path);
    });
  }

  // A search above the list file's folder lists the list file too, which
  // holds the names of the other candidates. Only a candidate of its name is
  // opened to compare, so that the others pay nothing.
  bool isListFile(const std::u16string& candidate, const std::wstring& path) const {
    if (!listIdentity_ || !hasListFileName(candidate)) return false;
    const UniqueHandle file(CreateFileW(exactFileSystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        0, nullptr));
    return file && identityOf(file.get()) == listIdentity_;
  }

  const SearchRequest& request_;
  bool emptyNeedle_;
  // Each worker's test, made in this one place from what the search gives.
  CandidatePool::MakeTest makeTest_;
  CandidatePool pool_;
  CandidateTest ownTest_;  // only when no worker could start
  HANDLE list_;
  std::optional<FileIdentity> listIdentity_;
  std::uint64_t position_;
  ResultSink& results_;
  std::vector<char> buffer_;
  ListFileLines lines_;
  bool stopped_ = false;
  StopAsked stopAsked_;
  std::vector<std::u16string> dottedSubfolders_;
};

bool startAt(HANDLE file, std::uint64_t offset) {
  if (offset == 0) return true;
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != FALSE;
}

// Runs one command and takes its lines while it runs. False once the search
// is over: stopped, the list ended, or the interpreter could not be started,
// which `end.startError` then tells. An interpreter that ended otherwise than
// DIR ends it is noted in `end.skipped`, its lines kept.
bool listAndScanOne(const ListingCommand& command, ListScan& scan, ListAndScanEnd& end) {
  if (scan.stopRequested()) return false;
  const UniqueHandle process = startHidden(command.commandLine);
  if (!process) {
    end.startError = GetLastError();
    return false;
  }
  bool goOn = true;
  do goOn = scan.readLines(command.listedFolder, NoLimit) && !scan.stopRequested();
  while (goOn && WaitForSingleObject(process.get(), WaitSliceMs) == WAIT_TIMEOUT);
  // A stopped search ends the interpreter, the program's own child, so that
  // it writes nothing more; a list that has ended for this search lets the
  // command finish.
  if (scan.stopped()) TerminateProcess(process.get(), 1);
  const DWORD exitCode = waitForChild(process.get());
  // The stop's own end of the interpreter is no failure.
  if (!scan.stopped() && !endedAsDirEnds(exitCode))
    end.skipped.push_back({.patternIndex = command.patternIndex,
                           .skipped = {.pattern = command.pattern,
                                       .problem = PatternProblem::ListingUnfinished,
                                       .variable = {},
                                       .limit = 0,
                                       .exitCode = exitCode}});
  if (!goOn) return false;
  return scan.endPart(command.listedFolder);
}

}  // namespace

SearchNeedle makeNeedle(const SearchRequest& request) {
  SearchNeedle needle{request.typedSearchText, std::nullopt, request.caseSensitive != 0};
  // A stand-in for a character the code page cannot spell would match other
  // text, and no file in the code page holds the text.
  if (request.unspelledCharacters.empty()) {
    needle.ansi = request.searchText;
    if (!needle.caseSensitive) lowerInPlace(*needle.ansi);
  }
  return needle;
}

ListAndScanEnd listAndScan(const SearchRequest& request, const SearchNeedle& needle, const std::wstring& listFile,
                           std::uint64_t freshLinesFrom, const std::vector<ListingCommand>& commands,
                           const CodePageFacts& facts, ResultSink& results, unsigned workers) {
  ListAndScanEnd end;
  if (commands.empty()) return end;
  // Opened before the first command runs, so that it is read as it grows.
  const UniqueHandle file = openListFile(listFile);
  if (!file || !startAt(file.get(), freshLinesFrom)) return end;
  ListScan scan(request, needle, file.get(), freshLinesFrom, facts, results, workers);
  std::deque<ListingCommand> toRun(commands.begin(), commands.end());
  while (!toRun.empty()) {
    const ListingCommand command = std::move(toRun.front());
    toRun.pop_front();
    if (!listAndScanOne(command, scan, end)) break;
    ListingPlan again =
        dottedSubfolderListings(scan.takeDottedSubfolders(), command, request.listingSwitches, listFile);
    for (SkippedPattern& skipped : again.skipped)
      end.skipped.push_back({.patternIndex = command.patternIndex, .skipped = std::move(skipped)});
    toRun.insert(toRun.begin(), std::make_move_iterator(again.commands.begin()),
                 std::make_move_iterator(again.commands.end()));
  }
  // The candidates still being tested, also when the list ended early.
  if (!scan.stopped()) scan.finish();
  end.stopped = scan.stopped();
  return end;
}

void scanListFile(const SearchRequest& request, const SearchNeedle& needle, const std::wstring& listFile,
                  std::uint64_t startOffset, const CodePageFacts& facts, ResultSink& results, unsigned workers) {
  const UniqueHandle file = openListFile(listFile);
  if (!file || !startAt(file.get(), startOffset)) return;
  ListScan scan(request, needle, file.get(), startOffset, facts, results, workers);
  if (scan.endPart(ListedFolder{.folder = request.folder, .givenAs = {}, .spelled = {}})) scan.finish();
}
