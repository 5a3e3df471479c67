"""Underwear sets, worn alone when chosen: camisole set, polka-dot swimsuit, sporty set, frilly set."""
import math

from kit import Drawing, Pt, C, symmetric, shade, alpha
from figure import W, H, CX, mirror_x
from hair import bow


def top_half(neck_y, hem_y):
    return [Pt(150, neck_y), Pt(134, neck_y - 3), C(117, 248), Pt(106, 268), Pt(111, 292), Pt(113, 306),
            Pt(110, hem_y - 2), Pt(128, hem_y + 1), Pt(150, hem_y + 2)]


def briefs_half(top_y, leg_y):
    return [Pt(150, top_y), C(113, top_y), Pt(106, top_y + 22), Pt(102, leg_y - 8), C(104, leg_y),
            Pt(126, leg_y + 4), C(147, leg_y + 8), Pt(150, leg_y + 8)]


def straps(d, color, line):
    for side in (0, 1):
        s = [(118, 250), (122, 240), (126, 232)]
        if side:
            s = [(mirror_x(x), y) for x, y in s]
        d.line(s, line, 3.2)
        d.line(s, color, 1.8)


def lace(d, pts, color, line, r=3.2):
    for x, y in pts:
        d.ellipse(x, y, r, r * 0.8, color, alpha(line, 0.5), 0.8)


def camisole_set():
    white = '#fffafc'
    line = '#c9a7b8'
    d = Drawing(W, H)
    d.blob(symmetric(briefs_half(314, 366), CX), white, line, 1.4)
    straps(d, white, line)
    d.blob(symmetric(top_half(256, 322), CX), white, line, 1.4)
    lace(d, [(112 + k * 6.4, 324 + math.sin(k) * 0.5) for k in range(13)], '#ffe3ee', line)
    d.ellipse(150, 262, 4, 3, '#ffb3cb', shade('#ffb3cb', 0.7), 0.9)
    return 'Cotton camisole set', d, None


def swimsuit():
    blue, dot = '#7ec8e3', '#ffffff'
    line = shade(blue, 0.6)
    d = Drawing(W, H)
    straps(d, blue, line)
    half = [Pt(150, 256), Pt(134, 253), C(117, 248), Pt(106, 268), Pt(111, 292), Pt(113, 306), Pt(108, 328),
            Pt(103, 350), C(105, 360), Pt(128, 366), C(147, 376), Pt(150, 376)]
    d.blob(symmetric(half, CX), blue, line, 1.4)
    # A little skirt ruffle over the hips.
    pts = [Pt(150, 330), C(110, 330)]
    for k in range(7):
        x = 102 + k * 8
        pts.append(Pt(x + 4, 362 + 2 * (k % 2)) if k % 2 == 0 else C(x + 4, 356))
    d.blob(symmetric(pts + [Pt(150, 364)], CX), shade(blue, 1.15), line, 1.2)
    for x, y in ((128, 270), (150, 288), (172, 270), (124, 300), (176, 300), (140, 312), (160, 312),
                 (132, 286), (168, 286), (150, 268), (118, 346), (182, 346), (140, 350), (160, 350)):
        d.ellipse(x, y, 2.6, 2.6, dot)
    return 'Polka-dot swimsuit', d, None


def sporty():
    mint, trim = '#9fdec2', '#ffffff'
    line = shade(mint, 0.58)
    d = Drawing(W, H)
    d.blob(symmetric(briefs_half(306, 370), CX), mint, line, 1.4)
    for side in (0, 1):
        stripe = [(104, 330), (103, 352), (105, 366)]
        if side:
            stripe = [(mirror_x(x), y) for x, y in stripe]
        d.line(stripe, trim, 2.2)
    d.poly([(113, 306), (187, 306), (187, 313), (113, 313)], shade(mint, 0.85), line, 1.0)
    half = [Pt(150, 250), Pt(140, 248), C(128, 236), C(122, 236), Pt(113, 258), Pt(110, 280), Pt(112, 298),
            Pt(128, 301), Pt(150, 302)]
    d.blob(symmetric(half, CX), mint, line, 1.4)
    d.line([(128, 236), (140, 248), (150, 250), (160, 248), (172, 236)], trim, 1.8)
    d.line([(112, 294), (150, 298), (188, 294)], trim, 2.0)
    return 'Sporty set', d, None


def frilly_set():
    lilac, frill = '#e4d3f7', '#ffffff'
    line = shade(lilac, 0.6)
    d = Drawing(W, H)
    d.blob(symmetric(briefs_half(312, 362), CX), lilac, line, 1.4)
    lace(d, [(106 + k * 6, 366 + k * 0.7) for k in range(7)] + [(mirror_x(106 + k * 6), 366 + k * 0.7) for k in range(7)],
         frill, line, 3.4)
    straps(d, lilac, line)
    d.blob(symmetric(top_half(254, 316), CX), lilac, line, 1.4)
    lace(d, [(112 + k * 6.4, 318) for k in range(13)], frill, line, 3.4)
    bow(d, 150, 258, '#ff9fc2', 0.55)
    return 'Lilac frills', d, None


def variants():
    return [camisole_set(), swimsuit(), sporty(), frilly_set()]
