#!/usr/bin/env python3
"""Turns an xwd screen dump (24 or 32 bits per pixel, TrueColor) into a PNG.

Usage: xwd_to_png.py IN.xwd OUT.png [X Y WIDTH HEIGHT]
Needs only Python, so that screenshots work where ImageMagick is absent.
"""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, 'rb').read()
    fields = struct.unpack('>25I', data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bpp, stride, ncolors = fields[7], fields[11], fields[12], fields[19]
    masks = fields[14:17]
    if bpp not in (24, 32):
        sys.exit('only 24- and 32-bit pixels are supported')
    pixels = data[header_size + 12 * ncolors:]
    fmt = '<I' if byte_order == 0 else '>I'
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    return width, height, stride, bpp // 8, pixels, fmt, masks, shifts


def write_png(path, rows, width, height):
    def chunk(kind, payload):
        return struct.pack('>I', len(payload)) + kind + payload + struct.pack('>I', zlib.crc32(kind + payload))
    raw = b''.join(b'\0' + row for row in rows)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n')
        out.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        out.write(chunk(b'IEND', b''))


def main():
    src, dst = sys.argv[1], sys.argv[2]
    width, height, stride, size, pixels, fmt, masks, shifts = read_xwd(src)
    x0, y0, w, h = (int(v) for v in sys.argv[3:7]) if len(sys.argv) >= 7 else (0, 0, width, height)
    x0, y0 = max(0, x0), max(0, y0)
    w, h = min(w, width - x0), min(h, height - y0)
    rows = []
    for y in range(y0, y0 + h):
        row = bytearray()
        base = y * stride
        for x in range(x0, x0 + w):
            raw = pixels[base + size * x:base + size * x + size]
            p = int.from_bytes(raw, 'little' if fmt == '<I' else 'big')
            row += bytes(((p & m) >> s) & 0xFF for m, s in zip(masks, shifts))
        rows.append(bytes(row))
    write_png(dst, rows, w, h)


if __name__ == '__main__':
    main()
