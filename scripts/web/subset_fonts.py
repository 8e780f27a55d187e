#!/usr/bin/python3
"""Cuts the site's fonts down to the characters the program can show.

Every text the program shows comes from the language files (assets/*.xml) or is composed from
figures, units and a few signs; each face keeps only those characters. Noto Sans draws every
language that is not CJK and keeps the characters of all files; each Noto Sans CJK face draws one
language (Japanese, Simplified or Traditional Chinese, as on the desktop) and keeps the characters
of that language's file, plus, for the Simplified face (the alternate font of every language),
the CJK characters any file holds.

usage: subset_fonts.py ASSETS_DIR OUT_DIR
Writes OUT_DIR/NotoSans-{Regular,Bold}.ttf and OUT_DIR/NotoSansCJK{JP,SC,TC}-{Regular,Bold}.otf,
each only when its character list changed.
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

NOTO = "/usr/share/fonts/truetype/noto"
CJK = "/usr/share/fonts/opentype/noto"
# Index of each language's face in Debian's Noto Sans CJK collections.
CJK_FACES = {"JP": (0, "japanese.xml"), "SC": (2, "chinese_simplified.xml"), "TC": (3, "chinese_traditional.xml")}
# What the program writes besides the language files: figures, times, sizes, the readouts.
COMPOSED = "".join(chr(c) for c in range(0x20, 0x7F)) + "∞…:·×–—‘’“”\u2060\u00a0"


def file_chars(path):
    chars = set()
    for element in ET.parse(path).getroot().iter("string"):
        chars.update(element.text or "")
    return chars


def is_cjk(ch):
    c = ord(ch)
    return (0x2E80 <= c <= 0x9FFF or 0xF900 <= c <= 0xFAFF or 0xFF00 <= c <= 0xFFEF
            or 0x20000 <= c <= 0x2FFFF)


def subset(source, index, chars, out):
    text = "".join(sorted(c for c in chars if c.isprintable() or c in "\u2060\u00a0"))
    listing = out + ".chars"
    if os.path.exists(out) and os.path.exists(listing):
        with open(listing, encoding="utf-8") as f:
            if f.read() == text:
                return
    tmp = out + ".tmp"
    subprocess.run(["pyftsubset", source, f"--font-number={index}", f"--text={text}",
                    f"--output-file={tmp}", "--layout-features=*", "--no-hinting",
                    "--desubroutinize", "--name-IDs=*", "--notdef-outline"], check=True)
    os.replace(tmp, out)
    with open(listing, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    assets, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    per_file = {name: file_chars(os.path.join(assets, name))
                for name in sorted(os.listdir(assets)) if name.endswith(".xml")}
    every = set(COMPOSED).union(*per_file.values())
    for style in ("Regular", "Bold"):
        subset(f"{NOTO}/NotoSans-{style}.ttf", 0, every, f"{out}/NotoSans-{style}.ttf")
        for face, (index, own) in CJK_FACES.items():
            chars = set(COMPOSED) | per_file[own]
            if face == "SC":
                chars |= {c for c in every if is_cjk(c)}
            subset(f"{CJK}/NotoSansCJK-{style}.ttc", index, chars, f"{out}/NotoSansCJK{face}-{style}.otf")


if __name__ == "__main__":
    main()
