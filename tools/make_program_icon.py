#!/usr/bin/env python3
"""Writes app/brindelle.ico: Brindelle's own icon, two stacked windows with a B on the front one.

Each size is drawn for itself on the pixel grid (the windows' places, the frame, the title bar and the
letter's own bitmap), none scaled from another, so that the edges stay crisp at 16 and 20 pixels.
Every image is 4-bit, over a palette of the few colours below, with a 1-bit mask: 296 bytes at 16
pixels, 1,640 at 48, 3,592 for all five, and the exe's resource section grows by 4 KB with them.

Usage: python3 tools/make_program_icon.py [--preview FILE.png]
       (rewrites app/brindelle.ico; --preview also draws every size 8 times enlarged, on a light and
       on a dark background, for looking at)
"""
import os
import struct
import sys
import zlib

# The palette: index 0 is transparent (black under the mask, so that the screen shows through).
CLEAR, FRAME, BAR, BODY, LETTER, BACK_BAR, BACK_BODY = range(7)
PALETTE = [
    (0x00, 0x00, 0x00),  # CLEAR
    (0x1B, 0x2A, 0x41),  # FRAME: both windows' outline, a dark navy
    (0x23, 0x62, 0xC8),  # BAR: the front window's title bar
    (0xFF, 0xFF, 0xFF),  # BODY: the front window's client area
    (0xE0, 0x5A, 0x12),  # LETTER: the B
    (0x88, 0xA2, 0xC8),  # BACK_BAR: the window behind, its title bar
    (0xD8, 0xE1, 0xEF),  # BACK_BODY: its client area
]

# The letter of each size, '#' inked, with strokes as thick as the size can carry.
LETTERS = {
    16: """
#####.
##..##
##..##
#####.
##..##
##..##
#####.
""",
    20: """
######..
##...##.
##...##.
##...##.
#######.
##....##
##....##
##....##
#######.
""",
    24: """
#######..
########.
###..###.
###..###.
#######..
########.
###...###
###...###
###...###
########.
#######..
""",
    32: """
#########...
##########..
###....####.
###.....###.
###.....###.
###....####.
##########..
###########.
###.....####
###......###
###......###
###......###
###.....####
###########.
##########..
""",
    48: """
##############...
###############..
################.
#####......#####.
#####.......####.
#####.......####.
#####......#####.
###############..
##############...
################.
#####.......#####
#####........####
#####........####
#####........####
#####........####
#####.......#####
################.
###############..
##############...
""",
}

# Each size's drawing: the window behind and the one in front as (left, top, right, bottom) with the
# right and bottom edges exclusive, the outline's width and the title bar's height inside it.
LAYOUTS = {
    # size  behind            front             frame bar
    16: ((4, 0, 16, 12),  (0, 3, 12, 16),  1, 2),
    20: ((5, 0, 20, 15),  (0, 4, 15, 20),  1, 3),
    24: ((6, 0, 24, 18),  (0, 5, 18, 24),  1, 3),
    32: ((8, 0, 32, 24),  (0, 7, 24, 32),  1, 4),
    48: ((12, 0, 48, 36), (0, 11, 36, 48), 2, 6),
}


def draw_window(pixels, rect, frame, bar, bar_colour, body_colour):
    left, top, right, bottom = rect
    corners = {(left, top), (right - 1, top), (left, bottom - 1), (right - 1, bottom - 1)}
    for y in range(top, bottom):
        for x in range(left, right):
            if (x, y) in corners:
                continue   # rounded corners: what lies behind shows there
            inside = left + frame <= x < right - frame and top + frame <= y < bottom - frame
            if not inside:
                colour = FRAME
            elif y < top + frame + bar:
                colour = bar_colour
            else:
                colour = body_colour
            pixels[y][x] = colour


def draw(size):
    behind, front, frame, bar = LAYOUTS[size]
    pixels = [[CLEAR] * size for _ in range(size)]
    draw_window(pixels, behind, frame, bar, BACK_BAR, BACK_BODY)
    draw_window(pixels, front, frame, bar, BAR, BODY)
    # The letter, centred in the front window's client area (odd spare pixels go right and down).
    letter = LETTERS[size].strip().split("\n")
    left, top, right, bottom = front
    body_left, body_top = left + frame, top + frame + bar
    body_width, body_height = right - left - 2 * frame, bottom - body_top - frame
    x0 = body_left + (body_width - len(letter[0])) // 2
    y0 = body_top + (body_height - len(letter)) // 2
    assert y0 > body_top and len(letter) < body_height, "no margin around the letter at %d" % size
    for dy, row in enumerate(letter):
        for dx, ink in enumerate(row):
            if ink == "#":
                pixels[y0 + dy][x0 + dx] = LETTER
    return pixels


def padded(row_bytes):
    return row_bytes + b"\0" * (-len(row_bytes) % 4)


def icon_image(pixels):
    """A BITMAPINFOHEADER, the 16-colour palette, the 4-bit colour rows and the mask, bottom row first."""
    size = len(pixels)
    colour, mask = b"", b""
    for row in reversed(pixels):
        nibbles = row + [CLEAR] * (size % 2)
        colour += padded(bytes(nibbles[i] << 4 | nibbles[i + 1] for i in range(0, len(nibbles), 2)))
        bits = [1 if index == CLEAR else 0 for index in row] + [0] * (-size % 8)
        mask += padded(bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8)))
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, len(colour) + len(mask), 0, 0, 0, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE + [(0, 0, 0)] * (16 - len(PALETTE)))
    return header + palette + colour + mask


def ico(images):
    """The .ico file: its directory, then each image, smallest first."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    data = b""
    for size, image in images:
        directory += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), offset + len(data))
        data += image
    return directory + data


def png(width, height, rgb_rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(row) for row in rgb_rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def preview(drawings, path, zoom=8, gap=8):
    backgrounds = [(0xF0, 0xF0, 0xF0), (0x20, 0x20, 0x20)]
    width = sum(size * zoom + gap for size in drawings) + gap
    band = max(drawings) * zoom + 2 * gap
    rows = []
    for background in backgrounds:
        for y in range(band):
            row = []
            x = gap
            row += background * gap
            for size, pixels in drawings.items():
                py = (y - gap) // zoom
                for px in range(size * zoom):
                    index = pixels[py][px // zoom] if 0 <= y - gap < size * zoom else CLEAR
                    row += PALETTE[index] if index != CLEAR else background
                row += background * gap
            rows.append(row)
    with open(path, "wb") as out:
        out.write(png(width, band * len(backgrounds), rows))


def main():
    drawings = {size: draw(size) for size in sorted(LAYOUTS)}
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "brindelle.ico")
    with open(path, "wb") as out:
        out.write(ico([(size, icon_image(pixels)) for size, pixels in drawings.items()]))
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview(drawings, sys.argv[2])
    elif len(sys.argv) != 1:
        sys.exit(__doc__)


main()
