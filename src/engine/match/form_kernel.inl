// The body of the vector scan, written once and compiled once per
// instruction set: form_kernel_sse2.cpp and form_kernel_avx2.cpp include it
// inside a namespace of their own that defines `Vectors` (the set's bytes,
// their width and the few operations used here) and KESTRUNE_KERNEL (the
// set's target attribute, which every function here carries, so that the
// compiler uses the set here and nowhere else). No include guard: each
// inclusion is one copy.

using Bytes = Vectors::Bytes;
constexpr std::size_t Width = Vectors::Width;

// Lanes where `x` holds one of a probe's `count` values.
KESTRUNE_KERNEL inline Bytes hits(Bytes x, const Bytes* values, int count) {
  Bytes hit = Vectors::equal(x, values[0]);
  switch (count) {
    case 4:
      hit = Vectors::either(hit, Vectors::equal(x, values[3]));
      [[fallthrough]];
    case 3:
      hit = Vectors::either(hit, Vectors::equal(x, values[2]));
      [[fallthrough]];
    case 2:
      hit = Vectors::either(hit, Vectors::equal(x, values[1]));
      break;
    default:
      break;
  }
  return hit;
}

KESTRUNE_KERNEL std::size_t sameBytes(const unsigned char* content, const unsigned char* mask,
                                      const unsigned char* want, std::size_t count) {
  constexpr std::uint32_t AllLanes = Width >= 32 ? 0xFFFFFFFFu : (std::uint32_t{1} << (Width % 32)) - 1;
  std::size_t same = 0;
  for (; count - same >= Width; same += Width) {
    const Bytes masked = Vectors::both(Vectors::load(content + same), Vectors::load(mask + same));
    const std::uint32_t differ = ~Vectors::mask(Vectors::equal(masked, Vectors::load(want + same))) & AllLanes;
    if (differ) return same + static_cast<std::size_t>(std::countr_zero(differ));
  }
  while (same < count && (content[same] & mask[same]) == want[same]) ++same;
  return same;
}

KESTRUNE_KERNEL bool vectorScan(FormScan& scan) {
  const std::size_t size = scan.piece.size;
  Bytes a[4][4], b[4][4];
  for (std::size_t i = 0; i < scan.count; ++i)
    for (std::size_t k = 0; k < 4; ++k) {
      a[i][k] = Vectors::splat(scan.active[i].first->values[k]);
      b[i][k] = Vectors::splat(scan.active[i].second->values[k]);
    }
  // Where every form's candidates lie in the piece and every probe fits a
  // vector, the anchor bytes are tested first, and the rest only in the few
  // blocks where one of them stands.
  bool fast = true;
  std::size_t midLo = 0, midHi = FormScan::NotFound;
  std::size_t leaders[4];
  std::size_t groups = 0;
  for (std::size_t i = 0; i < scan.count; ++i) {
    const FormScan::Active& f = scan.active[i];
    fast = fast && f.first->count > 0 && f.second->count > 0;
    midLo = std::max(midLo, f.lo);
    midHi = std::min(midHi, f.hi);
    if (f.group == i) leaders[groups++] = i;
  }
  // A frequent first probe stops the quick pass at nearly every block: after
  // some stops that held no candidate (or at once, with probes chosen for
  // the piece), the quick pass tests each form's second probe too (second
  // probes of one or two values).
  bool pairable = true;
  std::size_t slot[4] = {};
  for (std::size_t i = 0; i < scan.count; ++i) {
    pairable = pairable && scan.active[i].second->count <= 2;
    slot[i] = groups > 1 && scan.active[i].group == leaders[1] ? 1 : 0;
  }
  std::size_t idleStops = scan.paired ? 16 : 0;
  std::size_t stops = 0, stopsFrom = scan.tLo;
  const unsigned char* pairedAt[4] = {};
  Bytes pairedP[4], pairedQ[4];
  for (std::size_t i = 0; i < scan.count; ++i) {
    pairedAt[i] = scan.active[i].base + static_cast<std::size_t>(scan.active[i].delta);
    pairedP[i] = b[i][0];
    pairedQ[i] = b[i][scan.active[i].second->count > 1 ? 1 : 0];
  }
  std::size_t t = scan.tLo;
  while (t <= scan.tHi && size - t >= Width) {
    if (fast && t >= midLo && t <= midHi && midHi - t >= Width - 1) {
      const std::size_t last = midHi - (Width - 1);
      // Most blocks hold no anchor byte at all: with one or two anchors of
      // one or two values each, they are passed at one load and two
      // compares an anchor, everything kept in registers.
      const FormScan::Active& lead0 = scan.active[leaders[0]];
      const FormScan::Active& lead1 = scan.active[leaders[groups > 1 ? 1 : 0]];
      const bool quick = groups <= 2 && lead0.first->count <= 2 && lead1.first->count <= 2;
      const unsigned char* const quick0 = lead0.base;
      const unsigned char* const quick1 = lead1.base;
      const Bytes p0 = a[leaders[0]][0], q0 = a[leaders[0]][lead0.first->count > 1 ? 1 : 0];
      const Bytes p1 = a[leaders[groups > 1 ? 1 : 0]][0],
                  q1 = a[leaders[groups > 1 ? 1 : 0]][lead1.first->count > 1 ? 1 : 0];
      for (; t <= last; t += Width) {
        if (quick) {
          if (pairable && idleStops >= 16) {
            while (t <= last) {
              const Bytes x = Vectors::load(quick0 + t);
              const Bytes x1 = Vectors::load(quick1 + t);
              const Bytes firsts[2] = {Vectors::either(Vectors::equal(x, p0), Vectors::equal(x, q0)),
                                       Vectors::either(Vectors::equal(x1, p1), Vectors::equal(x1, q1))};
              const Bytes y = Vectors::load(pairedAt[0] + t);
              Bytes found = Vectors::both(
                  firsts[slot[0]], Vectors::either(Vectors::equal(y, pairedP[0]), Vectors::equal(y, pairedQ[0])));
              for (std::size_t i = 1; i < scan.count; ++i) {
                const Bytes z = Vectors::load(pairedAt[i] + t);
                found = Vectors::either(found,
                                        Vectors::both(firsts[slot[i]], Vectors::either(Vectors::equal(z, pairedP[i]),
                                                                                       Vectors::equal(z, pairedQ[i]))));
              }
              if (Vectors::mask(found)) break;
              t += Width;
            }
          } else if (groups == 1) {
            while (t <= last) {
              const Bytes x = Vectors::load(quick0 + t);
              if (Vectors::mask(Vectors::either(Vectors::equal(x, p0), Vectors::equal(x, q0)))) break;
              t += Width;
            }
          } else {
            while (t <= last) {
              const Bytes x = Vectors::load(quick0 + t);
              const Bytes y = Vectors::load(quick1 + t);
              const Bytes hitX = Vectors::either(Vectors::equal(x, p0), Vectors::equal(x, q0));
              const Bytes hitY = Vectors::either(Vectors::equal(y, p1), Vectors::equal(y, q1));
              if (Vectors::mask(Vectors::either(hitX, hitY))) break;
              t += Width;
            }
          }
          if (t > last) break;
        }
        Bytes hitsOf[4];
        std::uint32_t any = 0;
        for (std::size_t g = 0; g < groups; ++g) {
          const std::size_t i = leaders[g];
          hitsOf[i] = hits(Vectors::load(scan.active[i].base + t), a[i], scan.active[i].first->count);
          any |= Vectors::mask(hitsOf[i]);
        }
        if (!any) continue;
        bool held = false;
        for (std::size_t i = 0; i < scan.count; ++i) {
          FormScan::Active& f = scan.active[i];
          const Bytes y = Vectors::load(f.base + t + static_cast<std::size_t>(f.delta));
          std::uint32_t mask = Vectors::mask(Vectors::both(hitsOf[f.group], hits(y, b[i], f.second->count)));
          held = held || mask != 0;
          while (mask && f.live) {
            if (scan.confirm(i, t + static_cast<std::size_t>(std::countr_zero(mask)) - f.first->offset)) return true;
            mask &= mask - 1;
          }
          fast = fast && f.live;
        }
        idleStops += !held;
        // Stops in many blocks: probes that suit the piece better are worth
        // choosing.
        if (++stops % 32 == 0) {
          if (t - stopsFrom < 256 * Width && scan.askToChooseAgain()) return false;
          stopsFrom = t;
        }
        if (!fast) {
          t += Width;
          break;
        }
      }
      continue;
    }
    // Near the piece's ends, or with a form gone linear: form by form.
    Bytes hitsOf[4];
    bool have[4] = {false, false, false, false};
    for (std::size_t i = 0; i < scan.count; ++i) {
      FormScan::Active& f = scan.active[i];
      if (!f.live || t + Width - 1 < f.lo || t > f.hi) continue;
      if (f.first->count == 0 || f.second->count == 0 || t < f.lo || t + Width - 1 > f.hi) {
        if (scan.lanes(i, std::max(t, f.lo), std::min(t + Width - 1, f.hi))) return true;
        continue;
      }
      const std::size_t g = f.group;
      if (!have[g]) {
        hitsOf[g] = hits(Vectors::load(f.base + t), a[g], f.first->count);
        have[g] = true;
      }
      const Bytes y = Vectors::load(f.base + t + static_cast<std::size_t>(f.delta));
      std::uint32_t mask = Vectors::mask(Vectors::both(hitsOf[g], hits(y, b[i], f.second->count)));
      while (mask && f.live) {
        if (scan.confirm(i, t + static_cast<std::size_t>(std::countr_zero(mask)) - f.first->offset)) return true;
        mask &= mask - 1;
      }
    }
    t += Width;
  }
  for (std::size_t i = 0; i < scan.count; ++i) {
    const FormScan::Active& f = scan.active[i];
    if (f.live && t <= f.hi && scan.lanes(i, std::max(t, f.lo), f.hi)) return true;
  }
  return false;
}
