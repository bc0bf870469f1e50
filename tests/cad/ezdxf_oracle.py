#!/usr/bin/python3
"""The drawing tests' oracle: ezdxf writes the fixtures and reads back what the program wrote.

    ezdxf_oracle.py make OUT.dxf   < spec.json   writes a drawing from a JSON description
    ezdxf_oracle.py check IN.dxf                 prints what ezdxf reads, as JSON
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


def reframe(src, out, how, tag):
    """The template with each sheet's frame drawn as `how`: "lwpolyline" (as it is), "lines" (a
    LINE a side), "polyline2d" (an old-style POLYLINE) or "block" (a block holding it, inserted
    turned a quarter and doubled); a stamp 60 x 20 mm boxed inside the frame's lower right corner
    is drawn the same way."""
    doc = ezdxf.readfile(src)
    drawn = {}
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
            shapes = [x for x in e.virtual_entities() if x.dxftype() not in ("TEXT", "MTEXT", "ATTRIB")]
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
    elif len(sys.argv) != 3 or sys.argv[1] not in ("make", "check"):
        sys.exit(__doc__)
    else:
        (make if sys.argv[1] == "make" else check)(sys.argv[2])
