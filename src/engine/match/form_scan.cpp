/*
 * Tests candidate places one by one and compares masked bytes without vector instructions. The
 * scalar scan walks the anchor places and hands those in a form's range to lanes, which looks up
 * both probe tables before the costlier confirm.
 */
#include "engine/match/form_scan.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/match/form_kernels.h"

bool FormScan::confirm(std::size_t index, std::size_t start) { return finder.confirm(*this, index, start); }

bool FormScan::lanes(std::size_t index, std::size_t from, std::size_t to) {
  Active& a = active[index];
  // Liveness is read again at each place, since confirm may retire the form midway.
  for (std::size_t t = from; t <= to && a.live; ++t)
    if (a.first->table[a.base[t]] && a.second->table[a.base[t + static_cast<std::size_t>(a.delta)]] &&
        confirm(index, t - a.first->offset))
      return true;
  return false;
}

std::size_t scalarSameBytes(const unsigned char* content, const unsigned char* mask, const unsigned char* want,
                            std::size_t count) {
  std::size_t same = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; count - same >= 8; same += 8) {
      std::uint64_t bytes = 0, masks = 0, wanted = 0;
      std::memcpy(&bytes, content + same, 8);
      std::memcpy(&masks, mask + same, 8);
      std::memcpy(&wanted, want + same, 8);
      const std::uint64_t differ = (bytes & masks) ^ wanted;
      // The first byte is the lowest here, so the lowest set bit finds the first mismatch: bit 19
      // gives 19 / 8 = 2 more equal bytes.
      if (differ) return same + static_cast<std::size_t>(std::countr_zero(differ)) / 8;
    }
  }
  while (same < count && (content[same] & mask[same]) == want[same]) ++same;
  return same;
}

// One place at a time, for a processor without SSE2.
bool scalarScan(FormScan& scan) {
  for (std::size_t t = scan.tLo; t <= scan.tHi; ++t)
    for (std::size_t i = 0; i < scan.count; ++i) {
      const FormScan::Active& a = scan.active[i];
      if (a.live && t >= a.lo && t <= a.hi && scan.lanes(i, t, t)) return true;
    }
  return false;
}
