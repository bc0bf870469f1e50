"""The room a drawing sheet's text takes, measured with the font of the text style "Вемора"
(DejaVu Sans, Debian's fonts-dejavu-core): the templates' writer lays its sheets out with it, and
the drawing tests' oracle finds with it where the texts of a written drawing end.

A text's height is the height of its capitals (as CAD programs take it); an MTEXT's lines are
5/3 of that apart; an MTEXT with a width wraps its paragraphs at blanks within it.
"""

import os
import struct

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
LEADING = 1.667     # baseline to baseline, in capital heights
DESCENDER = 0.32    # below the last baseline, in capital heights


class Font:
    """Advance widths of a TrueType font's characters, from its cmap and hmtx tables."""

    def __init__(self, path=FONT):
        with open(path, "rb") as f:
            data = f.read()
        tables = {}
        (count,) = struct.unpack(">H", data[4:6])
        for i in range(count):
            tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
            tables[tag.decode("latin-1")] = (offset, length)
        head = tables["head"][0]
        (self.units,) = struct.unpack(">H", data[head + 18:head + 20])
        hhea = tables["hhea"][0]
        (metrics,) = struct.unpack(">H", data[hhea + 34:hhea + 36])
        hmtx = tables["hmtx"][0]
        advances = [struct.unpack(">H", data[hmtx + 4 * i:hmtx + 4 * i + 2])[0] for i in range(metrics)]
        os2 = tables["OS/2"][0]
        (version,) = struct.unpack(">H", data[os2:os2 + 2])
        self.cap = struct.unpack(">h", data[os2 + 88:os2 + 90])[0] if version >= 2 else int(self.units * 0.729)
        self.widths = {}
        cmap = tables["cmap"][0]
        (subtables,) = struct.unpack(">H", data[cmap + 2:cmap + 4])
        for i in range(subtables):
            platform, encoding, offset = struct.unpack(">HHI", data[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
            if platform == 3 and encoding == 1:
                self._format4(data, cmap + offset, advances)
        self.default = advances[0]

    def _format4(self, data, at, advances):
        (segments,) = struct.unpack(">H", data[at + 6:at + 8])
        segments //= 2
        ends = struct.unpack(">%dH" % segments, data[at + 14:at + 14 + 2 * segments])
        base = at + 16 + 2 * segments
        starts = struct.unpack(">%dH" % segments, data[base:base + 2 * segments])
        deltas = struct.unpack(">%dh" % segments, data[base + 2 * segments:base + 4 * segments])
        ranges_at = base + 4 * segments
        ranges = struct.unpack(">%dH" % segments, data[ranges_at:ranges_at + 2 * segments])
        for s in range(segments):
            for c in range(starts[s], ends[s] + 1):
                if c == 0xFFFF:
                    continue
                if ranges[s] == 0:
                    glyph = (c + deltas[s]) & 0xFFFF
                else:
                    where = ranges_at + 2 * s + ranges[s] + 2 * (c - starts[s])
                    (glyph,) = struct.unpack(">H", data[where:where + 2])
                    if glyph:
                        glyph = (glyph + deltas[s]) & 0xFFFF
                self.widths[chr(c)] = advances[min(glyph, len(advances) - 1)]

    def width(self, text, height):
        """The advance of a line of text at a capital height, in the same units."""
        units = sum(self.widths.get(c, self.default) for c in text)
        return units * height / self.cap


_FONT = None


def font():
    global _FONT
    if _FONT is None:
        _FONT = Font(os.environ.get("VEMORA_SHEET_FONT", FONT))
    return _FONT


def wrap(paragraph, height, width):
    """The lines of a paragraph wrapped at blanks within the width (0: no wrapping)."""
    f = font()
    if width <= 0 or f.width(paragraph, height) <= width:
        return [paragraph]
    lines, line = [], ""
    for word in paragraph.split(" "):
        trial = word if not line else line + " " + word
        if line and f.width(trial, height) > width:
            lines.append(line)
            line = word
        else:
            line = trial
    lines.append(line)
    return lines


def lines(paragraphs, height, width):
    out = []
    for p in paragraphs:
        out.extend(wrap(p, height, width))
    return out


def block_height(count, height, spacing=1.0):
    """From the top of the first line's capitals to the bottom of the last line's descenders."""
    if count == 0:
        return 0.0
    return height + (count - 1) * LEADING * spacing * height + DESCENDER * height


def mtext_box(paragraphs, x, y, height, width, attachment=1, spacing=1.0):
    """The box (x0, y0, x1, y1) of an MTEXT's paragraphs at its insertion point by its attachment
    (1 to 9: top, middle, bottom rows; left, centre, right columns)."""
    rows = lines(paragraphs, height, width)
    w = max((font().width(r, height) for r in rows), default=0.0)
    h = block_height(len(rows), height, spacing)
    column = (attachment - 1) % 3
    row = (attachment - 1) // 3
    x0 = x - (0, w / 2, w)[column]
    top = y + (0, h / 2, h)[row]
    return (x0, top - h, x0 + w, top)
