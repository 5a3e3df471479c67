"""Shoes: Mary Janes, sneakers, ankle boots, ribbon flats."""
from kit import Drawing, Pt, C, shade, alpha
from figure import W, H, leg_out, leg_in, leg_shape, mirror_shape, foot, mirror_x


def shoe(extra, top_y, dip=0.0):
    """A shoe over the left foot: its heel sides rise to top_y, its opening dips by dip over the instep."""
    f = foot(extra, 1.0)
    mid = (leg_out(top_y) + leg_in(top_y)) / 2
    pts = [C(leg_out(top_y) - extra + 1, top_y)]
    if dip:
        pts.append(Pt(mid, top_y + dip))
    return pts + [C(leg_in(top_y) + extra - 1, top_y), f[2], f[3], f[4], f[5], f[6]]


def both(d, pts, fill, line, width=1.4):
    d.blob(pts, fill, line, width)
    d.blob(mirror_shape(pts), fill, line, width)


def mirrored(pts, side):
    return [(mirror_x(x), y) for x, y in pts] if side else pts


def mary_janes():
    red = '#e9525c'
    line = shade(red, 0.55)
    d = Drawing(W, H)
    both(d, shoe(3.5, 540, 9), red, line)
    for side in (0, 1):
        d.line(mirrored([(117, 542), (128, 541), (139, 542)], side), shade(red, 0.72), 3.0)
        bx = 137 if not side else mirror_x(137)
        d.ellipse(bx, 542, 2.4, 2.4, '#ffe08a', shade('#ffe08a', 0.6), 0.8)
        d.line(mirrored([(112, 561), (126, 566), (140, 563)], side), shade(red, 0.6), 2.4)
        hx = 118 if not side else mirror_x(118)
        d.ellipse(hx, 552, 4, 2.4, alpha('#ffffff', 0.55))
    return 'Cherry Mary Janes', d, None


def sneakers():
    white, pink = '#ffffff', '#ff9fc2'
    line = '#b89aaa'
    d = Drawing(W, H)
    both(d, shoe(4.5, 532, 3), white, line)
    for side in (0, 1):
        tongue = [C(121, 528), C(133, 528), Pt(134, 540), Pt(127, 545), Pt(120, 540)]
        if side:
            tongue = mirror_shape(tongue)
        d.blob(tongue, '#fff0f6', line, 1.1)
        toe = [C(110, 552), Pt(126, 549), C(143, 552), Pt(140, 562), Pt(126, 566), Pt(112, 562)]
        if side:
            toe = mirror_shape(toe)
        d.blob(toe, pink, shade(pink, 0.7), 1.1)
        for y in (534, 539, 544):
            d.line(mirrored([(119, y), (135, y + 2)], side), shade(pink, 0.75), 1.5, smooth=False)
            d.line(mirrored([(119, y + 2), (135, y)], side), shade(pink, 0.75), 1.5, smooth=False)
        stripe = [(111, 552), (115, 546), (121, 551)]
        d.line(mirrored(stripe, side), pink, 2.0)
        d.line(mirrored([(110, 563), (126, 568), (142, 564)], side), '#d9c8d3', 2.6)
    return 'Bubblegum sneakers', d, None


def boots():
    brown, cuff = '#a06e52', '#f3e2cf'
    line = shade(brown, 0.55)
    d = Drawing(W, H)
    outer, inner = leg_shape(498, 536, 3.2, step=12)
    f = foot(4.5, 1.0)
    pts = outer + [f[6], f[5], f[4], f[3], f[2]] + inner
    both(d, pts, brown, line)
    for side in (0, 1):
        top = [C(leg_out(496) - 4.5, 496), C(leg_in(496) + 4.5, 496), C(leg_in(506) + 4.2, 506),
               C(leg_out(506) - 4.2, 506)]
        if side:
            top = mirror_shape(top)
        d.poly(top, cuff, line, 1.2)
        for y in (512, 520, 528):
            d.line(mirrored([(125, y), (134, y + 3)], side), '#f3e2cf', 1.4, smooth=False)
        d.line(mirrored([(110, 563), (126, 567), (142, 564)], side), shade(brown, 0.6), 2.6)
        hx = 117 if not side else mirror_x(117)
        d.ellipse(hx, 550, 3.6, 2.2, alpha('#ffffff', 0.4))
    return 'Cocoa boots', d, None


def ribbon_flats():
    lilac, ribbon = '#c7b2f0', '#ff9fc2'
    line = shade(lilac, 0.6)
    d = Drawing(W, H)
    for side in (0, 1):
        x0, x1 = leg_out(505) - 1, leg_in(505) + 1
        x2, x3 = leg_out(525) - 1, leg_in(525) + 1
        d.line(mirrored([(x0, 505), (x3, 525)], side), ribbon, 2.2, smooth=False)
        d.line(mirrored([(x1, 505), (x2, 525)], side), ribbon, 2.2, smooth=False)
        d.line(mirrored([(x2, 525), (leg_in(540) + 2, 542)], side), ribbon, 2.2, smooth=False)
        d.line(mirrored([(x3, 525), (leg_out(540) - 2, 542)], side), ribbon, 2.2, smooth=False)
    both(d, shoe(3.5, 545, 5), lilac, line)
    for side in (0, 1):
        bx = 126 if not side else mirror_x(126)
        d.blob([C(bx - 6, 545), Pt(bx - 5, 549), C(bx, 547), Pt(bx + 5, 549), C(bx + 6, 545), Pt(bx, 547.5)],
               ribbon, shade(ribbon, 0.7), 0.8)
    return 'Ribbon flats', d, None


def variants():
    return [mary_janes(), sneakers(), boots(), ribbon_flats()]
