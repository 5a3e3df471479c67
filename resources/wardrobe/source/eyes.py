"""Eyes: four looks, each pair with its lashes and brows (drawn over the fringe)."""
import math

from kit import Drawing, Pt, C, shade, alpha

from figure import W, H

LEFT, RIGHT = (109, 151), (191, 151)
S = 1.1  # the eyes' size against the face


class Eye(Drawing):
    """A drawing whose ellipse radii scale with the eyes."""
    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=None, width=None):
        return super().ellipse(cx, cy, rx * S, ry * S, fill, stroke, width)


def _at(c, flip):
    cx, cy = c

    def p(dx, dy, sharp=False):
        return Pt(cx - dx * S if flip else cx + dx * S, cy + dy * S, sharp)
    return p


def brows(d, color):
    for c, flip in ((LEFT, False), (RIGHT, True)):
        p = _at(c, flip)
        d.line([p(-16, -34), p(-3, -39), p(12, -38)], alpha(color, 0.75), 2.0)


def open_eye(d, c, flip, iris, light, pupil, lash, star=False, sleepy=False):
    p = _at(c, flip)
    d.blob([p(-19, -6), p(-8, -18), p(8, -19), p(19, -9), p(17, 8), p(8, 20), p(-6, 21), p(-16, 10)],
           '#ffffff', alpha(lash, 0.35), 1.0)
    cx = p(0, 3)
    d.ellipse(cx[0], cx[1], 13, 17, iris)
    top = p(0, -4)
    d.ellipse(top[0], top[1], 12, 10, alpha(shade(iris, 0.72), 0.75))
    low = p(0, 12)
    d.ellipse(low[0], low[1], 9, 6, alpha(light, 0.85))
    pc = p(0, 4)
    d.ellipse(pc[0], pc[1], 6, 8, pupil)
    if sleepy:
        # The lid, in the skin's colour, over the top of the eye.
        d.blob([p(-23, -2, True), p(-18, -26), p(2, -30), p(22, -22), p(23, -6, True), p(10, -7), p(-6, -6)],
               '#ffe6d8')
        d.blob([C(*p(-25, -2)), p(-14, -7), p(2, -9), p(16, -9), C(*p(22, -5)), p(14, -5), p(0, -5), p(-14, -3),
                C(*p(-19, 2))], lash)
        d.line([p(-22, -4), p(-28, -10)], lash, 1.6, smooth=False)
        d.line([p(-18, -6), p(-23, -13)], lash, 1.4, smooth=False)
    else:
        d.blob([C(*p(-26, -9)), p(-14, -19), p(2, -23), p(16, -18), C(*p(21, -9)), p(15, -14), p(2, -18),
                p(-12, -15), C(*p(-19, -3))], lash)
        d.line([p(-22, -12), p(-28, -17)], lash, 1.4, smooth=False)
    hl = p(-5, -6 if not sleepy else 0)
    if star:
        pts = []
        for k in range(8):
            r = (6.5 if k % 2 == 0 else 2.2) * S
            a = -math.pi / 2 + k * math.pi / 4
            pts.append((hl[0] + r * math.cos(a), hl[1] + r * math.sin(a)))
        d.poly(pts, '#ffffff')
    else:
        d.ellipse(hl[0], hl[1], 4.5, 5.5, '#ffffff')
    s2 = p(6, 10)
    d.ellipse(s2[0], s2[1], 2.2, 2.2, alpha('#ffffff', 0.9))
    d.line([p(-11, 20), p(-2, 22), p(7, 21)], alpha(lash, 0.55), 1.1)


def pair(name, iris, light, pupil, lash='#3d2633', brow='#8a5a46', **kw):
    d = Eye(W, H)
    brows(d, brow)
    open_eye(d, LEFT, False, iris, light, pupil, lash, **kw)
    open_eye(d, RIGHT, True, iris, light, pupil, lash, **kw)
    return name, d, None


def happy():
    d = Eye(W, H)
    brows(d, '#8a5a46')
    for c, flip in ((LEFT, False), (RIGHT, True)):
        p = _at(c, flip)
        d.blob([C(*p(-18, 6)), p(-10, -8), p(2, -12), p(13, -6), C(*p(18, 4)), p(11, -1), p(1, -5), p(-9, -1)],
               '#3d2633')
        d.line([p(-16, 2), p(-23, -2)], '#3d2633', 1.5, smooth=False)
        sp = p(-25, -14)
        d.poly([(sp[0], sp[1] - 6), (sp[0] + 1.6, sp[1] - 1.6), (sp[0] + 6, sp[1]), (sp[0] + 1.6, sp[1] + 1.6),
                (sp[0], sp[1] + 6), (sp[0] - 1.6, sp[1] + 1.6), (sp[0] - 6, sp[1]), (sp[0] - 1.6, sp[1] - 1.6)],
               '#ffc94d')
    return 'Happy smile', d, None


def variants():
    return [pair('Honey brown', '#b0713f', '#e8b777', '#4a2a1a'),
            pair('Sky sparkle', '#4fa3e0', '#a7dcfa', '#1e4f80', star=True),
            happy(),
            pair('Dreamy violet', '#8e63c9', '#cfb0f5', '#3a2266', sleepy=True)]
