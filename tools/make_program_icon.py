#!/usr/bin/env python3
"""Writes app/brindelle.ico: Brindelle's own icon, two stacked windows with a B on the front one.

Each size up to 48 pixels is drawn for itself on the pixel grid (the windows' places, the frame, the title
bar and the letter's own bitmap), none scaled from another, so that the edges stay crisp at 16 and 20
pixels; the 256-pixel one, for Explorer's large views, is drawn from shapes. The images:
- 32-bit with alpha at 16, 20, 24, 32, 40, 48 and 256 pixels: the same drawings with soft corners, a
  lighter top to each title bar and the front window's shade on the one behind. 16 to 32 are bitmaps
  (1,128 to 4,264 bytes, 9,552 together); 40, 48 and 256 are PNG-compressed (4,386 bytes together),
  which Windows reads from Vista on, where as bitmaps they would take 16,400 bytes and 262 KB.
- 4-bit at 16, 20, 24, 32 and 48 pixels, over a palette of the few colours below with a 1-bit mask, for
  a screen of 16 colours: 296 bytes at 16 pixels, 1,640 at 48, 3,592 for all five.
The exe grows by the images and 14 bytes a group entry: 17,728 bytes of icon file, 89,088 bytes of exe
against 74,752 with the 4-bit images alone.

Usage: python3 tools/make_program_icon.py [--preview FILE.png]
       (rewrites app/brindelle.ico and prints each image's size; --preview also draws every image, the
       4-bit ones and then the 32-bit ones, on a light and on a dark background, for looking at: those
       of up to 48 pixels 8 times enlarged, the 256-pixel one twice)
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
    40: """
############..
#############.
####.....#####
####......####
####......####
####.....#####
#############.
############..
##############
####......####
####.......###
####.......###
####......####
##############
#############.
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
    40: ((10, 0, 40, 30), (0, 9, 30, 40),  2, 5),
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


def letter_origin(size, letter):
    """The letter's top left, centred in the front window's client area (odd spare pixels go right and down)."""
    behind, front, frame, bar = LAYOUTS[size]
    left, top, right, bottom = front
    body_left, body_top = left + frame, top + frame + bar
    body_width, body_height = right - left - 2 * frame, bottom - body_top - frame
    x0 = body_left + (body_width - len(letter[0])) // 2
    y0 = body_top + (body_height - len(letter)) // 2
    assert y0 > body_top and len(letter) < body_height, "no margin around the letter at %d" % size
    return x0, y0


def draw(size):
    behind, front, frame, bar = LAYOUTS[size]
    pixels = [[CLEAR] * size for _ in range(size)]
    draw_window(pixels, behind, frame, bar, BACK_BAR, BACK_BODY)
    draw_window(pixels, front, frame, bar, BAR, BODY)
    # The letter, centred in the front window's client area (odd spare pixels go right and down).
    letter = LETTERS[size].strip().split("\n")
    x0, y0 = letter_origin(size, letter)
    for dy, row in enumerate(letter):
        for dx, ink in enumerate(row):
            if ink == "#":
                pixels[y0 + dy][x0 + dx] = LETTER
    return pixels


# The 256-pixel image, which Explorer's large views take, is drawn from shapes rather than on the pixel
# grid: the windows laid out as at 48 pixels, the letter of straight strokes and two round bowls.
BIG = 256
BIG_LAYOUT = ((64, 0, 256, 192), (0, 60, 192, 256), 8, 32)

# The images of each kind: 32-bit ones with an alpha channel (soft corners, a shade, a gradient), which
# every screen of more than 256 colours takes, those of 40 pixels and more PNG-compressed (Windows reads
# such images from Vista on: as bitmaps the 40 and 48 would cost 16 KB, as PNG 1 KB); and the 4-bit
# ones, which a screen of 16 colours takes.
ALPHA_SIZES = (16, 20, 24, 32, 40, 48, BIG)
PNG_SIZES = (40, 48, BIG)
FOUR_BIT_SIZES = (16, 20, 24, 32, 48)


def padded(row_bytes):
    return row_bytes + b"\0" * (-len(row_bytes) % 4)


def mask_rows(transparent, size):
    """The 1-bit mask, bottom row first: a bit set where the screen shows through."""
    mask = b""
    for row in reversed(transparent):
        bits = [1 if clear else 0 for clear in row] + [0] * (-size % 8)
        mask += padded(bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8)))
    return mask


def icon_image(pixels):
    """A BITMAPINFOHEADER, the 16-colour palette, the 4-bit colour rows and the mask, bottom row first."""
    size = len(pixels)
    colour = b""
    for row in reversed(pixels):
        nibbles = row + [CLEAR] * (size % 2)
        colour += padded(bytes(nibbles[i] << 4 | nibbles[i + 1] for i in range(0, len(nibbles), 2)))
    mask = mask_rows([[index == CLEAR for index in row] for row in pixels], size)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, len(colour) + len(mask), 0, 0, 0, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE + [(0, 0, 0)] * (16 - len(PALETTE)))
    return header + palette + colour + mask


# ---- the 32-bit images ----
# An image is rows of [red, green, blue, alpha], the colours premultiplied by the alpha (0 to 1), so that
# shapes painted one over another blend as the screen will blend the icon over what lies behind it.

def rounded_rect(left, top, right, bottom, radius):
    """Inside the rectangle (right and bottom exclusive) with its corners rounded by radius pixels."""
    def inside(x, y):
        if not (left <= x < right and top <= y < bottom):
            return False
        cx = min(max(x, left + radius), right - radius)
        cy = min(max(y, top + radius), bottom - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def bowl(left, top, right, bottom):
    """Inside a bowl of the letter: square on the left, a half circle on the right."""
    radius = (bottom - top) / 2
    centre_x, centre_y = right - radius, (top + bottom) / 2
    return lambda x, y: (top <= y < bottom and left <= x and
                         (x <= centre_x or (x - centre_x) ** 2 + (y - centre_y) ** 2 <= radius ** 2))


def cells(letter, x0, y0):
    """Inside an inked pixel of the letter's bitmap, placed at x0, y0."""
    def inside(x, y):
        row, column = int(y - y0), int(x - x0)
        return 0 <= y - y0 and 0 <= x - x0 and row < len(letter) and column < len(letter[row]) and \
            letter[row][column] == "#"
    return inside


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


# Where a pixel's corners and centre are all on one side of a shape's edge it is taken as whole (no shape
# here has a part thinner than a pixel); else SAMPLES x SAMPLES points inside it count its coverage.
SAMPLES = 4
PROBES = ((0.01, 0.01), (0.99, 0.01), (0.01, 0.99), (0.99, 0.99), (0.5, 0.5))


def coverage(inside, x, y):
    probes = [inside(x + dx, y + dy) for dx, dy in PROBES]
    if all(probes) or not any(probes):
        return 1.0 if probes[0] else 0.0
    points = [(x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES) for i in range(SAMPLES) for j in range(SAMPLES)]
    return sum(inside(px, py) for px, py in points) / len(points)


def paint(image, bounds, inside, colour, opacity=None):
    """Paints colour (an RGB triple, or one for each pixel's centre) over the image inside the shape."""
    left, top, right, bottom = bounds
    for y in range(max(top, 0), min(bottom, len(image))):
        for x in range(max(left, 0), min(right, len(image))):
            a = coverage(inside, x, y)
            if opacity and a:
                a *= opacity(x + 0.5, y + 0.5)
            if a:
                r, g, b = colour(x + 0.5, y + 0.5) if callable(colour) else colour
                p = image[y][x]
                image[y][x] = [r * a + p[0] * (1 - a), g * a + p[1] * (1 - a), b * a + p[2] * (1 - a), a + p[3] * (1 - a)]


def mix(one, other, share):
    return tuple(a + (b - a) * share for a, b in zip(one, other))


def draw_window_alpha(image, rect, frame, bar, radius, bar_colour, body_colour):
    """A window: its outline with rounded corners, its title bar lighter at the top, its client area."""
    left, top, right, bottom = rect
    inner = rounded_rect(left + frame, top + frame, right - frame, bottom - frame, max(radius - frame, 0))
    bar_top, bar_bottom = top + frame, top + frame + bar
    light = mix(PALETTE[bar_colour], (0xFF, 0xFF, 0xFF), 0.3)
    paint(image, rect, rounded_rect(left, top, right, bottom, radius), PALETTE[FRAME])
    paint(image, rect, both(inner, lambda x, y: y < bar_bottom),
          lambda x, y: mix(light, PALETTE[bar_colour], (y - bar_top) / bar))
    paint(image, rect, both(inner, lambda x, y: y >= bar_bottom), PALETTE[body_colour])


def big_letter(front, frame, bar):
    """The B at 256 pixels, centred in the front window's client area like the bitmaps."""
    left, top, right, bottom = front
    width, height, stem, stroke = 92, 104, 26, 17
    x0 = left + frame + (right - left - 2 * frame - width) // 2
    y0 = top + frame + bar + (bottom - top - 2 * frame - bar - height) // 2
    middle = y0 + (height - stroke) * 2 // 5   # the middle stroke's top: the lower bowl is the larger
    upper = bowl(x0, y0, x0 + width - 8, middle + stroke)
    upper_hole = bowl(x0 + stem, y0 + stroke, x0 + width - 8 - stem + 2, middle)
    lower = bowl(x0, middle, x0 + width, y0 + height)
    lower_hole = bowl(x0 + stem, middle + stroke, x0 + width - stem, y0 + height - stroke)
    inside = lambda x, y: ((x0 <= x < x0 + stem and y0 <= y < y0 + height) or
                           (upper(x, y) and not upper_hole(x, y)) or (lower(x, y) and not lower_hole(x, y)))
    return (x0, y0, x0 + width, y0 + height), inside


def draw_alpha(size):
    """An image with alpha: the two windows, the shade that the front one casts on the one behind, the B."""
    behind, front, frame, bar = BIG_LAYOUT if size == BIG else LAYOUTS[size]
    radius = max(1.5, size / 16)   # the corners': a pixel and a half up to 24 pixels, then a sixteenth
    image = [[[0.0, 0.0, 0.0, 0.0] for _ in range(size)] for _ in range(size)]
    draw_window_alpha(image, behind, frame, bar, radius, BACK_BAR, BACK_BODY)
    # The shade: along the front window's right edge, on the window behind only, fading outwards.
    shade = max(1, size // 16)
    right, top = front[2], front[1] + shade
    band = (right, top, right + shade, behind[3])
    paint(image, band, rounded_rect(*behind, radius), (0, 0, 0), lambda x, y: 0.4 * (right + shade - x) / shade)
    draw_window_alpha(image, front, frame, bar, radius, BAR, BODY)
    if size == BIG:
        bounds, inside = big_letter(front, frame, bar)
    else:
        letter = LETTERS[size].strip().split("\n")
        x0, y0 = letter_origin(size, letter)
        bounds, inside = (x0, y0, x0 + len(letter[0]), y0 + len(letter)), cells(letter, x0, y0)
    paint(image, bounds, inside, PALETTE[LETTER])
    return image


def straight(pixel):
    """A pixel's red, green, blue and alpha as bytes, the colours no longer premultiplied."""
    r, g, b, a = pixel
    if a < 0.5 / 255:
        return 0, 0, 0, 0
    return tuple(min(255, round(c / a)) for c in (r, g, b)) + (round(a * 255),)


def alpha_icon_image(image):
    """A BITMAPINFOHEADER, the 32-bit rows (blue, green, red, alpha) and the mask, bottom row first."""
    size = len(image)
    rows = [[straight(pixel) for pixel in row] for row in image]
    colour = b"".join(bytes(c for r, g, b, a in row for c in (b, g, r, a)) for row in reversed(rows))
    mask = mask_rows([[a == 0 for r, g, b, a in row] for row in rows], size)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + mask


def png(width, height, rows, channels):
    """A PNG of 8-bit RGB (3 channels) or RGBA (4) rows, each row filtered as it compresses best."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    def filtered(row, above):
        # None (0), Sub (1) and Up (2); the one whose bytes, read as signed, sum least wins.
        sub = bytes((row[i] - (row[i - channels] if i >= channels else 0)) & 0xFF for i in range(len(row)))
        up = bytes((row[i] - above[i]) & 0xFF for i in range(len(row)))
        candidates = [(0, bytes(row)), (1, sub), (2, up)]
        return min(candidates, key=lambda c: sum(v if v < 128 else 256 - v for v in c[1]))

    raw, above = b"", bytes(width * channels)
    for row in rows:
        kind, data = filtered(bytes(row), above)
        raw += bytes((kind,)) + data
        above = bytes(row)
    colour_type = 6 if channels == 4 else 2
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def png_icon_image(image):
    size = len(image)
    return png(size, size, [[c for pixel in row for c in straight(pixel)] for row in image], 4)


def ico(images):
    """The .ico file: its directory, then each image. images: (size, depth, bytes); 256 is written 0."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    data = b""
    for size, depth, image in images:
        side = size % 256
        colours = 16 if depth == 4 else 0
        directory += struct.pack("<BBBBHHII", side, side, colours, 0, 1, depth, len(image), offset + len(data))
        data += image
    return directory + data


def preview(four_bit, alpha, path, gap=8):
    """Every image on a light and on a dark band: the 4-bit ones and then the 32-bit ones up to 48 pixels
    8 times enlarged, the 256-pixel one twice."""
    backgrounds = [(0xF0, 0xF0, 0xF0), (0x20, 0x20, 0x20)]
    def zoom(size):
        return 2 if size == BIG else 8
    def rgba(pixels):   # the 4-bit drawings as the 32-bit ones
        return [[list(PALETTE[i]) + [1.0] if i != CLEAR else [0.0, 0.0, 0.0, 0.0] for i in row] for row in pixels]
    strips = [{size: rgba(pixels) for size, pixels in four_bit.items()}, alpha]
    width = max(sum(size * zoom(size) + gap for size in strip) for strip in strips) + gap
    rows = []
    for strip in strips:
        band = max(size * zoom(size) for size in strip) + 2 * gap
        for background in backgrounds:
            for y in range(band):
                row = list(background * gap)
                for size, image in strip.items():
                    z = zoom(size)
                    py = (y - gap) // z
                    for px in range(size * z):
                        pixel = image[py][px // z] if 0 <= y - gap < size * z else [0.0, 0.0, 0.0, 0.0]
                        # premultiplied colours over the background
                        row += [round(pixel[c] + background[c] * (1 - pixel[3])) for c in range(3)]
                    row += background * gap
                row += background * (width - len(row) // 3)
                rows.append(row)
    with open(path, "wb") as out:
        out.write(png(width, len(rows), rows, 3))


def main():
    four_bit = {size: draw(size) for size in FOUR_BIT_SIZES}
    alpha = {size: draw_alpha(size) for size in ALPHA_SIZES}
    images = [(size, 32, png_icon_image(image) if size in PNG_SIZES else alpha_icon_image(image))
              for size, image in alpha.items()]
    images += [(size, 4, icon_image(pixels)) for size, pixels in four_bit.items()]
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "brindelle.ico")
    with open(path, "wb") as out:
        out.write(ico(images))
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview(four_bit, alpha, sys.argv[2])
    elif len(sys.argv) != 1:
        sys.exit(__doc__)
    for size, depth, image in images:
        print("%3d pixels, %2d-bit: %5d bytes" % (size, depth, len(image)))


main()
