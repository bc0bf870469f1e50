#!/usr/bin/python3
"""Writes the program's drawing templates (DXF 2000, Windows-1251) into data/.

Run by hand from the repository's root after changing this script, and commit what it writes:

    /usr/bin/python3 tools/cad-templates/make_templates.py [TEMPLATE...]

With template names (as in TEMPLATES: "Cherteg.dxf") only those are written; the others keep their
bytes. With --into FOLDER first, the templates are written there instead of data/ (the drawing tests
compare what the script writes with what data/ holds). The bytes depend on nothing but this script:
no dates or GUIDs of the moment are written.

Needs Debian's python3-ezdxf and fonts-dejavu-core. Every template carries the drawing layers, the
linetype "Пунктир", the text and dimension style "Вемора" (DejaVu Sans), the ten point blocks drawn
in millimetres at scale 1, and its layouts. A document drawing's sheet is a frame holding its
title, the address, one drawing viewport, the scale, the legend of the signs its kind draws and the
engineer's line; a callout sheet ("Выноска") holds the title with the callout's number, the address,
the viewport, the scale and the engineer's line. The sheets are laid out with the texts' room
measured (sheet_text.py) as they read once their tags are filled with long values, and the script
refuses a sheet whose boxes overlap.
"""

import os
import sys

import ezdxf

# The same bytes on every run: the header's dates and GUIDs fixed.
ezdxf.options.write_fixed_meta_data_for_testing = True

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sheet_text  # noqa: E402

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
# A ceasing boundary of complex works is red like a new one: it is told apart by its dashes.
LINETYPES = {"DeleteLine": "Пунктир"}


# The ten point blocks, in millimetres at scale 1 (the insertion point is the point itself). A
# characteristic point whose position is certain is black ("point"), the others are hollow
# ("pointNo"), as the registry's signs have them.
def make_blocks(doc):
    def circle(name, r, filled=False):
        b = doc.blocks.new(name)
        b.add_circle((0, 0), r)
        if filled:
            h = b.add_hatch(color=0)
            h.paths.add_edge_path().add_arc((0, 0), r, 0, 360)
        return b

    circle("point", 0.75, filled=True)
    circle("pointNo", 0.75)
    circle("pointConstruction", 0.5, filled=True)
    circle("pointFlat", 0.5)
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


# ---- The legend's signs (the texts of the print form's sheets).

P_CERTAIN = ("характерная точка границы, сведения о которой позволяют однозначно определить её положение на "
             "местности")
P_UNCERTAIN = ("характерная точка границы, сведения о которой не позволяют однозначно определить её положение "
               "на местности")
L_NEW = "вновь образованная часть границы, сведения о которой достаточны для определения ее местоположения"
L_OLD = ("существующая часть границы, имеющиеся в ЕГРН сведения о которой достаточны для определения ее "
         "местоположения")
L_OLD_VAGUE = ("существующая часть границы, имеющиеся в ЕГРН сведения о которой недостаточны для определения её "
               "местоположения")
L_KVARTAL = "граница кадастрового деления"
TP_POINT = "характерная точка контура здания, сооружения, объекта незавершенного строительства"
TP_CROSS = "характерная точка пересечения с контурами иных объектов недвижимости"
TP_NEW = ("часть контура, образованного проекцией вновь образованного наземного конструктивного элемента здания, "
          "сооружения, объекта незавершенного строительства")
TP_OLD = ("часть контура, образованного проекцией существующего наземного конструктивного элемента здания, "
          "сооружения, объекта незавершенного строительства")
TP_OLD_PARCEL = "существующая часть границы земельного участка; " + TP_OLD
KKR_POINT = "характерная точка границы земельного участка"
KKR_NEW = "вновь образованная или уточненная часть границы земельного участка"
KKR_OLD = "существующая часть границы земельного участка"
KKR_OKS = "характерная точка контура здания, сооружения, объекта незавершенного строительства"
G_TRAVERSE = "направления геодезических построений при создании съемочного обоснования"
# A technical plan's drawing writes this one without its last words (the tag of the same text).
G_DIRECTIONS = ("направления геодезических построений при определении координат характерных точек границ "
                "земельного участка")
G_GGS = "пункт государственной геодезической сети"
G_OMS = "пункт опорной межевой сети"
G_SURVEY = "точка съемочного обоснования"


def block(name, text):
    return ("block", name, text)


def line(layer, text, dashed=False, arrow=False):
    return ("line", layer, text, dashed, arrow)


def sample(tag, text):
    """A designation's row: the tag's value and its meaning, one text."""
    return ("sample", tag, text)


GEODETIC = [line("Shema", G_TRAVERSE), line("Shema", G_DIRECTIONS, arrow=True), block("punkt", G_GGS),
            block("punktOMS", G_OMS), block("pointShema", G_SURVEY)]

# ---- Long values of the tags: the room a sheet keeps for what the drawing writes there.
FILLED = {
    "ADRES": "Российская Федерация, Московская область, городской округ Подольск, деревня Ивановка, улица "
             "Центральная, земельный участок 15",
    "SOTRUDNIK": "И.И.Иванов-Петровский", "DATE": "31.12.2026", "MASHTAB": "1:10000", "VYNOSKA": "200",
    "TEH_PLAN": "ТЕХНИЧЕСКИЙ ПЛАН ОБЪЕКТА НЕЗАВЕРШЕННОГО СТРОИТЕЛЬСТВА",
    "DOC_NAME": "Схема расположения объекта незавершенного строительства на земельном участке",
    "ТЕХНИЧЕСКИЙ ПЛАН ПОМЕЩЕНИЯ": "ТЕХНИЧЕСКИЙ ПЛАН ОБЪЕКТА НЕЗАВЕРШЕННОГО СТРОИТЕЛЬСТВА",
    "KARTA_PLAN": "Охранная зона объекта электросетевого хозяйства ВЛ 10 кВ фидер 12",
    "KKR_OBJECT": "здания, сооружения, объекта незавершенного строительства на земельном участке",
    "KN_UCH": "50:01:0101010:12345", "KN_CH": "50:01:0101010:12345/чзу12", "KN_OKS": "50:01:0101010:12345",
    "KN_OLD_UCH": "50:01:0101010:12345", "N_T": "н123", "C_T": "н123",
    "SMEGNIKI": "\\P".join(["От н1 до н2 - земли общего пользования (50:01:0101010)"] * 6),
}


def filled(text):
    for tag in sorted(FILLED, key=len, reverse=True):
        text = text.replace(tag, FILLED[tag])
    return text


class Sheet:
    """One layout being laid out: its texts, signs and viewport, and their boxes (x0, y0, x1, y1)."""

    def __init__(self, name, size, frame):
        self.name, self.size, self.frame = name, size, frame
        self.texts = []      # (x, y, height, width, attachment, text)
        self.signs = []      # ("block", name, x, y) or ("line", layer, x0, x1, y, dashed, arrow)
        self.viewports = []  # (centre x, centre y, width, height, layer)
        self.boxes = []      # (box, what)
        self.reserved = []   # (box, what): room kept for something the drawing puts there

    def text(self, x, y, height, width, attachment, text):
        """Adds a text; answers its box as it reads filled."""
        paragraphs = filled(text).split("\\P")
        box = sheet_text.mtext_box(paragraphs, x, y, height, width, attachment)
        own = sheet_text.mtext_box(text.split("\\P"), x, y, height, width, attachment)
        box = (min(box[0], own[0]), min(box[1], own[1]), max(box[2], own[2]), max(box[3], own[3]))
        self.texts.append((x, y, height, width, attachment, text))
        self.boxes.append((box, text))
        return box

    def check(self):
        L, B, R, T = self.frame
        items = self.boxes + self.reserved + [((cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2), "viewport")
                                              for cx, cy, w, h, _ in self.viewports]
        for i, (a, what) in enumerate(items):
            if a[0] < L or a[2] > R or a[1] < B or a[3] > T:
                sys.exit("%s: %r leaves the frame %r" % (self.name, what, a))
            for b, other in items[i + 1:]:
                if a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]:
                    sys.exit("%s: %r over %r" % (self.name, what, other))


TITLE_H, BODY_H, GAP = 3.5, 2.5, 2.0


def lay_out(name, title, legend=None, extras=(), size=(210, 297), frame=(20, 5, 205, 292), column=None):
    """A sheet: the title, the address, the viewport, the scale, the legend (None: none), extra texts
    above the legend ((text, lines kept) each), the engineer's line. `column` (x0, x1) narrows it all
    to a column of the frame."""
    s = Sheet(name, size, frame)
    L, B, R, T = frame
    x0, x1 = column or (L + 5, R - 5)
    width = x1 - x0
    top = s.text((x0 + x1) / 2, T - 4, TITLE_H, width, 2, title)[1] - GAP
    top = s.text(x0, top, BODY_H, width, 1, "ADRES")[1] - GAP
    # From the foot up: the engineer's line, the legend, the texts above it, the scale.
    bottom = s.text(x0, B + 4 + BODY_H + sheet_text.DESCENDER * BODY_H, BODY_H, width, 1,
                    "Кадастровый инженер SOTRUDNIK   DATE")[3] + GAP + 1
    rows = []
    for entry in reversed(legend or []):
        kind = entry[0]
        if kind == "sample":
            rows.append((entry, x0, width, entry[1] + " - " + entry[2]))
        else:
            rows.append((entry, x0 + 22, x1 - (x0 + 22), "- " + entry[2]))
    for entry, tx, tw, text in rows:
        paragraphs = filled(text).split("\\P")
        h = sheet_text.block_height(len(sheet_text.lines(paragraphs, BODY_H, tw)), BODY_H)
        row_top = bottom + h
        s.text(tx, row_top, BODY_H, tw, 1, text)
        mid = row_top - BODY_H / 2
        if entry[0] == "block":
            s.signs.append(("block", entry[1], x0 + 10, mid))
            s.boxes.append(((x0 + 8, mid - 1.6, x0 + 12, mid + 1.6), entry[1]))
        elif entry[0] == "line":
            s.signs.append(("line", entry[1], x0 + 2, x0 + 18, mid, entry[3], entry[4]))
            s.boxes.append(((x0 + 2, mid - 0.8, x0 + 18, mid + 0.8), entry[1]))
        bottom = row_top + 1.2
    if legend:
        bottom = s.text(x0, bottom + sheet_text.block_height(1, BODY_H), BODY_H, width, 1,
                        "Условные обозначения:")[3] + 1.2
    for text, kept in reversed(extras):
        h = sheet_text.block_height(kept, BODY_H)
        box = s.text(x0, bottom + h, BODY_H, width, 1, text)
        if box[1] < bottom:
            sys.exit("%s: %r takes more than %d lines" % (name, text, kept))
        bottom += h + 1.2
    bottom = s.text((x0 + x1) / 2, bottom + GAP + sheet_text.block_height(1, BODY_H), BODY_H, width, 2,
                    "Масштаб MASHTAB")[3] + GAP
    s.viewports.append(((x0 + x1) / 2, (top + bottom) / 2, width, top - bottom, "0"))
    s.check()
    return s


NEXT_ID = [2]


def draw(ps, s):
    """Writes a laid-out sheet into its layout."""
    w, h = s.size
    L, B, R, T = s.frame
    ps.page_setup(size=(w, h), margins=(0, 0, 0, 0), units="mm", name="A4" if w == 210 else "A3")
    ps.add_lwpolyline([(L, B), (R, B), (R, T), (L, T)], close=True, dxfattribs={"lineweight": 50})
    for x, y, height, width, attachment, text in s.texts:
        ps.add_mtext(text, dxfattribs={"insert": (x, y), "char_height": height, "style": "Вемора",
                                       "attachment_point": attachment, "width": width})
    for sign in s.signs:
        if sign[0] == "block":
            ps.add_blockref(sign[1], (sign[2], sign[3]))
        else:
            _, layer, xa, xb, y, dashed, arrow = sign
            attribs = {"layer": layer, "lineweight": 30}
            if dashed:
                attribs["linetype"] = "Пунктир"
            ps.add_line((xa, y), (xb - (1.5 if arrow else 0), y), dxfattribs=attribs)
            if arrow:
                ps.add_solid([(xb, y), (xb - 2, y - 0.6), (xb - 2, y + 0.6)], dxfattribs={"layer": layer})
    for cx, cy, vw, vh, layer in s.viewports:
        vp = ps.add_viewport(center=(cx, cy), size=(vw, vh), view_center_point=(0, 0), view_height=vh,
                             dxfattribs={"layer": layer})
        vp.dxf.status = 2
        vp.dxf.id = NEXT_ID[0]
        NEXT_ID[0] += 1


def sheet(name, texts, viewports, left=20):
    """A sheet of fixed texts (x, y, height, text; top-left) and viewports (centre x, centre y,
    width, height, layer): the boundary description's drawing and the field sketch."""
    s = Sheet(name, (210, 297), (left, 5, 205, 292))
    for x, y, height, text in texts:
        s.texts.append((x, y, height, 180, 1, text))
    s.viewports = list(viewports)
    return s


def document(path, sheets):
    NEXT_ID[0] = 2
    doc = ezdxf.new("R2000", setup=False)
    doc.encoding = "cp1251"
    make_styles(doc)
    for name, colour in LAYERS.items():
        doc.layers.add(name, color=colour, linetype=LINETYPES.get(name, "Continuous"))
    make_blocks(doc)
    for s in sheets:
        draw(doc.layouts.new(s.name), s)
    doc.layouts.delete("Layout1")
    for tab, s in enumerate(sheets, start=1):
        doc.layouts.get(s.name).dxf_layout.dxf.taborder = tab
    doc.layouts.set_active_layout(sheets[0].name)
    doc.header["$TILEMODE"] = 1
    doc.header["$TEXTSTYLE"] = "Вемора"
    doc.header["$DIMSTYLE"] = "Вемора"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    doc.saveas(path)
    auditor = ezdxf.readfile(path).audit()
    if auditor.has_errors:
        sys.exit("%s: %s" % (path, [e.message for e in auditor.errors]))


# ---- The drawing kinds: the title and the legend of each.

MP_POINTS = [block("point", P_CERTAIN), block("pointNo", P_UNCERTAIN)]
MP_LINES = [line("NewLine", L_NEW), line("OldLine", L_OLD), line("OldLine", L_OLD_VAGUE, dashed=True)]
TP_SIGNS = [block("pointConstruction", TP_POINT), block("pointCross", TP_CROSS), line("NewLine", TP_NEW),
            line("OldLine", TP_OLD)]
KKR_SIGNS = [block("point", KKR_POINT), block("pointConstruction", KKR_OKS), line("NewLine", KKR_NEW),
             line("OldLine", KKR_OLD)]

KINDS = {
    # boundary plans, survey projects, map-plans
    "ChertegMP": ("Чертеж земельных участков и их частей",
                  MP_POINTS + MP_LINES + [sample("N_T", "обозначение характерной точки границы"),
                                          sample("KN_UCH", "обозначение земельного участка"),
                                          sample("KN_CH", "обозначение части земельного участка"),
                                          sample("KN_OLD_UCH", "обозначение исходного и прекращающего "
                                                               "существование земельного участка")], ()),
    "ShemaGeo": ("Схема геодезических построений",
                 [block("point", P_CERTAIN), line("NewLine", L_NEW), line("OldLine", L_OLD)] + GEODETIC +
                 [sample("KN_UCH", "обозначение земельного участка")], ()),
    "ShemaRasp": ("Схема расположения земельных участков",
                  [line("NewLine", L_NEW), line("OldLine", L_OLD), line("Kvartal", L_KVARTAL),
                   sample("KN_UCH", "обозначение земельного участка")], ()),
    "PM": ("ПРОЕКТ МЕЖЕВАНИЯ ЗЕМЕЛЬНЫХ УЧАСТКОВ\\PПроектный план",
           [block("point", P_CERTAIN), line("NewLine", L_NEW), line("OldLine", L_OLD),
            sample("KN_UCH", "обозначение образуемого земельного участка, под ним его площадь, кв.м")], ()),
    "KP": ("КАРТА (ПЛАН)\\PKARTA_PLAN\\P(наименование объекта землеустройства)\\PПлан границ объекта землеустройства",
           [block("point", "характерная точка границы объекта землеустройства"),
            line("NewLine", "граница объекта землеустройства"),
            line("OldLine", "существующая граница, сведения о которой содержатся в ЕГРН"),
            sample("N_T", "обозначение характерной точки границы")],
           [("Описание смежеств:\\PSMEGNIKI", 8)]),
    "ChertegOG": ("План границ объекта\\PKARTA_PLAN",
                  [block("point", "характерная точка границы объекта"), line("NewLine", "граница объекта"),
                   sample("N_T", "обозначение характерной точки границы")], ()),
    # technical plans
    "ChertegTP": ("TEH_PLAN\\PDOC_NAME", TP_SIGNS + [sample("N_T", "обозначение характерной точки контура"),
                                                     sample("KN_UCH", "кадастровый номер земельного участка")], ()),
    "ShemaGeoTP": ("TEH_PLAN\\PDOC_NAME", [block("pointConstruction", TP_POINT), line("NewLine", TP_NEW)] +
                   GEODETIC, ()),
    # The location scheme draws the parcel without an account number on the existing line, beside the
    # building's existing contour parts: its legend names both.
    "ShemaRaspTP": ("TEH_PLAN\\PDOC_NAME", [line("NewLine", TP_NEW), line("OldLine", TP_OLD_PARCEL),
                                            line("BoundToGKN", "граница земельного участка"),
                                            line("Kvartal", L_KVARTAL),
                                            sample("KN_UCH", "кадастровый номер земельного участка")], ()),
    # The floor plan's title: the technical plan of a building or an unfinished construction takes
    # the words of its own kind.
    "ChertegTPF": ("ТЕХНИЧЕСКИЙ ПЛАН ПОМЕЩЕНИЯ\\PПлан этажа (части этажа), план здания (части здания)",
                   [line("NewLineCh", "граница помещения, машино-места"),
                    block("pointMM", "характерная точка границы машино-места"),
                    block("specMark", "специальная метка"), block("pointFlat", "метка помещения")], ()),
    # complex cadastral works
    "ChertegKKR": ("Схема границ земельных участков",
                   KKR_SIGNS + [line("DeleteLine", "прекращающая существование часть границы земельного участка"),
                                sample("KN_UCH", "обозначение земельного участка"),
                                sample("KN_OKS", "обозначение здания, сооружения, объекта незавершенного "
                                                 "строительства")], ()),
    "ShemaGeoKKR": ("Схема геодезических построений",
                    [block("point", KKR_POINT), line("NewLine", KKR_NEW)] + GEODETIC, ()),
    "ChertegKKR_NO": ("Схема границ KKR_OBJECT",
                      KKR_SIGNS + [sample("KN_UCH", "обозначение земельного участка")], ()),
}


def kind_sheets(kind, callouts, main="Чертеж"):
    title, legend, extras = KINDS[kind]
    sheets = [lay_out(main, title, legend, extras)]
    if callouts:
        sheets.append(lay_out("Выноска", title + "\\PВыноска VYNOSKA"))
    return sheets


def kpt_sheets():
    """The scheme on the cadastral plan of territory, A3 across: its left column is the room of the
    scheme's text part (the form's head and the parcels' coordinates, pasted at 16, 286 with
    "Добавлять таблицу геоданных"), the right one the drawing. The parcels' own table
    (SCHEMA_PARCELS_TABLE) is not carried: it would repeat the text part's coordinates beside it."""
    title = "Схема расположения земельного участка или земельных участков на кадастровом плане территории"
    legend = [block("point", P_CERTAIN), line("NewLine", L_NEW), line("OldLine", L_OLD), line("Kvartal", L_KVARTAL),
              sample("KN_UCH", "условный номер образуемого земельного участка")]
    s = lay_out("Чертеж", title, legend, size=(420, 297), frame=(10, 5, 410, 292), column=(205, 405))
    s.reserved.append(((16, 10, 196, 286), "the scheme's text part"))
    s.check()
    return [s]


def drawings():
    t = {}
    for kind in ["ChertegMP", "ShemaGeo", "ShemaRasp", "ChertegTP", "ShemaGeoTP", "ShemaRaspTP", "ChertegTPF"]:
        t["Templates/Graphic/%s.dxf" % kind] = lambda kind=kind: kind_sheets(kind, False)
    for kind in ["ChertegMP", "ShemaGeo", "ShemaRasp", "ChertegTP", "ShemaGeoTP", "ShemaRaspTP", "ChertegTPF",
                 "ChertegKKR", "ShemaGeoKKR", "ChertegKKR_NO"]:
        t["Templates/Annotation/%s.dxf" % kind] = lambda kind=kind: kind_sheets(kind, True)
    t["Templates/Annotation/ChertegKP.dxf"] = lambda: kind_sheets("KP", True)
    # The zone description shows its plan ("План").
    t["Templates/Annotation/ChertegOG.dxf"] = lambda: kind_sheets("ChertegOG", True, main="План")
    # The complex works' schemes in the graphic folder (not used by the drawings: works take the
    # annotative folder), kept for the user's own choice.
    for kind in ["ChertegKKR", "ShemaGeoKKR", "ChertegKKR_NO"]:
        t["Templates/Graphic/%s.dxf" % kind] = lambda kind=kind: kind_sheets(kind, False)
    t["PM.dxf"] = lambda: kind_sheets("PM", False)
    t["KP.dxf"] = lambda: kind_sheets("KP", False)
    t["ShemaKPT.dxf"] = kpt_sheets
    t["Templates/Graphic/Abris.dxf"] = lambda: [
        sheet("Абрис", [(25, 287, 3.5, "Tochka1A"), (25, 150, 3.5, "Tochka2A"), (25, 160, 2.5, "Tochka1T"),
                        (25, 20, 2.5, "Tochka2T")],
              [(112.5, 220, 175, 110, "Ramka1"), (112.5, 85, 175, 110, "Ramka2")])]
    # The boundary description's drawing: the registration card (the coordinate table pasted with
    # its bottom-left corner at 7, 11) and the plan (the statement's top-left corner at 12, 240),
    # in that tab order; frames 5 mm from the left edge.
    t["Cherteg.dxf"] = lambda: [
        sheet("Учетка", [(10, 287, 3.5, "Учетная карточка земельного участка KN_UCH"), (10, 280, 2.5, "ADRES"),
                         (10, 177, 2.5, "Масштаб MASHTAB")], [(105, 226, 190, 90, "0")], 5),
        sheet("План", [(10, 287, 3.5, "Чертеж земельного участка KN_UCH"), (10, 280, 2.5, "ADRES"),
                       (10, 14, 2.5, "Масштаб MASHTAB"), (10, 9, 2.5, "Кадастровый инженер SOTRUDNIK   DATE")],
              [(139, 145, 128, 250, "0")], 5)]
    return t


TEMPLATES = drawings()

if __name__ == "__main__":
    args = sys.argv[1:]
    if args[:1] == ["--into"] and len(args) > 1:
        ROOT, args = args[1], args[2:]
    chosen = args or sorted(TEMPLATES)
    for rel in chosen:
        if rel not in TEMPLATES:
            sys.exit("no template %s" % rel)
        document(os.path.join(ROOT, rel), TEMPLATES[rel]())
        print(rel)
