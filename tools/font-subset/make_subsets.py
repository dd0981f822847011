#!/usr/bin/env python3
"""Makes the game's font subsets: each font keeps exactly the characters of the shipped texts.

The texts are every string bag (assets/LogicData/StringBag_*.xml) and every localization sheet
(assets/Localization/*.csv), plus printable ASCII. Every CJK face keeps the characters of all
languages, because the sheet follows the device language while the font follows the player's
choice: a Korean toast can show under the Japanese font. The Latin face keeps what it has.

    make_subsets.py --assets assets --out assets/Font [--cjk NotoSansCJK-Black.ttc] [--latin X.ttf]
"""
import argparse
import csv
import gzip
import io
import pathlib
import sys
import xml.etree.ElementTree as ET

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

# Output name → PostScript name of the face inside the Noto Sans CJK collection.
CJK_FACES = {
    "NotoSansCJKkr-Black.otf": "NotoSansCJKkr-Black",
    "NotoSansCJKjp-Black.otf": "NotoSansCJKjp-Black",
    "NotoSansCJKsc-Black.otf": "NotoSansCJKsc-Black",
    "NotoSansCJKtc-Black.otf": "NotoSansCJKtc-Black",
}
LATIN_OUTPUT = "BALOO-REGULAR.ttf"
# The languages' own names only, cut from the Japanese subset: what the language popup needs
# where a language's font comes later (the browser fetches a language's font when it is picked).
NAMES_OUTPUT = "LanguageNames.otf"
NAMES_FROM = "NotoSansCJKjp-Black.otf"
NAME_KEYS = ("ui.language.ko", "ui.language.en", "ui.language.ja", "ui.language.sc", "ui.language.tc")

DEFAULT_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Black.ttc"
DEFAULT_LATIN = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
# The OFL text as Comfortaa ships it (its first lines are Comfortaa's own copyright).
OFL_SOURCE = "/usr/share/doc/fonts-comfortaa/OFL.txt.gz"
# Licence files shipped beside the subsets. Their names must not share a stem with a font, or
# the resource lookup could pick the licence for the font.
NOTO_LICENCE = "OFL-NotoSansCJK.txt"
LATIN_LICENCE = "OFL-Comfortaa.txt"
# A subset is a modified version under the OFL, and "Comfortaa" is a reserved font name, so the
# Latin subset carries a name of its own.
LATIN_FAMILY = "PetPen Rounded"

MARKERS = ("[Newline]", "[newline]", "[comma]", "[quotes]")


def bag_texts(path):
    root = ET.parse(path).getroot()
    for element in root.iter("string"):
        text = element.text or ""
        yield text.replace("\\n", "\n").replace("%vl", "<").replace("%vr", ">")


def language_names(assets):
    chars = set()
    for path in sorted((assets / "LogicData").glob("StringBag_*.xml")):
        root = ET.parse(path).getroot()
        elements = list(root.iter())
        for i, element in enumerate(elements[:-1]):
            if element.tag == "key" and element.text in NAME_KEYS and elements[i + 1].tag == "string":
                chars.update(elements[i + 1].text or "")
    return chars


def sheet_texts(path):
    content = path.read_text(encoding="utf-8-sig")
    rows = list(csv.reader(io.StringIO(content)))
    for row in rows[1:]:
        for cell in row[1:]:
            for marker in MARKERS:
                cell = cell.replace(marker, "")
            yield cell


def shipped_characters(assets):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    files = sorted((assets / "LogicData").glob("StringBag_*.xml"))
    sheets = sorted((assets / "Localization").glob("*.csv"))
    if not files or not sheets:
        sys.exit(f"error: no string bags or sheets under {assets}")
    for path in files:
        for text in bag_texts(path):
            chars.update(text)
    for path in sheets:
        for text in sheet_texts(path):
            chars.update(text)
    # Line breaks and other controls are laid out, not drawn.
    return {c for c in chars if ord(c) >= 0x20 and c not in "\u200b\ufeff"}


def face_by_name(collection_path, postscript_name):
    collection = TTCollection(collection_path)
    for font in collection.fonts:
        if font["name"].getDebugName(6) == postscript_name:
            return font
    sys.exit(f"error: {collection_path} has no face named {postscript_name}")


def options():
    opts = subset.Options()
    # fontTools' default features: kerning, ligatures, locl and the like; not the vertical and
    # alternate forms, which would pull in glyphs the game never draws.
    opts.layout_features += ["locl"]
    opts.name_IDs = ["*"]         # keep copyright, licence and family names
    opts.name_languages = ["*"]
    opts.notdef_outline = True
    opts.hinting = False          # the renderer draws unhinted
    opts.desubroutinize = False
    opts.drop_tables += ["DSIG"]
    return opts


def write_subset(font, chars, out_path):
    subsetter = subset.Subsetter(options())
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    font.recalcTimestamp = False  # the same texts give the same bytes
    font.save(str(out_path))
    kept = set(font.getBestCmap().keys())
    return kept


def rename_latin(font):
    table = font["name"]
    names = {1: LATIN_FAMILY, 3: LATIN_FAMILY.replace(" ", "") + "-Bold;subset", 4: LATIN_FAMILY + " Bold",
             6: LATIN_FAMILY.replace(" ", "") + "-Bold", 16: LATIN_FAMILY}
    for record in list(table.names):
        if record.nameID in names:
            table.setName(names[record.nameID], record.nameID, record.platformID, record.platEncID,
                          record.langID)
    if font.has_key("CFF "):
        sys.exit("error: the Latin font is expected to be TrueType")


def write_licences(out, noto_copyright):
    ofl = gzip.decompress(pathlib.Path(OFL_SOURCE).read_bytes()).decode("utf-8")
    body = ofl[ofl.index("-----"):]
    (out / LATIN_LICENCE).write_text(
        ofl + "\nThe file BALOO-REGULAR.ttf is a subset of Comfortaa Bold, renamed \""
        + LATIN_FAMILY + "\" as the licence asks of modified versions.\n", encoding="utf-8")
    (out / NOTO_LICENCE).write_text(
        noto_copyright + "\nThis Font Software is licensed under the SIL Open Font License, Version 1.1.\n"
        "The files NotoSansCJK*-Black.otf are subsets of the Noto Sans CJK Black faces, and\n"
        "LanguageNames.otf a subset of NotoSansCJKjp-Black.otf.\n\n" + body,
        encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", required=True, type=pathlib.Path)
    parser.add_argument("--out", required=True, type=pathlib.Path)
    parser.add_argument("--cjk", default=DEFAULT_CJK)
    parser.add_argument("--latin", default=DEFAULT_LATIN)
    args = parser.parse_args()

    for source in (args.cjk, args.latin, OFL_SOURCE):
        if not pathlib.Path(source).is_file():
            sys.exit(f"error: font {source} is missing (see tools/font-subset/README.md)")
    chars = shipped_characters(args.assets)
    args.out.mkdir(parents=True, exist_ok=True)

    failed = False
    noto_copyright = ""
    for out_name, face_name in CJK_FACES.items():
        face = face_by_name(args.cjk, face_name)
        noto_copyright = face["name"].getDebugName(0)
        kept = write_subset(face, chars, args.out / out_name)
        missing = sorted(c for c in chars if ord(c) not in kept)
        if missing:
            failed = True
            print(f"error: {face_name} lacks " + " ".join(f"U+{ord(c):04X}" for c in missing))
        size = (args.out / out_name).stat().st_size
        print(f"{out_name}: {len(kept)} characters, {size} bytes")

    names = language_names(args.assets)
    kept = write_subset(TTFont(str(args.out / NAMES_FROM)), names, args.out / NAMES_OUTPUT)
    size = (args.out / NAMES_OUTPUT).stat().st_size
    print(f"{NAMES_OUTPUT}: {len(kept)} characters, {size} bytes")

    latin = TTFont(args.latin)
    rename_latin(latin)
    latin_cmap = latin.getBestCmap()
    latin_chars = {c for c in chars if ord(c) in latin_cmap}
    kept = write_subset(latin, latin_chars, args.out / LATIN_OUTPUT)
    size = (args.out / LATIN_OUTPUT).stat().st_size
    print(f"{LATIN_OUTPUT}: {len(kept)} characters, {size} bytes")

    write_licences(args.out, noto_copyright)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
