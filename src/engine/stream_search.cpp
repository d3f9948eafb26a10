#include "engine/stream_search.h"

#include <algorithm>
#include <cstring>

namespace {
// Room after a piece for a character that a lowering step held back.
constexpr std::size_t HeldBackRoom = 16;
}  // namespace

StreamSearch::StreamSearch(const NeedleFinder& finder, std::size_t pieceSize, LowerFn lower)
    : finder_(finder), pieceSize_(std::max<std::size_t>(pieceSize, 1)), lower_(std::move(lower)) {}

bool StreamSearch::found(std::uint64_t size, const ReadFn& read) {
  if (finder_.size() == 0) return true;
  const std::size_t overlap = finder_.size() - 1;
  if (buffer_.size() < overlap + HeldBackRoom + pieceSize_) buffer_.resize(overlap + HeldBackRoom + pieceSize_);
  std::size_t searched = 0;  // bytes at the front already searched: the overlap
  std::size_t waiting = 0;   // bytes after them not lowered yet
  std::uint64_t left = size;
  while (left > 0) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(pieceSize_, left));
    const std::size_t got = read(buffer_.data() + searched + waiting, want);
    if (got == 0) return false;
    left -= std::min<std::uint64_t>(got, left);
    const std::size_t fresh = waiting + got;
    const std::size_t ready = lower_ ? lower_(buffer_.data() + searched, fresh, left == 0) : fresh;
    const std::size_t end = searched + ready;
    if (finder_.foundIn(buffer_.data(), end)) return true;
    const std::size_t keep = std::min(overlap, end);
    waiting = fresh - ready;
    std::memmove(buffer_.data(), buffer_.data() + end - keep, keep + waiting);
    searched = keep;
  }
  return false;
}
