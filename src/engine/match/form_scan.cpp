#include "engine/match/form_scan.h"

#include "engine/match/form_kernels.h"

bool FormScan::confirm(std::size_t index, std::size_t start) { return finder.confirm(*this, index, start); }

bool FormScan::lanes(std::size_t index, std::size_t from, std::size_t to) {
  Active& a = active[index];
  for (std::size_t t = from; t <= to && a.live; ++t)
    if (a.first->table[a.base[t]] && a.second->table[a.base[t + static_cast<std::size_t>(a.delta)]] &&
        confirm(index, t - a.first->offset))
      return true;
  return false;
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
