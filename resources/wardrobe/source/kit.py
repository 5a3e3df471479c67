"""Drawing kit for the wardrobe art: shapes in design units, written out as the game's 0..1 JSON."""
import json
import math


def hexc(c):
    c = c.lstrip('#')
    return [int(c[i:i + 2], 16) for i in range(0, len(c), 2)]


def tohex(rgb, a=None):
    s = '#' + ''.join('%02x' % max(0, min(255, int(round(v)))) for v in rgb[:3])
    if a is not None and a < 1:
        s += '%02x' % int(round(a * 255))
    return s


def shade(c, k):
    """Darker (k < 1) or lighter (k > 1, towards white) version of a colour."""
    rgb = hexc(c)
    if k <= 1:
        out = [v * k for v in rgb[:3]]
    else:
        t = k - 1
        out = [v + (255 - v) * t for v in rgb[:3]]
    return tohex(out)


def mix(a, b, t):
    ra, rb = hexc(a), hexc(b)
    return tohex([ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def alpha(c, a):
    return tohex(hexc(c), a)


class Pt(tuple):
    """An anchor; sharp=True makes a corner in a smoothed outline."""
    def __new__(cls, x, y, sharp=False):
        o = super().__new__(cls, (x, y))
        o.sharp = sharp
        return o


def C(x, y):
    return Pt(x, y, True)


def smooth_chain(pts, tension=1.0):
    """Closed Catmull-Rom through the anchors, as a bezier chain p0 c1 c2 p1 ... (3n points)."""
    n = len(pts)
    out = []
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        s1 = getattr(p1, 'sharp', False)
        s2 = getattr(p2, 'sharp', False)
        k = tension / 6.0
        c1 = p1 if s1 else (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = p2 if s2 else (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        out += [tuple(p1), tuple(c1), tuple(c2)]
    return out


def open_curve(pts, steps=8, tension=1.0):
    """An open Catmull-Rom through the points, flattened to a polyline."""
    n = len(pts)
    res = [tuple(pts[0])]
    for i in range(n - 1):
        p0 = pts[i - 1] if i > 0 else pts[i]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[i + 2] if i + 2 < n else pts[i + 1]
        k = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        for s in range(1, steps + 1):
            t = s / steps
            u = 1 - t
            x = u ** 3 * p1[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t ** 3 * p2[0]
            y = u ** 3 * p1[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t ** 3 * p2[1]
            res.append((x, y))
    return res


def mirror_pts(pts, cx):
    return [Pt(2 * cx - p[0], p[1], getattr(p, 'sharp', False)) for p in pts]


def symmetric(half, cx):
    """A closed outline from its left half, listed from the top of the axis to the bottom of it;
    the right half is the mirror image, walked back up."""
    right = mirror_pts(half[1:-1], cx)[::-1]
    return list(half) + right


class Drawing:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.shapes = []

    def _add(self, kind, pts, fill=None, stroke=None, width=None):
        s = {'kind': kind, 'points': [list(map(float, p)) for p in pts]}
        if fill:
            s['fill'] = fill
        if stroke:
            s['stroke'] = stroke
            s['width'] = width if width is not None else 1.6
        self.shapes.append(s)
        return s

    def blob(self, anchors, fill=None, stroke=None, width=None, tension=1.0):
        return self._add('bezier', smooth_chain(anchors, tension), fill, stroke, width)

    def poly(self, pts, fill=None, stroke=None, width=None):
        return self._add('polygon', pts, fill, stroke, width)

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=None, width=None):
        return self._add('ellipse', [(cx, cy), (rx, ry)], fill, stroke, width)

    def rrect(self, x0, y0, x1, y1, r, fill=None, stroke=None, width=None):
        return self._add('roundrect', [(x0, y0), (x1, y1), (r, 0)], fill, stroke, width)

    def line(self, pts, color, width=1.6, smooth=True, steps=8):
        p = open_curve(pts, steps) if smooth and len(pts) > 2 else pts
        return self._add('line', p, None, color, width)

    def extend(self, other):
        self.shapes += other.shapes

    def export(self):
        """Shapes in the 0..1 box: positions divided by the box, radii by their axis, widths by the
        shorter side."""
        w, h, m = self.w, self.h, min(self.w, self.h)
        out = []
        for s in self.shapes:
            pts = s['points']
            kind = s['kind']
            np = []
            for i, (x, y) in enumerate(pts):
                if kind == 'ellipse' and i == 1:
                    np.append([round(x / w, 5), round(y / h, 5)])
                elif kind == 'roundrect' and i == 2:
                    np.append([round(x / m, 5), 0])
                else:
                    np.append([round(min(max(x / w, 0), 1), 5), round(min(max(y / h, 0), 1), 5)])
            o = {'kind': kind, 'points': np}
            if 'fill' in s:
                o['fill'] = s['fill']
            if 'stroke' in s:
                o['stroke'] = s['stroke']
                o['width'] = round(s['width'] / m, 5)
            out.append(o)
        return out


def write(path, doc):
    with open(path, 'w') as f:
        json.dump(doc, f, separators=(',', ':'))
        f.write('\n')


def interp(table, y):
    """Linear interpolation in a [(y, x), ...] table sorted by y."""
    if y <= table[0][0]:
        return table[0][1]
    for (y0, x0), (y1, x1) in zip(table, table[1:]):
        if y0 <= y <= y1:
            t = (y - y0) / (y1 - y0) if y1 != y0 else 0
            return x0 + (x1 - x0) * t
    return table[-1][1]
