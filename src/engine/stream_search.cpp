#include "engine/stream_search.h"

#include <algorithm>
#include <cstring>

namespace {
// Room after a piece for a character that a lowering step held back.
constexpr std::size_t HeldBackRoom = 16;
}  // namespace

StreamSearch::StreamSearch(const NeedleFinder& finder, std::size_t pieceSize, LowerFn lower, const CodePageFacts& facts)
    : finder_(finder),
      pieceSize_(std::max<std::size_t>(pieceSize, 1)),
      lower_(std::move(lower)),
      facts_(facts),
      onCharacterStarts_(facts.kind == CodePageKind::DoubleByte) {}

bool StreamSearch::found(std::uint64_t size, const ReadFn& read) {
  if (finder_.size() == 0) return true;
  // Double-byte text keeps at least one byte, whose character start is known,
  // so that the next piece knows where its first character begins.
  const std::size_t overlap = onCharacterStarts_ ? std::max<std::size_t>(finder_.size() - 1, 1) : finder_.size() - 1;
  if (buffer_.size() < overlap + HeldBackRoom + pieceSize_) buffer_.resize(overlap + HeldBackRoom + pieceSize_);
  std::size_t searched = 0;  // bytes at the front already searched: the overlap
  std::size_t waiting = 0;   // bytes after them not lowered yet
  std::size_t from = 0;      // double-byte text: the first character start in the buffer
  std::uint64_t left = size;
  while (left > 0) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(pieceSize_, left));
    const std::size_t got = read(buffer_.data() + searched + waiting, want);
    if (got == 0) return false;
    left -= std::min<std::uint64_t>(got, left);
    const std::size_t fresh = waiting + got;
    const std::size_t ready = lower_ ? lower_(buffer_.data() + searched, fresh, left == 0) : fresh;
    const std::size_t end = searched + ready;
    const std::size_t keep = std::min(overlap, end);
    if (onCharacterStarts_) {
      if (findOnCharacterStart(finder_, buffer_.data(), end, from, facts_) != NeedleFinder::NotFound) return true;
      // The kept bytes begin with a character, or with the second byte of
      // one; where nothing moves, nothing changes.
      if (keep > 0 && end - keep >= from)
        from = isCharacterStartAfter(buffer_.data(), from, end - keep, facts_) ? 0 : 1;
    } else if (finder_.foundIn(buffer_.data(), end)) {
      return true;
    }
    waiting = fresh - ready;
    std::memmove(buffer_.data(), buffer_.data() + end - keep, keep + waiting);
    searched = keep;
  }
  return false;
}
