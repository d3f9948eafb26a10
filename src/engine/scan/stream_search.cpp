#include "engine/scan/stream_search.h"

#include <algorithm>
#include <cstring>

namespace {
// Room after a piece for a character that a lowering step held back.
constexpr std::size_t HeldBackRoom = 16;
}  // namespace

StreamSearch::StreamSearch(const FormFinder& finder, std::size_t pieceSize, LowerFn lower, const CodePageFacts& facts)
    : finder_(finder),
      pieceSize_(std::max<std::size_t>(pieceSize, 1)),
      lower_(std::move(lower)),
      facts_(facts),
      onCharacterStarts_(facts.kind == CodePageKind::DoubleByte) {}

bool StreamSearch::found(std::uint64_t size, const ReadFn& read) {
  if (finder_.empty()) return true;
  return walk(size, read, [this](const Piece& piece, std::size_t) { return finder_.foundIn(piece); });
}

std::optional<StreamSearch::FileMatch> StreamSearch::firstMatch(std::uint64_t size, const ReadFn& read,
                                                                const PassedFn& passed) {
  if (finder_.empty()) return std::nullopt;
  std::optional<FileMatch> match;
  std::uint64_t heard = 0;  // bytes of the file told to `passed`
  const auto tell = [&](const Piece& piece, std::uint64_t to) {
    if (passed && to > heard) passed(piece.bytes + (heard - piece.fileOffset), static_cast<std::size_t>(to - heard));
    heard = std::max(heard, to);
  };
  // A match of a longer form that begins earlier may still end past the
  // piece that holds the first match found: the earliest is known once the
  // bytes reach as far as any match beginning before it could.
  const std::uint64_t longest = std::max<std::size_t>(finder_.longestMatch(), 1);
  std::optional<FileMatch> earliest;
  walk(size, read, [&](const Piece& piece, std::size_t keep) {
    const std::uint64_t pieceEnd = piece.fileOffset + piece.size;
    if (const std::optional<FormFinder::Match> m = finder_.firstIn(piece)) {
      const FileMatch found{piece.fileOffset + m->start, piece.fileOffset + m->end, m->kind, piece.order};
      if (!earliest || found.start < earliest->start) earliest = found;
    }
    if (earliest && (pieceEnd >= size || pieceEnd + 1 >= earliest->start + longest)) {
      match = earliest;
      tell(piece, match->start);
      return true;
    }
    // No match begins before the kept bytes: they are where the next may.
    std::uint64_t told = piece.fileOffset + (piece.size - keep);
    if (earliest) told = std::min(told, earliest->start);
    tell(piece, told);
    return false;
  });
  return match;
}

template <class Test>
bool StreamSearch::walk(std::uint64_t size, const ReadFn& read, const Test& test) {
  const std::size_t longest = std::max<std::size_t>(finder_.longestMatch(), 1);
  // Double-byte text keeps at least one byte, whose character start is known,
  // so that the next piece knows where its first character begins.
  // What a match's test reads before it must be kept too.
  const std::size_t overlap =
      (onCharacterStarts_ ? std::max<std::size_t>(longest - 1, 1) : longest - 1) + finder_.lookBehind();
  const std::size_t capacity = overlap + HeldBackRoom + pieceSize_;
  if (buffer_.size() < capacity) buffer_.resize(capacity);
  if (lower_ && lowered_.size() < capacity) lowered_.resize(capacity);
  unsigned char* const bytes = buffer_.data();
  unsigned char* const ansi = lower_ ? lowered_.data() : bytes;
  std::size_t searched = 0;      // bytes at the front already searched: the overlap
  std::size_t waiting = 0;       // bytes after them not lowered yet
  std::size_t from = 0;          // double-byte text: the first character start in the buffer
  std::uint64_t fileOffset = 0;  // of the buffer's first byte
  std::uint64_t left = size;
  unsigned char firstTwo[2] = {0, 0};
  std::size_t firstSeen = 0;
  UnitOrder order = UnitOrder::Unmarked;
  while (left > 0) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(pieceSize_, left));
    unsigned char* const fresh = bytes + searched + waiting;
    const std::size_t got = read(fresh, want);
    if (got == 0) return false;
    left -= std::min<std::uint64_t>(got, left);
    // The file's mark is its first two bytes, however the reads cut them.
    for (std::size_t i = 0; i < got && firstSeen < 2; ++i) {
      firstTwo[firstSeen++] = fresh[i];
      if (firstSeen == 2) order = unitOrderOf(firstTwo, 2);
    }
    const std::size_t count = waiting + got;
    std::size_t ready = count;
    if (lower_) {
      std::memcpy(ansi + searched + waiting, fresh, got);
      ready = lower_(ansi + searched, count, left == 0);
    }
    const std::size_t end = searched + ready;
    const std::size_t keep = std::min(overlap, end);
    const Piece piece{bytes, ansi, end, fileOffset, from, order};
    if (test(piece, keep)) return true;
    if (onCharacterStarts_ && keep > 0 && end - keep >= from)
      // The kept bytes begin with a character, or with the second byte of
      // one; where nothing moves, nothing changes.
      from = isCharacterStartAfter(ansi, from, end - keep, facts_) ? 0 : 1;
    waiting = count - ready;
    std::memmove(bytes, bytes + end - keep, keep + waiting);
    if (lower_) std::memmove(ansi, ansi + end - keep, keep + waiting);
    fileOffset += end - keep;
    searched = keep;
  }
  return false;
}
