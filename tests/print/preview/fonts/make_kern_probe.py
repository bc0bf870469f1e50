#!/usr/bin/python3
# Makes kern-probe.ttf: DejaVu Sans cut to Basic Latin and Cyrillic, renamed, with kerning that
# reaches across blanks (which no font the tests ship with has): pairs of a letter and a blank
# that change the letter's advance, and one that moves the letter after a blank without
# changing any advance. It keeps DejaVu's copyright and licence records (the Bitstream Vera
# licence lets a changed font go under another name). Needs python3-fonttools; run from this
# folder.
from fontTools import subset
from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.ttLib import TTFont

FAMILY = "Vemora Kern Probe"
font = TTFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
options = subset.Options()
options.layout_features = []
options.name_IDs = ["*"]
options.notdef_outline = True
subsetter = subset.Subsetter(options)
subsetter.populate(unicodes=list(range(0x20, 0x7F)) + list(range(0x400, 0x460)) + [0xAB, 0xBB])
subsetter.subset(font)
for table in ("GSUB", "GPOS", "kern"):
    if table in font:
        del font[table]
addOpenTypeFeaturesFromString(font, """
languagesystem DFLT dflt;
languagesystem latn dflt;
languagesystem cyrl dflt;
feature kern {
    pos A V -80;
    pos T o -120;
    pos A space -160;
    pos space A -160;
    pos Y space -140;
    pos space T -140;
    pos uni0413 space -150;
    pos space uni0414 -150;
    pos space <0 0 0 0> L <120 0 0 0>;
} kern;
""")
for record in font["name"].names:
    if record.nameID in (1, 4, 16):
        record.string = FAMILY
    elif record.nameID == 6:
        record.string = FAMILY.replace(" ", "")
    elif record.nameID == 3:
        record.string = FAMILY + " Book"
font.save("kern-probe.ttf")
