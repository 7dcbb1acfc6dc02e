#!/usr/bin/env python3
"""Writes winlist/search_fold_table.inc: the table FoldForSearch folds non-ASCII text with.

Each covered code point is lower-cased and loses the diacritics its canonical decomposition shows
(Latin-1 Supplement, Latin Extended-A and -B, Greek, Cyrillic and its supplement, Armenian, Latin
Extended Additional); a few letters with no decomposition fold by hand below. Combining marks
U+0300-U+036F are dropped, and fullwidth ASCII folds as ASCII. Code points that fold to themselves are
not in the table. Consecutive code points, or every second one, that fold to the same letter or by the
same distance make one row.

Usage: python3 tools/make_search_fold_table.py   (rewrites winlist/search_fold_table.inc)
"""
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

# Letters whose stroke or shape no decomposition shows, and ligatures that users type as two letters.
BY_HAND = {
    "ø": "o", "đ": "d", "ħ": "h", "ł": "l", "ŧ": "t", "ı": "i",
    "ς": "σ",
    "æ": "ae", "œ": "oe", "ß": "ss",
}


def strip_marks(text):
    return "".join(c for c in unicodedata.normalize("NFD", text)
                   if not COMBINING[0] <= ord(c) <= COMBINING[1])


def fold(cp):
    c = chr(cp)
    if FULLWIDTH[0] <= cp <= FULLWIDTH[1]:
        return unicodedata.normalize("NFKC", c).lower()
    if COMBINING[0] <= cp <= COMBINING[1]:
        return ""
    if not unicodedata.category(c).startswith("L"):
        return c
    text = strip_marks(c).lower()
    return "".join(BY_HAND.get(letter, letter) for letter in text)


def folds():
    ranges = BLOCKS + [COMBINING, FULLWIDTH]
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


def main():
    mapping = folds()
    table = rows(mapping)
    check(table, mapping)
    lines = ["// Generated by tools/make_search_fold_table.py from Python %d.%d's unicodedata (Unicode %s); do not edit."
             % (sys.version_info[0], sys.version_info[1], unicodedata.unidata_version),
             "// %d rows of FoldRow, in order of first code point: first, how many, kind, value." % len(table)]
    lines += ["{ 0x%04X, %3d, %-10s 0x%04X }," % (first, count, kind + ",", value)
              for first, kind, count, value in table]
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "winlist", "search_fold_table.inc")
    with open(path, "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


main()
