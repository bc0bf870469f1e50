#!/usr/bin/python3
"""The drawing tests' oracle: ezdxf writes the fixtures and reads back what the program wrote.

    ezdxf_oracle.py make OUT.dxf   < spec.json   writes a drawing from a JSON description
    ezdxf_oracle.py check IN.dxf                 prints what ezdxf reads, as JSON
    ezdxf_oracle.py frameform IN.dxf OUT.dxf FORM LAYOUT TAG X Y HEIGHT
                                                 each sheet's frame drawn in one of the forms users'
                                                 templates draw it (see frameform); prints the frames
                                                 and papers as ezdxf reads them back
    ezdxf_oracle.py legendstamp OUT.dxf          a boundary plan's drawing template with a stamp of
                                                 lines and a table's tag beside its legend; prints
                                                 them as ezdxf reads them back
    ezdxf_oracle.py reframe IN.dxf OUT.dxf HOW [LAYOUT TAG X Y]
                                                 each sheet's frame (its largest polyline) drawn
                                                 again HOW, with a boxed stamp inside it drawn the
                                                 same way; a tag's text put on a sheet; prints the
                                                 frames and stamps as ezdxf reads them back

`ezdxf audit` exits 0 even for a file it cannot read, so the check reads the file itself: a
structure error is reported as {"ok": false, "error": ...}; audit errors are listed.
"""

import json
import math
import os
import sys

import ezdxf
from ezdxf import bbox
from ezdxf.lldxf.const import DXFStructureError

# The room of a sheet's texts, as the templates' writer measures it (the font of "Вемора").
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "cad-templates"))
import sheet_text  # noqa: E402

VERSIONS = {"R12": "R12", "R2000": "R2000", "R2004": "R2004", "R2007": "R2007", "R2013": "R2013", "R2018": "R2018"}


def make(out):
    spec = json.load(sys.stdin)
    doc = ezdxf.new(VERSIONS[spec.get("version", "R2000")])
    if "encoding" in spec:
        doc.encoding = spec["encoding"]
    msp = doc.modelspace()
    for layer, colour in spec.get("layers", {}).items():
        doc.layers.add(layer, color=colour)
    for e in spec.get("entities", []):
        kind = e["type"]
        attribs = {}
        if "extrusion" in e:
            attribs["extrusion"] = tuple(e["extrusion"])
        if "layer" in e:
            attribs["layer"] = e["layer"]
        if kind == "LWPOLYLINE":
            msp.add_lwpolyline([tuple(p) for p in e["points"]], close=e.get("closed", False), dxfattribs=attribs)
        elif kind == "POLYLINE2D":
            p = msp.add_polyline2d([tuple(p) for p in e["points"]], dxfattribs=attribs)
            p.close(e.get("closed", False))
        elif kind == "POLYLINE3D":
            p = msp.add_polyline3d([tuple(p) for p in e["points"]], dxfattribs=attribs)
            p.close(e.get("closed", False))
        elif kind == "LINE":
            msp.add_line(tuple(e["start"]), tuple(e["end"]), dxfattribs=attribs)
        elif kind == "POINT":
            msp.add_point(tuple(e["at"]), dxfattribs=attribs)
        elif kind == "CIRCLE":
            msp.add_circle(tuple(e["center"]), e["radius"], dxfattribs=attribs)
        elif kind == "TEXT":
            msp.add_text(e["text"], dxfattribs=attribs).set_placement(tuple(e.get("at", (0, 0))))
        elif kind == "HATCH":
            h = msp.add_hatch(color=2)
            h.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)
        elif kind == "SPLINE":
            msp.add_spline([(0, 0), (5, 5), (10, 0), (15, 5)])
        elif kind == "INSERT":
            blk = doc.blocks.new(name=e["block"])
            blk.add_line((0, 0), (1, 1))
            msp.add_blockref(e["block"], tuple(e.get("at", (0, 0))))
        if e.get("xdict"):
            entity = msp[-1] if len(msp) else None
            if entity is not None:
                entity.new_extension_dict()
    doc.saveas(out)


def sheet_frames(doc):
    """Each sheet's frame (its largest polyline of three vertices or more) taken out of it: yields
    the sheet's name and layout, the frame's corners, those of a stamp 60 x 20 mm inside its lower
    right corner, and the frame's attributes."""
    for name in doc.layouts.names_in_taborder():
        if name == "Model":
            continue
        paper = doc.layouts.get(name)
        frames = [e for e in paper if e.dxftype() == "LWPOLYLINE" and len(e) >= 3]
        if not frames:
            continue

        def area(e):
            xs, ys = [p[0] for p in e.get_points("xy")], [p[1] for p in e.get_points("xy")]
            return (max(xs) - min(xs)) * (max(ys) - min(ys))
        frame = max(frames, key=area)
        corners = [tuple(p) for p in frame.get_points("xy")]
        x1, y0 = max(p[0] for p in corners), min(p[1] for p in corners)
        stamp = [(x1 - 62, y0 + 2), (x1 - 2, y0 + 2), (x1 - 2, y0 + 22), (x1 - 62, y0 + 22)]
        attribs = {"layer": frame.dxf.layer}
        paper.delete_entity(frame)
        yield name, paper, corners, stamp, attribs


def reframe(src, out, how, tag):
    """The template with each sheet's frame drawn as `how`: "lwpolyline" (as it is), "lines" (a
    LINE a side), "polyline2d" (an old-style POLYLINE) or "block" (a block holding it, inserted
    turned a quarter and doubled); a stamp 60 x 20 mm boxed inside the frame's lower right corner
    is drawn the same way."""
    doc = ezdxf.readfile(src)
    drawn = {}
    for name, paper, corners, stamp, attribs in sheet_frames(doc):
        x1, y0 = max(p[0] for p in corners), min(p[1] for p in corners)
        made = []
        if how == "block":
            # A quarter turn and a scale of 2 about the frame's lower right corner: the block
            # holds the outlines turned back and halved.
            block = doc.blocks.new(name="FRAME_%d" % len(drawn))

            def back(p):
                u, v = (p[0] - x1) / 2, (p[1] - y0) / 2
                return (v, -u)
            for outline in (corners, stamp):
                block.add_lwpolyline([back(p) for p in outline], close=True, dxfattribs=attribs)
            made.append(paper.add_blockref(block.name, (x1, y0), dxfattribs=dict(attribs, xscale=2, yscale=2,
                                                                                 rotation=90)))
        else:
            for outline in (corners, stamp):
                if how == "lwpolyline":
                    made.append(paper.add_lwpolyline(outline, close=True, dxfattribs=attribs))
                elif how == "polyline2d":
                    p = paper.add_polyline2d(outline, dxfattribs=attribs)
                    p.close(True)
                    made.append(p)
                else:
                    made.extend(paper.add_line(outline[k], outline[(k + 1) % len(outline)], dxfattribs=attribs)
                                for k in range(len(outline)))
        drawn[name] = made
    if tag:
        doc.layouts.get(tag[0]).add_mtext(tag[1], dxfattribs={"insert": (float(tag[2]), float(tag[3])),
                                                               "char_height": 2.5, "width": 100})
    doc.saveas(out)
    # What ezdxf reads back of each sheet's new outlines: the box of them all (the frame's).
    back_read = ezdxf.readfile(out)
    result = {}
    for name, made in drawn.items():
        extents = bbox.extents([back_read.entitydb[e.dxf.handle] for e in made])
        result[name] = [extents.extmin.x, extents.extmin.y, extents.extmax.x, extents.extmax.y]
    print(json.dumps(result, ensure_ascii=False))


def paper_box(paper):
    """A sheet's paper in its paper space: the layout's limits (the paper's edges about the plot
    origin)."""
    dxf = paper.dxf_layout.dxf
    return [dxf.limmin[0], dxf.limmin[1], dxf.limmax[0], dxf.limmax[1]]


def frameform(src, out, form, tag):
    """The template with each sheet's frame (its largest polyline) drawn again as `form`, with a
    boxed stamp 60 x 20 mm inside its lower right corner, and a tag's text put on a sheet (LAYOUT
    TAG X Y HEIGHT). Forms: "nested" (a block 9 deep, each level with a base point off the origin,
    one turned a quarter and doubled), "anonymous" (an anonymous block), "spline" (a closed spline
    through the corners), "model" (the frame drawn in model space, none on the sheet), "overshoot"
    (four lines each 1 mm past its corners, the left one in two pieces with a fold mark past the
    frame where they meet), "trim" (a 210 x 297 trim border beside the frame), "mirrored" (a
    polyline of extrusion -Z), "ornament" (inside the frame's corner, an ornament nesting 10
    inserts 6 deep: a million lines), "ornament-over-drawing" (a million lines across the middle
    of the drawing viewport: ten copies of a line on one another, nested six deep). Prints, by sheet, the frame as ezdxf reads it back (null where
    the sheet draws none), the paper, and whether the program is to search the frame (not through
    a million lines over the drawing)."""
    doc = ezdxf.readfile(src)
    made = {}
    for name, paper, corners, stamp, attribs in sheet_frames(doc):
        x0, x1 = min(p[0] for p in corners), max(p[0] for p in corners)
        y0, y1 = min(p[1] for p in corners), max(p[1] for p in corners)
        drawn = []
        if form in ("nested", "anonymous"):
            # The levels' placements, outermost first: (insert, base point, turn, scale).
            levels = [((30 + 7 * k, 40 - 3 * k), (11 * k, -5 * k), 90 if k == 4 else 0, 2 if k == 4 else 1)
                      for k in range(9 if form == "nested" else 1)]
            if form == "anonymous":
                levels = [((0, 0), (0, 0), 0, 1)]
            m = ezdxf.math.Matrix44()
            for ins, base, turn, scale in levels:
                m = ezdxf.math.Matrix44.chain(ezdxf.math.Matrix44.translate(-base[0], -base[1], 0),
                                              ezdxf.math.Matrix44.scale(scale, scale, 1),
                                              ezdxf.math.Matrix44.z_rotate(math.radians(turn)),
                                              ezdxf.math.Matrix44.translate(ins[0], ins[1], 0)) @ m
            back = m.copy()
            back.inverse()
            owner = paper
            for k, (ins, base, turn, scale) in enumerate(levels):
                block = (doc.blocks.new_anonymous_block("U", base_point=(base[0], base[1])) if form == "anonymous"
                         else doc.blocks.new(name="FRAME_%s_%d" % (len(made), k), base_point=(base[0], base[1])))
                ref = owner.add_blockref(block.name, ins, dxfattribs=dict(attribs, xscale=scale, yscale=scale,
                                                                          rotation=turn))
                if k == 0:
                    drawn.append(ref)
                owner = block
            for outline in (corners, stamp):
                owner.add_lwpolyline([tuple(back.transform((p[0], p[1], 0)))[:2] for p in outline], close=True,
                                     dxfattribs=attribs)
        elif form == "spline":
            points = [p for c in corners + [corners[0]] for p in (c, c, c)]
            drawn.append(paper.add_open_spline(points, degree=3, dxfattribs=attribs))
            paper.add_lwpolyline(stamp, close=True, dxfattribs=attribs)
        elif form == "model":
            doc.modelspace().add_lwpolyline(corners, close=True, dxfattribs=attribs)
            paper.add_lwpolyline(stamp, close=True, dxfattribs=attribs)
        elif form == "overshoot":
            mid = (y0 + y1) / 2
            sides = [((x0 - 1, y0), (x1 + 1, y0)), ((x1, y0 - 1), (x1, y1 + 1)), ((x1 + 1, y1), (x0 - 1, y1)),
                     ((x0, y1 + 1), (x0, mid)), ((x0, mid), (x0, y0 - 1))]
            drawn.extend(paper.add_line(a, b, dxfattribs=attribs) for a, b in sides)
            paper.add_line((x0, mid), (x0 - 4, mid), dxfattribs=attribs)
            for k in range(4):
                paper.add_line(stamp[k], stamp[(k + 1) % 4], dxfattribs=attribs)
        elif form == "trim":
            drawn.append(paper.add_lwpolyline(corners, close=True, dxfattribs=attribs))
            box = paper_box(paper)
            paper.add_lwpolyline([(box[0], box[1]), (box[2], box[1]), (box[2], box[3]), (box[0], box[3])], close=True,
                                 dxfattribs=attribs)
            paper.add_lwpolyline(stamp, close=True, dxfattribs=attribs)
        elif form == "mirrored":
            drawn.append(paper.add_lwpolyline([(-p[0], p[1]) for p in corners], close=True,
                                              dxfattribs=dict(attribs, extrusion=(0, 0, -1))))
            paper.add_lwpolyline(stamp, close=True, dxfattribs=attribs)
        elif form in ("ornament", "ornament-over-drawing"):
            drawn.append(paper.add_lwpolyline(corners, close=True, dxfattribs=attribs))
            paper.add_lwpolyline(stamp, close=True, dxfattribs=attribs)
            if "ORN_6" not in doc.blocks:
                doc.blocks.new(name="ORN_0").add_line((0, 0), (0.01, 0.01))
                for k in range(1, 7):
                    b = doc.blocks.new(name="ORN_%d" % k)
                    for i in range(10):
                        b.add_blockref("ORN_%d" % (k - 1), (0.02 * i, 0.003 * k))
            if form == "ornament":
                paper.add_blockref("ORN_6", (x0 + 2, y1 - 2))
            else:
                # Ten copies on one another six deep, each a line 20 mm across the middle of the
                # sheet's drawing viewport.
                if "PILE_6" not in doc.blocks:
                    doc.blocks.new(name="PILE_0").add_line((-10, 0), (10, 0))
                    for k in range(1, 7):
                        b = doc.blocks.new(name="PILE_%d" % k)
                        for i in range(10):
                            b.add_blockref("PILE_%d" % (k - 1), (0, 0))
                view = next(e for e in paper if e.dxftype() == "VIEWPORT" and e.dxf.id != 1)
                paper.add_blockref("PILE_6", (view.dxf.center.x, view.dxf.center.y))
        else:
            sys.exit("no such form: " + form)
        made[name] = (drawn, form)
    layout, text, x, y, height = tag
    doc.layouts.get(layout).add_mtext(text, dxfattribs={"insert": (float(x), float(y)), "char_height": float(height),
                                                         "width": 100})
    doc.saveas(out)
    back_read = ezdxf.readfile(out)
    result = {}
    for name, (drawn, form) in made.items():
        frame = None
        if drawn:
            extents = bbox.extents([back_read.entitydb[e.dxf.handle] for e in drawn])
            frame = [extents.extmin.x, extents.extmin.y, extents.extmax.x, extents.extmax.y]
        result[name] = {"frame": frame, "paper": paper_box(back_read.layouts.get(name)),
                        "searched": form != "ornament-over-drawing"}
    print(json.dumps(result, ensure_ascii=False))


def legendstamp(out):
    """A user's boundary plan drawing: the shipped sheet of its kind laid out with its texts and
    legend in a column of the frame (25 to 140 mm), and beside the legend a stamp of lines with
    its texts (from the legend's foot up to 30 mm below its heading) and a coordinate table's tag
    (level with the heading). Prints the stamp's lines and texts and the tag as ezdxf reads them
    back."""
    import make_templates
    title, legend, extras = make_templates.KINDS["ChertegMP"]
    sheet = make_templates.lay_out("Чертеж", title, legend, extras, column=(25, 140))
    heading = next(t for t in sheet.texts if t[5] == "Условные обозначения:")
    foot = min(t[1] - t[2] for t in sheet.texts if t[5].startswith("Кадастровый инженер"))
    make_templates.document(out, [sheet])
    doc = ezdxf.readfile(out)
    paper = doc.layouts.get("Чертеж")
    x0, x1, y0, y1 = 144.0, 200.0, foot, heading[1] - 30
    rows = [y0 + k * (y1 - y0) / 4 for k in range(5)]
    for y in rows:
        paper.add_line((x0, y), (x1, y))
    for x in (x0, 170.0, x1):
        paper.add_line((x, y0), (x, y1))
    for k, text in enumerate(["Заказчик", "Исполнил", "Проверил", "Лист 1"]):
        paper.add_mtext(text, dxfattribs={"insert": (x0 + 1, rows[k + 1] - 1), "char_height": 2.5, "width": 24,
                                          "style": "Вемора"})
    paper.add_mtext("COORDINATES", dxfattribs={"insert": (x0, heading[1]), "char_height": 2.0, "width": 56})
    doc.saveas(out)
    back = ezdxf.readfile(out).layouts.get("Чертеж")
    print(json.dumps({"lines": [[list(e.dxf.start)[:2], list(e.dxf.end)[:2]] for e in back if e.dxftype() == "LINE"
                                and e.dxf.start.x >= x0 - 1e-9],
                      "texts": [[e.text] + list(e.dxf.insert)[:2] for e in back if e.dxftype() == "MTEXT"
                                and e.dxf.insert.x >= x0 - 1e-9 and e.text != "COORDINATES"],
                      "tag": [x0, heading[1]]}, ensure_ascii=False))


def text_box(t):
    """A single-line text's box (x0, y0, x1, y1) by its alignment, as the font of "Вемора" sets it."""
    h = t.dxf.height
    w = sheet_text.font().width(t.dxf.text, h) * t.dxf.get("width", 1.0)
    halign, valign = t.dxf.halign, t.dxf.valign
    p = t.dxf.align_point if (halign or valign) and t.dxf.hasattr("align_point") else t.dxf.insert
    x0 = p.x - (0, w / 2, w)[min(halign, 2)]
    y0 = p.y - (sheet_text.DESCENDER * h, 0, h / 2, h)[valign]
    angle = math.radians(t.dxf.get("rotation", 0.0))
    if abs(angle) < 1e-12:
        return [x0, y0, x0 + w, y0 + h]
    # A turned text: its corners turned about its anchor.
    cos, sin = math.cos(angle), math.sin(angle)
    corners = [(p.x + (x - p.x) * cos - (y - p.y) * sin, p.y + (x - p.x) * sin + (y - p.y) * cos)
               for x, y in ((x0, y0), (x0 + w, y0), (x0, y0 + h), (x0 + w, y0 + h))]
    return [min(c[0] for c in corners), min(c[1] for c in corners), max(c[0] for c in corners),
            max(c[1] for c in corners)]


def describe(e, paper=False):
    """What the tests read of an entity; in a paper space also its box (x0, y0, x1, y1)."""
    d = {"type": e.dxftype(), "layer": e.dxf.layer, "handle": e.dxf.handle, "owner": e.dxf.owner}
    t = e.dxftype()
    if t == "TEXT":
        d.update(text=e.dxf.text, halign=e.dxf.halign, valign=e.dxf.valign, insert=list(e.dxf.insert)[:2],
                 align_point=list(e.dxf.align_point)[:2] if e.dxf.hasattr("align_point") else None,
                 rotation=e.dxf.rotation, oblique=e.dxf.oblique, height=e.dxf.height)
        if not paper:
            d.update(box=text_box(e))
    elif t == "MTEXT":
        d.update(text=e.text, plain=e.plain_text(), insert=list(e.dxf.insert)[:2], height=e.dxf.char_height)
        if paper:
            d.update(box=list(sheet_text.mtext_box(e.plain_text(split=True), e.dxf.insert.x, e.dxf.insert.y,
                                                   e.dxf.char_height, e.dxf.get("width", 0.0),
                                                   e.dxf.get("attachment_point", 1),
                                                   e.dxf.get("line_spacing_factor", 1.0))))
    elif t == "LINE":
        d.update(start=list(e.dxf.start), end=list(e.dxf.end),
                 box=[min(e.dxf.start.x, e.dxf.end.x), min(e.dxf.start.y, e.dxf.end.y),
                      max(e.dxf.start.x, e.dxf.end.x), max(e.dxf.start.y, e.dxf.end.y)])
    elif t == "LWPOLYLINE":
        d.update(points=[list(p)[:2] for p in e.get_points("xy")], closed=e.closed)
        if not paper:
            # Its extents in model space (what a viewport must show of a contour).
            xs, ys = [p[0] for p in d["points"]], [p[1] for p in d["points"]]
            d.update(box=[min(xs), min(ys), max(xs), max(ys)] if xs else None)
    elif t == "CIRCLE":
        d.update(center=list(e.dxf.center), radius=e.dxf.radius)
    elif t == "SOLID":
        d.update(points=[list(e.dxf.get(v))[:2] for v in ("vtx0", "vtx1", "vtx2")])
    elif t == "POINT":
        d.update(at=list(e.dxf.location))
    elif t == "INSERT":
        d.update(block=e.dxf.name, insert=list(e.dxf.insert), scale=[e.dxf.xscale, e.dxf.yscale])
        # Where its lines and circles lie (a table's texts stay within its lines).
        if paper:
            # Where its texts stand, in the sheet's millimetres (a table's cells).
            d.update(text_boxes=[text_box(x) + [x.dxf.text] for x in e.virtual_entities() if x.dxftype() == "TEXT"])
            # (A block nesting blocks, an ornament of a million lines, is not followed.)
            shapes = [x for x in e.virtual_entities() if x.dxftype() not in ("TEXT", "MTEXT", "ATTRIB", "INSERT")]
            # Where its lines across stand, from the top down (a table's row edges).
            d.update(row_edges=sorted({round(x.dxf.start.y, 6) for x in shapes if x.dxftype() == "LINE"
                                       and abs(x.dxf.start.y - x.dxf.end.y) < 1e-9}, reverse=True))
            extents = bbox.extents(shapes) if shapes else None
            if extents is not None and extents.has_data:
                d.update(box=[extents.extmin.x, extents.extmin.y, extents.extmax.x, extents.extmax.y])
        block = e.doc.blocks.get(e.dxf.name) if e.doc else None
        if block is not None:
            # A table's block: its lines' box and weights, its texts in drawing order.
            lines = [x for x in block if x.dxftype() == "LINE"]
            xs = [v for x in lines for v in (x.dxf.start.x, x.dxf.end.x)]
            ys = [v for x in lines for v in (x.dxf.start.y, x.dxf.end.y)]
            d.update(block_box=[min(xs), min(ys), max(xs), max(ys)] if lines else None,
                     block_weights=sorted({x.dxf.lineweight for x in lines}),
                     block_texts=[x.dxf.text for x in block if x.dxftype() == "TEXT"])
    elif t == "VIEWPORT":
        d.update(id=e.dxf.id, center=list(e.dxf.center)[:2], width=e.dxf.width, height=e.dxf.height,
                 box=[e.dxf.center.x - e.dxf.width / 2, e.dxf.center.y - e.dxf.height / 2,
                      e.dxf.center.x + e.dxf.width / 2, e.dxf.center.y + e.dxf.height / 2],
                 view_center=list(e.dxf.view_center_point)[:2], view_height=e.dxf.view_height,
                 frozen=list(e.frozen_layers))
        # The window of model space it shows (x0, y0, x1, y1), by its view centre and height.
        if e.dxf.height > 0:
            half_h = e.dxf.view_height / 2
            half_w = half_h * e.dxf.width / e.dxf.height
            c = e.dxf.view_center_point
            d.update(window=[c.x - half_w, c.y - half_h, c.x + half_w, c.y + half_h])
    elif t == "IMAGE":
        d.update(insert=list(e.dxf.insert)[:2], u=list(e.dxf.u_pixel)[:2], v=list(e.dxf.v_pixel)[:2],
                 size=list(e.dxf.image_size)[:2], file=e.image_def.dxf.filename if e.image_def else None)
    elif t == "DIMENSION":
        block = e.get_geometry_block()
        d.update(dimtype=e.dimtype, defpoint=list(e.dxf.defpoint)[:2], defpoint2=list(e.dxf.defpoint2)[:2],
                 defpoint3=list(e.dxf.defpoint3)[:2], text=e.dxf.text, style=e.dxf.dimstyle,
                 block=e.dxf.geometry,
                 block_entities=[x.dxftype() for x in block] if block is not None else None,
                 overrides={k: v for k, v in e.override().dimstyle_attribs.items()
                           if k in ("dimtxt", "dimasz", "dimblk1", "dimblk2", "dimse1", "dimse2", "dimsd1",
                                    "dimsd2", "dimscale", "dimsah")})
    if e.dxf.hasattr("lineweight"):
        d["lineweight"] = e.dxf.lineweight
    return d


def check(path):
    try:
        doc = ezdxf.readfile(path)
    except (DXFStructureError, IOError, UnicodeDecodeError, ValueError) as err:
        print(json.dumps({"ok": False, "error": str(err)}))
        return
    auditor = doc.audit()
    out = {
        "ok": True,
        "version": doc.dxfversion,
        "audit_errors": [str(e.message) for e in auditor.errors],
        "handseed": doc.header.get("$HANDSEED", ""),
        "layers": {layer.dxf.name: layer.dxf.color for layer in doc.layers},
        "entities": [describe(e) for e in doc.modelspace()],
        "layouts": [name for name in doc.layouts.names_in_taborder()],
        "active": doc.layouts.active_layout().name if doc.header.get("$TILEMODE", 1) == 0 else "Model",
        "paper": {name: [describe(e, True) for e in doc.layouts.get(name)]
                  for name in doc.layouts.names_in_taborder() if name != "Model"},
        "linetypes": [lt.dxf.name for lt in doc.linetypes],
        "styles": {st.dxf.name: st.dxf.font for st in doc.styles},
        "dimstyles": [ds.dxf.name for ds in doc.dimstyles],
        "blocks": [b.name for b in doc.blocks if not b.name.startswith("*")],
    }
    print(json.dumps(out, ensure_ascii=False))


if __name__ == "__main__":
    if len(sys.argv) in (5, 9) and sys.argv[1] == "reframe":
        reframe(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:])
    elif len(sys.argv) == 3 and sys.argv[1] == "legendstamp":
        legendstamp(sys.argv[2])
    elif len(sys.argv) == 10 and sys.argv[1] == "frameform":
        frameform(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:])
    elif len(sys.argv) != 3 or sys.argv[1] not in ("make", "check"):
        sys.exit(__doc__)
    else:
        (make if sys.argv[1] == "make" else check)(sys.argv[2])
