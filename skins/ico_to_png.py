#!/usr/bin/env python3
"""Writes one picture of an icon file (.ico whose pictures are stored as PNG, as the shipped
icons are) as a PNG file, for the desktop's icon theme: the picture of SIZE pixels, or, when
the icon holds none of that size, its largest picture scaled to SIZE (standard library only).
Usage: ico_to_png.py ICON.ico SIZE OUT.png"""

import struct
import sys
import zlib

from make_images import png_bytes

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_pictures(data):
    """[(side, png bytes)] of every PNG picture in the icon file."""
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 1 or count == 0:
        raise ValueError("not an icon file")
    pictures = []
    for index in range(count):
        width, _, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * index)
        picture = data[offset:offset + size]
        if picture[:8] == PNG_SIGNATURE:
            pictures.append((width or 256, picture))
    if not pictures:
        raise ValueError("the icon holds no PNG picture")
    return pictures


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def decode_rgba(png):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA PNG without interlacing."""
    position, header, compressed = 8, None, b""
    while position < len(png):
        length, kind = struct.unpack_from(">I4s", png, position)
        body = png[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        position += 12 + length
    if header is None or header[2:4] != (8, 6) or header[6] != 0:
        raise ValueError("only 8-bit RGBA pictures without interlacing are read")
    width, height = header[0], header[1]
    raw = zlib.decompress(compressed)
    stride, rows, previous = width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - 4] if i >= 4 else 0
            up_left = previous[i - 4] if i >= 4 else 0
            predictor = (0, left, previous[i], (left + previous[i]) // 2,
                         paeth(left, previous[i], up_left))[kind]
            row[i] = (row[i] + predictor) & 0xFF
        rows.append(row)
        previous = row
    return width, height, rows


def scaled_rgba(width, height, rows, side):
    """Rows of the picture scaled to side x side, bilinear on premultiplied alpha."""
    def sample(x, y):
        x, y = min(max(x, 0), width - 1), min(max(y, 0), height - 1)
        pixel = rows[y][x * 4:x * 4 + 4]
        alpha = pixel[3] / 255.0
        return (pixel[0] * alpha, pixel[1] * alpha, pixel[2] * alpha, float(pixel[3]))

    out = []
    for ty in range(side):
        sy = (ty + 0.5) * height / side - 0.5
        y0 = int(sy // 1)
        fy = sy - y0
        row = bytearray()
        for tx in range(side):
            sx = (tx + 0.5) * width / side - 0.5
            x0 = int(sx // 1)
            fx = sx - x0
            corners = ((sample(x0, y0), (1 - fx) * (1 - fy)), (sample(x0 + 1, y0), fx * (1 - fy)),
                       (sample(x0, y0 + 1), (1 - fx) * fy), (sample(x0 + 1, y0 + 1), fx * fy))
            mixed = [sum(pixel[c] * weight for pixel, weight in corners) for c in range(4)]
            alpha = mixed[3]
            colour = [round(min(255.0, value * 255.0 / alpha)) if alpha > 0 else 0
                      for value in mixed[:3]]
            row += bytes(colour + [round(alpha)])
        out.append(bytes(row))
    return out


def picture_of_side(data, side):
    pictures = png_pictures(data)
    for found, picture in pictures:
        if found == side:
            return picture
    width, height, rows = decode_rgba(max(pictures)[1])
    return png_bytes(side, side, scaled_rgba(width, height, rows, side), alpha=True)


def main():
    if len(sys.argv) != 4 or not sys.argv[2].isdigit() or not 0 < int(sys.argv[2]) <= 1024:
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as source:
        picture = picture_of_side(source.read(), int(sys.argv[2]))
    with open(sys.argv[3], "wb") as target:
        target.write(picture)


if __name__ == "__main__":
    main()
