#!/usr/bin/python3
"""Writes the program's drawing templates (DXF 2000, Windows-1251) into data/.

Run by hand from the repository's root after changing this script, and commit what it writes:

    /usr/bin/python3 tools/cad-templates/make_templates.py [TEMPLATE...]

With template names (as in TEMPLATES: "Cherteg.dxf") only those are written; the others keep their
bytes.

Needs Debian's python3-ezdxf. Every template carries the drawing layers, the linetype "Пунктир",
the text and dimension style "Вемора" (DejaVu Sans), the ten point blocks drawn in millimetres at
scale 1, and its layouts: A4 sheets with a frame, the tagged texts the program fills and one
drawing viewport each ("Абрис": two, on the layers "Ramka1" and "Ramka2").
"""

import os
import sys

import ezdxf

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")

LAYERS = {
    # boundary lines
    "NewLine": 1, "OldLine": 5, "NewLineO": 1, "OldLineO": 5, "NewLineU": 1, "OldLineU": 5,
    "NewLineSub": 6, "OldLineSub": 6, "NewLineCh": 6, "OldLineCh": 6, "NewLineMM": 1, "OldLineMM": 5,
    "DeleteLine": 1,
    # kinds of the full-designation drawings
    "Kvartal": 3, "ZoneToGKN": 30, "ZoneToGKNTerritorial": 30, "BoundToGKN": 8, "OldOKS": 8,
    # points, labels and designations
    "IshPunkt": 7, "Shema": 7, "DeletePoint": 1, "DeleteText": 1, "Obozn": 7, "DeleteObozn": 1,
    "Vershina": 7, "Point": 7, "Text": 7, "Vershina2": 7, "Point2": 7, "Text2": 7,
    "SpecMetki": 7, "SpecMetkiText": 7, "Piket": 7,
    # grid, callouts, basemap
    "Setka": 8, "SetkaText": 8, "Vynoska": 7, "VynoskaText": 7, "Rasters": 7,
    # field sketch
    "Tochka1": 7, "Tochka2": 7, "Ramka1": 7, "Ramka2": 7,
}

# The ten point blocks, in millimetres at scale 1 (the insertion point is the point itself).
def make_blocks(doc):
    def circle(name, r, filled=False):
        b = doc.blocks.new(name)
        b.add_circle((0, 0), r)
        if filled:
            h = b.add_hatch(color=0)
            h.paths.add_edge_path().add_arc((0, 0), r, 0, 360)
        return b

    circle("point", 0.75)
    circle("pointNo", 0.75, filled=True)
    circle("pointConstruction", 0.5)
    circle("pointFlat", 0.5, filled=True)
    b = doc.blocks.new("pointMM")
    b.add_lwpolyline([(-0.75, -0.75), (0.75, -0.75), (0.75, 0.75), (-0.75, 0.75)], close=True)
    b = doc.blocks.new("pointCross")
    b.add_line((-1, 0), (1, 0))
    b.add_line((0, -1), (0, 1))
    b.add_circle((0, 0), 0.5)
    b = doc.blocks.new("pointShema")
    b.add_lwpolyline([(-1, -0.8), (1, -0.8), (0, 1)], close=True)
    b = doc.blocks.new("punkt")
    b.add_lwpolyline([(-1.5, -1), (1.5, -1), (0, 1.6)], close=True)
    b.add_circle((0, 0), 0.3)
    b = doc.blocks.new("punktOMS")
    b.add_lwpolyline([(-1.5, -1.5), (1.5, -1.5), (1.5, 1.5), (-1.5, 1.5)], close=True)
    b.add_circle((0, 0), 0.3)
    b = doc.blocks.new("specMark")
    b.add_line((-1, -1), (1, 1))
    b.add_line((-1, 1), (1, -1))


def make_styles(doc):
    doc.linetypes.add("Пунктир", pattern=[6.0, 4.0, -2.0], description="Пунктир __ __ __")
    doc.styles.add("Вемора", font="DejaVuSans.ttf")
    dim = doc.dimstyles.new("Вемора")
    dim.dxf.dimtxsty = "Вемора"
    dim.dxf.dimtxt = 2.5
    dim.dxf.dimasz = 2.5
    dim.dxf.dimtad = 1


NEXT_ID = [2]


def frame(ps, texts, viewports, left=20):
    """An A4 sheet: the frame (its left edge at `left`), the tagged texts (x, y, height, text) and
    the drawing viewports (centre x, centre y, width, height, layer)."""
    ps.page_setup(size=(210, 297), margins=(0, 0, 0, 0), units="mm", name="A4")
    ps.add_lwpolyline([(left, 5), (205, 5), (205, 292), (left, 292)], close=True, dxfattribs={"lineweight": 50})
    for x, y, h, t in texts:
        ps.add_mtext(t, dxfattribs={"insert": (x, y), "char_height": h, "style": "Вемора", "attachment_point": 1,
                                     "width": 180})
    for cx, cy, w, h, layer in viewports:
        vp = ps.add_viewport(center=(cx, cy), size=(w, h), view_center_point=(0, 0), view_height=h,
                             dxfattribs={"layer": layer})
        vp.dxf.status = 2
        vp.dxf.id = NEXT_ID[0]
        NEXT_ID[0] += 1


TITLE = [(25, 287, 3.5, "ADRES"), (25, 60, 2.5, "Масштаб MASHTAB"), (25, 50, 2.5, "KN_UCH"),
         (25, 15, 2.5, "Кадастровый инженер SOTRUDNIK   DATE")]
SHEET_VP = [(112.5, 165, 175, 200, "0")]


def document(path, layouts):
    NEXT_ID[0] = 2
    doc = ezdxf.new("R2000", setup=False)
    doc.encoding = "cp1251"
    for name, colour in LAYERS.items():
        doc.layers.add(name, color=colour)
    make_styles(doc)
    make_blocks(doc)
    first = True
    for name, texts, viewports, *left in layouts:
        ps = doc.layouts.new(name)
        frame(ps, texts, viewports, *left)
        if first:
            doc.layouts.set_active_layout(name)
            first = False
    doc.layouts.delete("Layout1")
    for tab, (name, *_) in enumerate(layouts, start=1):
        doc.layouts.get(name).dxf_layout.dxf.taborder = tab
    doc.layouts.set_active_layout(layouts[0][0])
    doc.header["$TILEMODE"] = 1
    doc.header["$TEXTSTYLE"] = "Вемора"
    doc.header["$DIMSTYLE"] = "Вемора"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    doc.saveas(path)
    auditor = ezdxf.readfile(path).audit()
    if auditor.has_errors:
        sys.exit("%s: %s" % (path, [e.message for e in auditor.errors]))


MAIN = ("Чертеж", TITLE + [(25, 40, 2.5, "Условные обозначения: TAV")], SHEET_VP)
CALLOUT = ("Выноска", TITLE + [(150, 287, 3.5, "Выноска VYNOSKA")], SHEET_VP)
PLAN = ("План", TITLE + [(25, 70, 2.5, "COORDINATES")], [(112.5, 180, 175, 170, "0")])
DRAWING = [MAIN, CALLOUT, PLAN]

TEMPLATES = {
    "Templates/Graphic/ChertegMP.dxf": DRAWING,
    "Templates/Graphic/ShemaGeo.dxf": [("Чертеж", TITLE + [(25, 70, 2.5, "GEO_DATA")], SHEET_VP), CALLOUT, PLAN],
    "Templates/Graphic/ShemaRasp.dxf": DRAWING,
    "Templates/Graphic/ChertegTP.dxf": DRAWING,
    "Templates/Graphic/ShemaGeoTP.dxf": DRAWING,
    "Templates/Graphic/ShemaRaspTP.dxf": DRAWING,
    "Templates/Graphic/ChertegTPF.dxf": DRAWING,
    "Templates/Graphic/ShemaGeoKKR.dxf": DRAWING,
    "Templates/Graphic/ChertegKKR.dxf": DRAWING,
    "Templates/Graphic/ChertegKKR_NO.dxf": DRAWING,
    "Templates/Graphic/Abris.dxf": [("Абрис", [(25, 287, 3.5, "Tochka1A"), (25, 150, 3.5, "Tochka2A"),
                                               (25, 160, 2.5, "Tochka1T"), (25, 20, 2.5, "Tochka2T")],
                                     [(112.5, 220, 175, 110, "Ramka1"), (112.5, 85, 175, 110, "Ramka2")])],
    # The boundary description's drawing: the registration card (the coordinate table pasted with
    # its bottom-left corner at 7, 11) and the plan (the statement's top-left corner at 12, 240),
    # in that tab order; frames 5 mm from the left edge.
    "Cherteg.dxf": [("Учетка", [(10, 287, 3.5, "Учетная карточка земельного участка KN_UCH"), (10, 280, 2.5, "ADRES"),
                                (10, 177, 2.5, "Масштаб MASHTAB")],
                     [(105, 226, 190, 90, "0")], 5),
                    ("План", [(10, 287, 3.5, "Чертеж земельного участка KN_UCH"), (10, 280, 2.5, "ADRES"),
                              (10, 14, 2.5, "Масштаб MASHTAB"), (10, 9, 2.5, "Кадастровый инженер SOTRUDNIK   DATE")],
                     [(139, 145, 128, 250, "0")], 5)],
    "PM.dxf": DRAWING,
    "KP.dxf": DRAWING,
    "ShemaKPT.dxf": [("Чертеж", TITLE + [(25, 70, 2.5, "SCHEMA_PARCELS_TABLE")], SHEET_VP), CALLOUT, PLAN],
}
for name in ["ChertegMP", "ShemaGeo", "ShemaRasp", "ChertegTP", "ShemaGeoTP", "ShemaRaspTP", "ChertegTPF",
             "ShemaGeoKKR", "ChertegKKR", "ChertegKKR_NO", "ChertegKP", "ChertegOG"]:
    TEMPLATES["Templates/Annotation/%s.dxf" % name] = DRAWING

if __name__ == "__main__":
    chosen = sys.argv[1:] or sorted(TEMPLATES)
    for rel in chosen:
        if rel not in TEMPLATES:
            sys.exit("no template %s" % rel)
        document(os.path.join(ROOT, rel), TEMPLATES[rel])
        print(rel)
