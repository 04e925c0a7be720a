#!/usr/bin/env python3
# Writes the screen of a virtual display (the XWD file Xvfb keeps with -fbdir)
# as a PNG, with Python's own modules only.
#   xwd2png.py XWD PNG
import struct
import sys
import zlib


def main(source, target):
    data = open(source, "rb").read()
    head = struct.unpack(">25I", data[:100])
    header_size, width, height = head[0], head[4], head[5]
    byte_order, bits_per_pixel, bytes_per_line = head[7], head[11], head[12]
    red_mask, green_mask, blue_mask, ncolors = head[14], head[15], head[16], head[19]
    if bits_per_pixel != 32:
        raise SystemExit(f"{bits_per_pixel} bits a pixel: not read")
    start = header_size + 12 * ncolors
    order = "<" if byte_order == 0 else ">"
    shift = {m: (m & -m).bit_length() - 1 for m in (red_mask, green_mask, blue_mask)}
    rows = bytearray()
    for y in range(height):
        line = data[start + y * bytes_per_line: start + y * bytes_per_line + 4 * width]
        rows.append(0)
        for (p,) in struct.iter_unpack(order + "I", line):
            rows += bytes(((p & m) >> shift[m]) & 0xFF for m in (red_mask, green_mask, blue_mask))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b"")
    open(target, "wb").write(png)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
