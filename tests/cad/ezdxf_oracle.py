#!/usr/bin/python3
"""The drawing tests' oracle: ezdxf writes the fixtures and reads back what the program wrote.

    ezdxf_oracle.py make OUT.dxf   < spec.json   writes a drawing from a JSON description
    ezdxf_oracle.py check IN.dxf                 prints what ezdxf reads, as JSON

`ezdxf audit` exits 0 even for a file it cannot read, so the check reads the file itself: a
structure error is reported as {"ok": false, "error": ...}; audit errors are listed.
"""

import json
import sys

import ezdxf
from ezdxf.lldxf.const import DXFStructureError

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


def describe(e):
    d = {"type": e.dxftype(), "layer": e.dxf.layer, "handle": e.dxf.handle, "owner": e.dxf.owner}
    t = e.dxftype()
    if t == "TEXT":
        d.update(text=e.dxf.text, halign=e.dxf.halign, valign=e.dxf.valign, insert=list(e.dxf.insert)[:2],
                 align_point=list(e.dxf.align_point)[:2] if e.dxf.hasattr("align_point") else None,
                 rotation=e.dxf.rotation, oblique=e.dxf.oblique)
    elif t == "MTEXT":
        d.update(text=e.text, plain=e.plain_text())
    elif t == "LINE":
        d.update(start=list(e.dxf.start), end=list(e.dxf.end))
    elif t == "LWPOLYLINE":
        d.update(points=[list(p)[:2] for p in e.get_points("xy")], closed=e.closed)
    elif t == "CIRCLE":
        d.update(center=list(e.dxf.center), radius=e.dxf.radius)
    elif t == "POINT":
        d.update(at=list(e.dxf.location))
    elif t == "INSERT":
        d.update(block=e.dxf.name, insert=list(e.dxf.insert))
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
    }
    print(json.dumps(out, ensure_ascii=False))


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("make", "check"):
        sys.exit(__doc__)
    (make if sys.argv[1] == "make" else check)(sys.argv[2])
