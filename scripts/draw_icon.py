#!/usr/bin/env python3
"""Draws Kestrune's icon, a magnifier over a page, into res/kestrune.ico.

Four images of 48, 32, 24 and 16 pixels, 24 bits per pixel, each rendered
from the same vector shapes with 4x4 supersampling. Needs only Python.
"""
import struct
import sys
from pathlib import Path

SIZES = (48, 32, 24, 16)
SUPERSAMPLE = 4

PAGE = (255, 255, 255)
PAGE_EDGE = (90, 90, 110)
TEXT_LINE = (150, 160, 180)
LENS_RING = (30, 60, 140)
LENS_GLASS = (190, 220, 250)
HANDLE = (120, 70, 30)


def shade(u, v):
    """Colour at (u, v) in the unit square, or None where the icon is clear."""
    # Magnifier: a ring centred low right, a handle towards the bottom right.
    cx, cy, r_out, r_in = 0.56, 0.52, 0.27, 0.19
    d2 = (u - cx) ** 2 + (v - cy) ** 2
    # Handle: a thick segment from the ring towards the corner.
    hx0, hy0, hx1, hy1, hw = 0.74, 0.70, 0.95, 0.92, 0.075
    t = max(0.0, min(1.0, ((u - hx0) * (hx1 - hx0) + (v - hy0) * (hy1 - hy0))
                     / ((hx1 - hx0) ** 2 + (hy1 - hy0) ** 2)))
    px, py = hx0 + t * (hx1 - hx0), hy0 + t * (hy1 - hy0)
    if (u - px) ** 2 + (v - py) ** 2 <= hw * hw and d2 > r_out * r_out:
        return HANDLE
    if r_in * r_in < d2 <= r_out * r_out:
        return LENS_RING
    inside_lens = d2 <= r_in * r_in
    # Page: a portrait sheet with a folded top-right corner and text lines.
    left, top, right, bottom, fold = 0.08, 0.04, 0.70, 0.86, 0.16
    on_page = left <= u <= right and top <= v <= bottom and not (u - (right - fold) > v - top)
    if inside_lens:
        if on_page and _text_line(v, left, right, u):
            return _mix(TEXT_LINE, LENS_GLASS)
        return LENS_GLASS
    if not on_page:
        return None
    edge = 0.035
    if (u - left < edge or right - u < edge or v - top < edge or bottom - v < edge
            or abs((u - (right - fold)) - (v - top)) < edge):
        return PAGE_EDGE
    if _text_line(v, left, right, u):
        return TEXT_LINE
    return PAGE


def _text_line(v, left, right, u):
    if not (left + 0.08 <= u <= right - 0.08):
        return False
    for k in range(6):
        y = 0.26 + k * 0.10
        if y <= v <= y + 0.04:
            return True
    return False


def _mix(a, b):
    return tuple((x + y) // 2 for x, y in zip(a, b))


def render(size):
    """Returns rows top-down of (r, g, b) and the opacity mask (True = opaque)."""
    pixels, mask = [], []
    n = SUPERSAMPLE
    for y in range(size):
        row, mrow = [], []
        for x in range(size):
            acc, hits = [0, 0, 0], 0
            for sy in range(n):
                for sx in range(n):
                    c = shade((x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size)
                    if c is not None:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            opaque = hits * 2 >= n * n
            row.append(tuple(a // hits for a in acc) if hits else (0, 0, 0))
            mrow.append(opaque)
        pixels.append(row)
        mask.append(mrow)
    return pixels, mask


def dib(size):
    """One icon image: BITMAPINFOHEADER, 24-bit colour rows, 1-bit AND mask."""
    pixels, mask = render(size)
    colour_stride = (size * 3 + 3) & ~3
    mask_stride = ((size + 31) // 32) * 4
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 24, 0,
                         (colour_stride + mask_stride) * size, 0, 0, 0, 0)
    colour = bytearray()
    for row, mrow in zip(reversed(pixels), reversed(mask)):
        line = bytearray()
        for (r, g, b), opaque in zip(row, mrow):
            line += bytes((b, g, r) if opaque else (0, 0, 0))
        colour += line + bytes(colour_stride - len(line))
    and_mask = bytearray()
    for mrow in reversed(mask):
        line = bytearray(mask_stride)
        for x, opaque in enumerate(mrow):
            if not opaque:
                line[x // 8] |= 0x80 >> (x % 8)
        and_mask += line
    return header + bytes(colour) + bytes(and_mask)


def main(out):
    images = [dib(s) for s in SIZES]
    data = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        data += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 24, len(image), offset)
        offset += len(image)
    Path(out).write_bytes(data + b''.join(images))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else str(Path(__file__).resolve().parent.parent / 'res' / 'kestrune.ico'))
