"""Socks: frilly ankle socks, striped knee-highs, black thigh-highs, heart crew socks."""
from kit import Drawing, Pt, C, shade, alpha
from figure import W, H, CX, leg_out, leg_in, leg_shape, mirror_shape, foot, mirror_x


def sock_outline(y_top, extra=1.6):
    outer, inner = leg_shape(y_top, 540, extra, step=10)
    f = foot(extra)
    # The foot's outline from its outer side round the toes to its inner side.
    toes = [f[6], f[5], f[4], f[3], f[2]]
    return outer[:-1] + [Pt(leg_out(540) - extra - 1, 540)] + toes + [Pt(leg_in(540) + extra + 1, 540)] + inner[1:]


def both(d, pts, fill, line, width=1.3):
    d.blob(pts, fill, line, width)
    d.blob(mirror_shape(pts), fill, line, width)


def band(y0, y1, extra=1.6):
    """A band round the left leg between two heights."""
    pts = []
    for y in (y0, (y0 + y1) / 2, y1):
        pts.append(Pt(leg_out(y) - extra, y))
    for y in (y1, (y0 + y1) / 2, y0):
        pts.append(Pt(leg_in(y) + extra, y))
    return [C(*pts[0])] + pts[1:2] + [C(*pts[2]), C(*pts[3])] + pts[4:5] + [C(*pts[5])]


def frilly_ankle():
    white = '#ffffff'
    line = '#c9b3c2'
    d = Drawing(W, H)
    both(d, sock_outline(518), white, line)
    for side in (0, 1):
        for k in range(6):
            x = leg_out(518) - 2 + k * ((leg_in(518) - leg_out(518) + 4) / 5)
            if side:
                x = mirror_x(x)
            d.ellipse(x, 517, 4.2, 3.4, '#ffe3ee', alpha(line, 0.8), 0.9)
    return 'Frilly ankle socks', d, None


def striped_knee():
    pink, white = '#ff9fc2', '#ffffff'
    line = shade(pink, 0.65)
    d = Drawing(W, H)
    both(d, sock_outline(446), white, line)
    for y in range(452, 528, 14):
        b = band(y, y + 7)
        d.poly(b, pink)
        d.poly(mirror_shape(b), pink)
    for b in (band(446, 452, 2.2),):
        d.poly(b, shade(pink, 0.9), line, 1.0)
        d.poly(mirror_shape(b), shade(pink, 0.9), line, 1.0)
    return 'Candy stripe knee-highs', d, None


def thigh_high():
    black = '#3b3650'
    line = '#262236'
    d = Drawing(W, H)
    both(d, sock_outline(418, 1.8), black, line)
    for side in (0, 1):
        b = band(418, 426, 2.4)
        if side:
            b = mirror_shape(b)
        d.poly(b, shade(black, 1.25), line, 1.0)
        x = leg_out(470) + 6
        sheen = [(x, 440), (x - 1, 470), (x + 1, 505)]
        if side:
            sheen = [(mirror_x(px), py) for px, py in sheen]
        d.line(sheen, alpha('#ffffff', 0.25), 2.4)
    for x in (130, 170):
        d.blob([C(x - 6, 423), Pt(x, 419), C(x + 6, 423), Pt(x, 427)], '#ff8fb3', shade('#ff8fb3', 0.7), 0.9)
    return 'Midnight thigh-highs', d, None


def heart_crew():
    lav, heart = '#c9b6ee', '#ff8fb3'
    line = shade(lav, 0.6)
    d = Drawing(W, H)
    both(d, sock_outline(494), lav, line)
    for side in (0, 1):
        b = band(494, 503, 2.2)
        if side:
            b = mirror_shape(b)
        d.poly(b, shade(lav, 1.3), line, 1.0)
        x, y = (leg_out(515) + leg_in(515)) / 2, 516
        if side:
            x = mirror_x(x)
        d.blob([C(x, y - 2), Pt(x + 3, y - 5), Pt(x + 6, y - 2), C(x, y + 5), Pt(x - 6, y - 2), Pt(x - 3, y - 5)], heart)
    return 'Heart crew socks', d, None


def variants():
    return [frilly_ankle(), striped_knee(), thigh_high(), heart_crew()]
