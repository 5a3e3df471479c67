"""Bottoms: pleated skirt, denim shorts, tutu, plaid skirt."""
from kit import Drawing, Pt, C, symmetric, shade, alpha, mix
from figure import W, H, CX, mirror_x


def lerp(a, b, t):
    return a + (b - a) * t


def pleated():
    navy = '#3c4a80'
    line = shade(navy, 0.6)
    d = Drawing(W, H)
    hem = []
    xs = [lerp(90, 150, k / 6) for k in range(7)]
    for k, x in enumerate(xs):
        y = 402 + (k / 6) * 4
        hem.append(C(x, y) if k % 2 == 0 else Pt(x, y - 5))
    d.blob(symmetric([Pt(150, 298), C(112, 298), Pt(104, 330)] + hem, CX), navy, line, 1.5)
    for k in range(1, 12):
        t = k / 12
        d.line([(lerp(114, 186, t), 310), (lerp(92, 208, t), 404 + 4 * (1 - abs(t - 0.5) * 2))], alpha(line, 0.55),
               1.0, smooth=False)
    d.poly([(112, 298), (188, 298), (187, 310), (113, 310)], shade(navy, 0.85), line, 1.2)
    d.line([(95, 396), (150, 402), (205, 396)], alpha('#ffffff', 0.7), 1.4)
    return 'Pleated skirt', d, None


def shorts():
    denim = '#86acdb'
    line = shade(denim, 0.58)
    cuff = shade(denim, 1.25)
    d = Drawing(W, H)
    d.blob(symmetric([Pt(150, 298), C(112, 298), Pt(104, 328), Pt(100, 358), C(99, 390), C(149, 393),
                      Pt(150, 378)], CX), denim, line, 1.5)
    for side in (0, 1):
        band = [C(99, 380), C(149, 383), C(149, 394), C(99, 391)]
        if side:
            band = [Pt(mirror_x(p[0]), p[1], p.sharp) for p in band][::-1]
        d.poly(band, cuff, line, 1.2)
        pocket = [(114, 312), (122, 326), (132, 310)]
        if side:
            pocket = [(mirror_x(x), y) for x, y in pocket]
        d.line(pocket, alpha(line, 0.8), 1.1)
    d.poly([(112, 298), (188, 298), (187, 308), (113, 308)], shade(denim, 0.9), line, 1.2)
    d.line([(150, 308), (150, 350)], alpha(line, 0.8), 1.1, smooth=False)
    d.ellipse(150, 303, 3, 3, '#f2c14e', shade('#f2c14e', 0.6), 1.0)
    for x in (124, 176):
        d.line([(x, 298), (x, 308)], alpha(line, 0.8), 1.0, smooth=False)
    return 'Denim shorts', d, None


def tutu():
    pink, light, band = '#ffb8d4', '#ffd9e8', '#f58bb5'
    line = shade(pink, 0.68)
    d = Drawing(W, H)
    for layer, (color, hem_y, width) in enumerate(((pink, 396, 74), (light, 384, 66))):
        pts = [Pt(150, 300), C(113, 300)]
        n = 9
        for k in range(n + 1):
            x = 150 - width + (width * k / n)
            y = hem_y + (k / n) * 4
            pts.append(C(x, y - 9) if k % 2 else Pt(x, y))
        d.blob(symmetric(pts + [Pt(150, hem_y + 4)], CX), alpha(color, 0.95), line, 1.3)
    for x in (110, 130, 150, 170, 190):
        d.ellipse(x, 350 + abs(x - 150) * 0.2, 2, 2, alpha('#ffffff', 0.85))
    d.poly([(112, 298), (188, 298), (187, 310), (113, 310)], band, line, 1.2)
    d.blob([C(144, 300), C(150, 304), C(156, 300), C(156, 310), C(150, 306), C(144, 310)], '#ffffff', line, 1.0)
    return 'Tutu skirt', d, None


def plaid():
    red, dark, stripe = '#e9737a', '#c2505e', '#ffe2a8'
    line = shade(red, 0.6)
    d = Drawing(W, H)
    half = [Pt(150, 298), C(112, 298), C(92, 400), Pt(120, 404), Pt(150, 406)]
    d.blob(symmetric(half, CX), red, line, 1.5)

    def edge(y, left):
        t = (y - 298) / (400 - 298)
        return lerp(112, 92, t) + 2 if left else lerp(188, 208, t) - 2

    for y in (322, 352, 382):
        d.poly([(edge(y, True), y), (edge(y, False), y), (edge(y + 8, False), y + 8), (edge(y + 8, True), y + 8)],
               alpha(dark, 0.55))
        d.line([(edge(y + 4, True) + 1, y + 4), (edge(y + 4, False) - 1, y + 4)], alpha(stripe, 0.8), 1.0,
               smooth=False)
    for t in (0.2, 0.45, 0.7, 0.92):
        for s in (t, 1 - t):
            d.line([(lerp(113, 187, s), 306), (lerp(94, 206, s), 401)], alpha(dark, 0.5), 4.2, smooth=False)
    d.poly([(112, 298), (188, 298), (187, 309), (113, 309)], dark, line, 1.2)
    d.ellipse(134, 304, 2.5, 2.5, '#ffe2a8')
    d.ellipse(166, 304, 2.5, 2.5, '#ffe2a8')
    return 'Cherry plaid skirt', d, None


def variants():
    return [pleated(), shorts(), tutu(), plaid()]
