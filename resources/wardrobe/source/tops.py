"""Tops: sailor blouse, strawberry sweater, star tee, lilac frill blouse."""
import math

from kit import Drawing, Pt, C, symmetric, shade, alpha, mix
from figure import W, H, CX, sleeve, mirror_x
from hair import bow


def body_half(neck, hem_y, flare=0.0, hem_mid=None):
    """The left half of a top from the neckline on the axis down to the hem on the axis."""
    hem_mid = hem_mid if hem_mid is not None else hem_y + 6
    return neck + [Pt(118, 231), Pt(101, 239), Pt(97, 251), Pt(103, 272), Pt(108, 294), Pt(111, 310),
                   Pt(108 - flare, hem_y - 4), C(106 - flare, hem_y), Pt(128, hem_y + 4), Pt(150, hem_mid)]


def side_shade(d, fill, hem_y, top_y=262):
    """Cel shading down the right side of a top: light from the upper left."""
    d.blob([C(196, top_y), Pt(198, top_y + 20), Pt(193, hem_y - 30), C(193, hem_y - 2), Pt(184, hem_y - 4),
            Pt(186, hem_y - 30), Pt(189, top_y + 22)], alpha(shade(fill, 0.8), 0.45))


def sailor():
    white, navy, red = '#ffffff', '#34406e', '#ec5a64'
    line = '#8f8aa8'
    d = Drawing(W, H)
    d.extend(sleeve(0.32, 4, white, line, puff=5, cuff=navy))
    d.blob(symmetric(body_half([Pt(150, 266), Pt(141, 246), C(136, 228)], 330, 3), CX), white, line, 1.5)
    side_shade(d, '#e4e0f0', 328)
    d.line([(108, 322), (128, 328), (150, 331), (172, 328), (192, 322)], navy, 2.6)
    for side in (0, 1):
        lap = [C(136, 228), C(150, 264), C(150, 282), Pt(132, 262), C(110, 236)]
        if side:
            lap = [Pt(mirror_x(p[0]), p[1], p.sharp) for p in lap][::-1]
        d.blob(lap, navy, shade(navy, 0.7), 1.3)
        stripe = [(118, 238), (134, 257), (146, 274)]
        if side:
            stripe = [(mirror_x(x), y) for x, y in stripe]
        d.line(stripe, '#ffffff', 1.4)
    for side in (0, 1):
        tail = [Pt(146, 276), C(134, 304), Pt(141, 306), C(150, 296)]
        if side:
            tail = [Pt(mirror_x(p[0]), p[1], p.sharp) for p in tail][::-1]
        d.blob(tail, red, shade(red, 0.7), 1.3)
    d.blob([Pt(141, 265), Pt(150, 262), Pt(159, 265), Pt(161, 273), Pt(150, 280), Pt(139, 273)], red,
           shade(red, 0.7), 1.3)
    d.ellipse(147, 268, 3, 2, alpha('#ffffff', 0.6))
    return 'Sailor blouse', d, None


def sweater():
    pink, rib, heart = '#f7a8c4', '#f38db3', '#ffffff'
    line = shade(pink, 0.62)
    d = Drawing(W, H)
    d.extend(sleeve(0.93, 3.5, pink, line, puff=2.5, cuff=rib))
    d.blob(symmetric(body_half([Pt(150, 240), Pt(140, 237), C(133, 228)], 342, 1, 348), CX), pink, line, 1.5)
    side_shade(d, pink, 332)
    d.blob(symmetric([Pt(150, 332), Pt(128, 330), C(108, 326), C(106, 340), Pt(128, 345), Pt(150, 348)], CX),
           rib, line, 1.3)
    for x in range(112, 190, 7):
        d.line([(x, 330 + abs(x - 150) * -0.08), (x, 344 + abs(x - 150) * -0.02)], alpha(line, 0.5), 0.9,
               smooth=False)
    d.blob([C(133, 227), Pt(141, 236), Pt(150, 240), Pt(159, 236), C(167, 227), C(171, 229), Pt(162, 241),
            Pt(150, 246), Pt(138, 241), C(129, 229)], rib, line, 1.2)
    # The heart on the chest.
    hx, hy = 150, 282
    d.blob([C(hx, hy - 6), Pt(hx + 7, hy - 13), Pt(hx + 15, hy - 8), Pt(hx + 13, hy + 2), C(hx, hy + 14),
            Pt(hx - 13, hy + 2), Pt(hx - 15, hy - 8), Pt(hx - 7, hy - 13)], heart, alpha(line, 0.6), 1.2)
    d.ellipse(hx - 7, hy - 6, 3, 2, alpha('#ffd1e1', 0.9))
    return 'Strawberry sweater', d, None


def star_tee():
    yellow, star = '#ffe07a', '#ffffff'
    line = shade(yellow, 0.6)
    d = Drawing(W, H)
    d.extend(sleeve(0.3, 3.5, yellow, line, puff=1, cuff=shade(yellow, 0.92)))
    d.blob(symmetric(body_half([Pt(150, 238), Pt(140, 235), C(134, 228)], 328, 1), CX), yellow, line, 1.5)
    side_shade(d, yellow, 330)
    d.line([(134, 229), (142, 236), (150, 239), (158, 236), (166, 229)], shade(yellow, 0.8), 2.4)
    pts = []
    for k in range(10):
        r = 17 if k % 2 == 0 else 7.5
        a = -math.pi / 2 + k * math.pi / 5
        pts.append((150 + r * math.cos(a), 283 + r * math.sin(a)))
    d.poly(pts, star, alpha(line, 0.7), 1.3)
    for x, y, r in ((126, 262, 2.2), (176, 300, 2.6), (170, 258, 1.8), (128, 306, 1.6)):
        d.ellipse(x, y, r, r, '#ff9fbf')
    return 'Star tee', d, None


def frill_blouse():
    lilac, frill, ribbon = '#d9c6f3', '#ffffff', '#ff8fb3'
    line = shade(lilac, 0.6)
    d = Drawing(W, H)
    d.extend(sleeve(0.36, 4, lilac, line, puff=7, cuff=frill))
    half = [Pt(150, 238), Pt(140, 235), C(134, 228), Pt(118, 231), Pt(101, 239), Pt(97, 251), Pt(103, 272),
            Pt(108, 294), Pt(112, 308)]
    # A peplum: scallops along the hem.
    hem = []
    for k, x in enumerate([104, 112, 121, 130, 140, 150]):
        hem.append(C(x, 320 + (k % 2) * 0 + abs(150 - x) * -0.05) if k % 2 == 0 else Pt(x - 4, 332 - abs(150 - x) * 0.04))
    d.blob(symmetric(half + [C(102, 318)] + [Pt(106, 330), C(113, 325), Pt(118, 336), C(126, 329), Pt(132, 338),
                                             C(141, 331), Pt(150, 340)], CX), lilac, line, 1.5)
    side_shade(d, lilac, 326)
    d.line([(112, 308), (130, 312), (150, 313), (170, 312), (188, 308)], alpha(line, 0.6), 1.2)
    for k in range(9):
        a = math.pi * (0.1 + 0.8 * k / 8)
        x = 150 - 22 * math.cos(a)
        y = 230 + 13 * math.sin(a)
        d.ellipse(x, y, 6, 5, frill, alpha(line, 0.6), 1.0)
    for y in (262, 280, 298):
        d.ellipse(150, y, 2.6, 2.6, '#ffffff', alpha(line, 0.7), 1.0)
    bow(d, 150, 244, ribbon, 0.75)
    return 'Lilac frill blouse', d, None


def variants():
    return [sailor(), sweater(), star_tee(), frill_blouse()]
