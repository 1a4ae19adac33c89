#!/usr/bin/env python3
"""Cuts a TrueType font down to the code points of a list, for the game's assets.

    subset.py <font.ttf> <code point list> <out.ttf>

The list has one "U+XXXX" a line. Kept: what the game's text drawing reads (outlines, advances,
vertical metrics, pair kerning) and every English name record, the licence among them. Dropped:
what it never reads (hinting, glyph substitutions, the maths table, the legacy kerning table when
the positioning table has the kerning). The same inputs give the same bytes."""
import os
import sys

try:
    from fontTools import subset
    from fontTools.ttLib import TTFont
except ImportError:
    sys.exit("fonts: cannot cut the UI fonts down: Python's fontTools is missing "
             "(Debian package python3-fonttools; scripts/setup installs it)")


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: subset.py <font.ttf> <code point list> <out.ttf>")
    source, listing, out = sys.argv[1:]
    with open(listing, encoding="ascii") as f:
        unicodes = [int(item[2:], 16) for item in f.read().split()]

    options = subset.Options()
    options.hinting = False
    options.layout_closure = False  # no shaping: a substitution's glyphs are never drawn
    options.name_IDs = ["*"]
    options.drop_tables += ["GSUB", "MATH", "FFTM"]
    if "GPOS" in TTFont(source, lazy=True):
        options.drop_tables += ["kern"]  # read only when there is no GPOS
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    # Through a temporary file, so an interrupted build leaves no half font.
    tmp = out + ".tmp"
    subset.save_font(font, tmp, options)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
