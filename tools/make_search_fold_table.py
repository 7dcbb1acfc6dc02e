#!/usr/bin/env python3
"""Writes winlist/search_fold_table.inc: the table FoldForSearch folds non-ASCII text with.

Each covered code point is lower-cased and loses the diacritics its canonical decomposition shows
(Latin-1 Supplement, Latin Extended-A and -B, Greek, Cyrillic and its supplement, Armenian, Latin
Extended Additional); a few letters with no decomposition fold by hand below. Combining marks
U+0300-U+036F are dropped, and fullwidth ASCII folds as ASCII. Every space beyond ASCII folds to the
ASCII space, which splits a query into words, and characters that are ignorable by default (soft hyphen,
zero-width characters, direction marks and controls, variation selectors...) are dropped, those beyond
the BMP as the surrogate pairs that hold them. Code points that fold to themselves are not in the table.
Consecutive code points, or every second one, that fold to the same letter or by the same distance make
one row.

Usage: python3 tools/make_search_fold_table.py [--output PATH | --check]
  (no option: rewrites winlist/search_fold_table.inc; --output - writes to stdout; --check compares
  what it would write with the committed table, every line but the one naming Python's version, and
  exits 1 with the difference when they differ)
"""
import argparse
import difflib
import os
import sys
import unicodedata

BLOCKS = [
    (0x00C0, 0x00FF),  # Latin-1 Supplement, its letters
    (0x0100, 0x017F),  # Latin Extended-A
    (0x0180, 0x024F),  # Latin Extended-B
    (0x0370, 0x03FF),  # Greek and Coptic
    (0x0400, 0x04FF),  # Cyrillic
    (0x0500, 0x052F),  # Cyrillic Supplement
    (0x0530, 0x058F),  # Armenian
    (0x1E00, 0x1EFF),  # Latin Extended Additional
]
COMBINING = (0x0300, 0x036F)
FULLWIDTH = (0xFF01, 0xFF5E)

# Unicode 14.0's White_Space (PropList.txt) beyond ASCII; the ASCII ones are controls, which a query
# never holds, and the space itself. Each folds to the ASCII space.
WHITE_SPACE = [
    (0x0085, 0x0085), (0x00A0, 0x00A0), (0x1680, 0x1680), (0x2000, 0x200A), (0x2028, 0x2029),
    (0x202F, 0x202F), (0x205F, 0x205F), (0x3000, 0x3000),
]
# Unicode 14.0's Default_Ignorable_Code_Point (DerivedCoreProperties.txt), in the BMP and beyond it.
DEFAULT_IGNORABLE = [
    (0x00AD, 0x00AD), (0x034F, 0x034F), (0x061C, 0x061C), (0x115F, 0x1160), (0x17B4, 0x17B5),
    (0x180B, 0x180F), (0x200B, 0x200F), (0x202A, 0x202E), (0x2060, 0x206F), (0x3164, 0x3164),
    (0xFE00, 0xFE0F), (0xFEFF, 0xFEFF), (0xFFA0, 0xFFA0), (0xFFF0, 0xFFF8),
]
DEFAULT_IGNORABLE_BEYOND_BMP = [(0x1BCA0, 0x1BCA3), (0x1D173, 0x1D17A), (0xE0000, 0xE0FFF)]
# Its derivation, which check_properties repeats: Other_Default_Ignorable_Code_Point (PropList.txt), and
# the format characters (Cf) and variation selectors but the visible ones below (prepended concatenation
# marks, the interlinear annotation characters and the Egyptian hieroglyph format controls).
OTHER_IGNORABLE = [(0x034F, 0x034F), (0x115F, 0x1160), (0x17B4, 0x17B5), (0x2065, 0x2065), (0x3164, 0x3164),
                   (0xFFA0, 0xFFA0), (0xFFF0, 0xFFF8), (0xE0000, 0xE0000), (0xE0002, 0xE001F),
                   (0xE0080, 0xE00FF), (0xE01F0, 0xE0FFF)]
VISIBLE_FORMAT = [(0x0600, 0x0605), (0x06DD, 0x06DD), (0x070F, 0x070F), (0x0890, 0x0891), (0x08E2, 0x08E2),
                  (0xFFF9, 0xFFFB), (0x110BD, 0x110BD), (0x110CD, 0x110CD), (0x13430, 0x1343F)]

# Letters whose stroke or shape no decomposition shows, and ligatures that users type as two letters.
BY_HAND = {
    "ø": "o", "đ": "d", "ħ": "h", "ł": "l", "ŧ": "t", "ı": "i",
    "ς": "σ",
    "æ": "ae", "œ": "oe", "ß": "ss",
}


def strip_marks(text):
    return "".join(c for c in unicodedata.normalize("NFD", text)
                   if not COMBINING[0] <= ord(c) <= COMBINING[1])


def within(ranges, cp):
    return any(first <= cp <= last for first, last in ranges)


def code_points(ranges):
    return {cp for first, last in ranges for cp in range(first, last + 1)}


def check_properties():
    """The ranges written above against what Python's unicodedata can tell of them; the differences on failure."""
    every = [chr(cp) for cp in range(0x110000)]
    # str.isspace is White_Space and the four separators U+001C-U+001F.
    spaces = {ord(c) for c in every if c.isspace()} - code_points([(0x1C, 0x1F)])
    written = code_points([(0x09, 0x0D), (0x20, 0x20)] + WHITE_SPACE)
    assert spaces == written, sorted(spaces ^ written)
    formatting = {ord(c) for c in every
                  if unicodedata.category(c) == "Cf" or "VARIATION SELECTOR" in unicodedata.name(c, "")}
    derived = code_points(OTHER_IGNORABLE) | (formatting - code_points(VISIBLE_FORMAT))
    written = code_points(DEFAULT_IGNORABLE + DEFAULT_IGNORABLE_BEYOND_BMP)
    assert derived == written, sorted(derived ^ written)


def fold(cp):
    c = chr(cp)
    if within(WHITE_SPACE, cp):
        return " "
    if within(DEFAULT_IGNORABLE, cp):
        return ""
    if FULLWIDTH[0] <= cp <= FULLWIDTH[1]:
        return unicodedata.normalize("NFKC", c).lower()
    if COMBINING[0] <= cp <= COMBINING[1]:
        return ""
    if not unicodedata.category(c).startswith("L"):
        return c
    text = strip_marks(c).lower()
    return "".join(BY_HAND.get(letter, letter) for letter in text)


def folds():
    ranges = BLOCKS + [COMBINING, FULLWIDTH] + WHITE_SPACE + DEFAULT_IGNORABLE
    result = {}
    for first, last in ranges:
        for cp in range(first, last + 1):
            folded = fold(cp)
            if folded != chr(cp):
                result[cp] = folded
    return result


# One row per run of code points; the kinds are those of FoldKind in winlist/window_search.cpp:
#   FoldTo     first .. first + count - 1 all fold to the letter value
#   FoldBy     first .. first + count - 1 each fold to itself plus value (modulo 0x10000)
#   FoldPairs  first, first + 2, ... (count of them) are capitals of the code point after each
#   FoldToTwo  first .. first + count - 1 all fold to the two ASCII letters value & 0xFF, value >> 8
#   FoldOut    first .. first + count - 1 are dropped
def rows(mapping):
    def same_row(kind, value, cp):
        folded = mapping.get(cp)
        if folded is None:
            return False
        if kind == "FoldTo":
            return folded == chr(value)
        if kind == "FoldBy":
            return len(folded) == 1 and (ord(folded) - cp) & 0xFFFF == value
        if kind == "FoldPairs":
            return folded == chr(cp + 1) and cp + 1 not in mapping
        if kind == "FoldToTwo":
            return len(folded) == 2 and ord(folded[0]) | ord(folded[1]) << 8 == value
        return folded == ""

    def candidates(cp):
        folded = mapping[cp]
        if folded == "":
            yield "FoldOut", 0, 1
        elif len(folded) == 2:
            assert folded.isascii(), (hex(cp), folded)
            yield "FoldToTwo", ord(folded[0]) | ord(folded[1]) << 8, 1
        else:
            assert len(folded) == 1 and ord(folded) < 0x10000, (hex(cp), folded)
            yield "FoldTo", ord(folded), 1
            yield "FoldBy", (ord(folded) - cp) & 0xFFFF, 1
            yield "FoldPairs", 0, 2

    table = []
    cp = min(mapping)
    while cp is not None:
        best = None
        for kind, value, step in candidates(cp):
            count = 0
            while count < 255 and same_row(kind, value, cp + count * step):
                count += 1
            if count and (best is None or count > best[2]):
                best = (cp, kind, count, value, step)
        assert best, hex(cp)
        table.append(best[:4])
        first, kind, count, value, step = best
        covered = range(first, first + count * step)
        cp = min((c for c in mapping if c >= covered.stop), default=None)
    return table


def check(table, mapping):
    """Unfolds the table again and compares it with the mapping, code point by code point."""
    unfolded = {}
    for first, kind, count, value in table:
        for k in range(count):
            if kind == "FoldPairs":
                unfolded[first + 2 * k] = chr(first + 2 * k + 1)
            elif kind == "FoldTo":
                unfolded[first + k] = chr(value)
            elif kind == "FoldBy":
                unfolded[first + k] = chr((first + k + value) & 0xFFFF)
            elif kind == "FoldToTwo":
                unfolded[first + k] = chr(value & 0xFF) + chr(value >> 8)
            else:
                unfolded[first + k] = ""
    assert unfolded == mapping
    spans = [(first, first + count * (2 if kind == "FoldPairs" else 1)) for first, kind, count, _ in table]
    assert all(end <= next_first for (_, end), (next_first, _) in zip(spans, spans[1:])), "rows overlap"


def write_table(table):
    lines = ["// Generated by tools/make_search_fold_table.py from Python %d.%d's unicodedata (Unicode %s); do not edit."
             % (sys.version_info[0], sys.version_info[1], unicodedata.unidata_version),
             "// %d rows of FoldRow, in order of first code point: first, how many, kind, value." % len(table),
             "static const FoldRow FoldTable[] = {"]
    lines += ["{ 0x%04X, %3d, %-10s 0x%04X }," % (first, count, kind + ",", value)
              for first, kind, count, value in table]
    lines += ["};",
              "// Characters beyond the BMP that are dropped, met as surrogate pairs: first and last code point.",
              "static const DroppedRange DroppedBeyondBmp[] = {"]
    lines += ["{ 0x%05X, 0x%05X }," % span for span in DEFAULT_IGNORABLE_BEYOND_BMP]
    lines += ["};"]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description="Writes the table FoldForSearch folds non-ASCII text with.")
    parser.add_argument("--output", help="where to write it ('-' for stdout); winlist/search_fold_table.inc by default")
    parser.add_argument("--check", action="store_true", help="compare with winlist/search_fold_table.inc instead")
    args = parser.parse_args()
    check_properties()
    mapping = folds()
    table = rows(mapping)
    check(table, mapping)
    text = write_table(table)
    committed = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "winlist", "search_fold_table.inc")
    if args.check:
        # The first line names the Python that wrote the table; another one that writes the same rows agrees.
        with open(committed, encoding="utf-8", newline="") as table_file:
            old = table_file.read().splitlines(keepends=True)
        new = text.splitlines(keepends=True)
        if old[1:] != new[1:]:
            sys.stdout.writelines(difflib.unified_diff(old, new, "winlist/search_fold_table.inc", "generated"))
            sys.exit(1)
        print("winlist/search_fold_table.inc: %d rows, as generated" % len(table))
    elif args.output == "-":
        sys.stdout.write(text)
    else:
        with open(args.output or committed, "w", newline="\n") as out:
            out.write(text)


main()
