"""The girl's figure: geometry the clothes follow, and the body drawing (skin and face base)."""
import math

from kit import Drawing, Pt, C, symmetric, interp, shade, alpha

W, H = 300, 570
CX = 150

SKIN = '#ffe6d8'
SKIN_SHADE = '#f8cdbb'
SKIN_LINE = '#d79a8c'
INK = '#5b3b4b'

# Face outline, left half, from the top of the head down to the chin.
FACE_HALF = [Pt(150, 42), Pt(112, 47), Pt(85, 66), Pt(71, 100), Pt(68, 138), Pt(73, 168), Pt(89, 192),
             Pt(117, 208), Pt(150, 215)]

# The left leg's outer and inner edges: (y, x).
LEG_OUT = [(340, 103), (370, 105), (400, 108), (430, 112), (455, 116), (470, 116), (490, 115), (510, 118),
           (528, 122), (542, 123)]
LEG_IN = [(372, 149), (400, 147), (430, 144), (455, 141), (470, 141), (490, 140), (510, 137), (528, 135),
          (542, 135)]

# The left foot, seen from the front, toes turned a little out.
FOOT = [Pt(122, 534), Pt(136, 534), Pt(141, 546), Pt(138, 558), Pt(127, 562), Pt(115, 559), Pt(111, 549),
        Pt(115, 539)]

# The left arm's centre line (shoulder, elbow, wrist) and its width there.
ARM = [((104, 244), 21.0), ((90, 300), 15.5), ((84, 348), 12.5)]

# The torso, left half, from the neck down the axis to the crotch.
TORSO_HALF = [Pt(150, 224), Pt(138, 226), Pt(120, 232), Pt(104, 240), Pt(101, 250), Pt(106, 268),
              Pt(112, 290), Pt(115, 305), Pt(110, 326), Pt(104, 348), Pt(113, 366), Pt(150, 377)]


def mirror_x(x):
    return 2 * CX - x


def leg_out(y):
    return interp(LEG_OUT, y)


def leg_in(y):
    return interp(LEG_IN, y)


def arm_at(t):
    """Centre point, unit normal (pointing outwards, away from the body) and width at t in 0..1."""
    (p0, w0), (p1, w1), (p2, w2) = ARM
    if t <= 0.5:
        u = t / 0.5
        a, b, wa, wb = p0, p1, w0, w1
    else:
        u = (t - 0.5) / 0.5
        a, b, wa, wb = p1, p2, w1, w2
    x = a[0] + (b[0] - a[0]) * u
    y = a[1] + (b[1] - a[1]) * u
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy)
    nx, ny = dy / n, -dx / n  # outward: to the left of the downward direction on the left arm
    if nx > 0:
        nx, ny = -nx, -ny
    return (x, y), (nx, ny), wa + (wb - wa) * u


def arm_edges(t, extra=0.0):
    (x, y), (nx, ny), w = arm_at(t)
    h = w / 2 + extra
    return (x + nx * h, y + ny * h), (x - nx * h, y - ny * h)


def sleeve(t_end, extra, fill, line, puff=0.0, cuff=None, width=1.6):
    """A sleeve over the left arm from the shoulder to t_end, and its mirror; optional cuff band."""
    d = Drawing(W, H)
    for side in (0, 1):
        outer, inner = [], []
        steps = 6
        for i in range(steps + 1):
            t = t_end * i / steps
            bulge = puff * math.sin(math.pi * min(1.0, t / max(t_end, 1e-3)))
            o, n = arm_edges(t, extra + bulge)
            outer.append(o)
            inner.append(n)
        top = [Pt(112, 233), Pt(101, 237)]
        pts = top + [Pt(*p) for p in outer[1:-1]] + [C(*outer[-1]), C(*inner[-1])] + \
              [Pt(*p) for p in inner[::-1][1:-1]] + [Pt(112, 262)]
        if side:
            pts = [Pt(mirror_x(p[0]), p[1], p.sharp) for p in pts][::-1]
        d.blob(pts, fill, line, width)
        if cuff:
            o1, n1 = arm_edges(t_end, extra + 0.6)
            o0, n0 = arm_edges(t_end - 0.07, extra + 0.6)
            band = [C(*o0), C(*o1), C(*n1), C(*n0)]
            if side:
                band = [C(mirror_x(p[0]), p[1]) for p in band][::-1]
            d.poly(band, cuff, line, width)
    return d


def leg_shape(y_top, y_bottom, extra, step=12):
    """The left leg's outline between two heights, widened by extra (for socks, boots)."""
    ys = list(range(int(y_top), int(y_bottom), step)) + [y_bottom]
    outer = [Pt(leg_out(y) - extra, y) for y in ys]
    inner = [Pt(leg_in(y) + extra, y) for y in ys][::-1]
    outer[0] = C(*outer[0])
    inner[-1] = C(*inner[-1])
    return outer, inner


def mirror_shape(pts):
    return [Pt(mirror_x(p[0]), p[1], getattr(p, 'sharp', False)) for p in pts][::-1]


def foot(extra=0.0, dy=0.0):
    cx, cy = 126, 548
    return [Pt(cx + (p[0] - cx) * (1 + extra / 14), cy + (p[1] - cy) * (1 + extra / 14) + dy, p.sharp) for p in FOOT]


def body():
    """The figure (shadow, legs, arms, torso, neck) and the head (ears, face, features)."""
    fig = Drawing(W, H)
    fig.ellipse(150, 561, 82, 10, alpha('#7a5a6a', 0.16))
    for side in (0, 1):
        outer, inner = leg_shape(336, 542, 0, step=14)
        pts = outer + inner
        if side:
            pts = mirror_shape(pts)
        fig.blob(pts, SKIN, SKIN_LINE, 1.4)
        f = foot()
        if side:
            f = mirror_shape(f)
        fig.blob(f, SKIN, SKIN_LINE, 1.4)
    # Knees: a soft touch of colour.
    for x in (128, 172):
        fig.ellipse(x, 458, 8, 4, alpha('#f6b7a8', 0.35))
    for side in (0, 1):
        outer, inner = [], []
        for i in range(7):
            o, n = arm_edges(i / 6)
            outer.append(Pt(*o))
            inner.append(Pt(*n))
        pts = [Pt(112, 236)] + outer + inner[::-1][:-1] + [Pt(110, 262)]
        if side:
            pts = mirror_shape(pts)
        fig.blob(pts, SKIN, SKIN_LINE, 1.4)
        (wx, wy), _, _ = arm_at(1.0)
        hand = [Pt(wx - 8, wy - 2), Pt(wx + 7, wy - 2), Pt(wx + 9, wy + 10), Pt(wx + 4, wy + 19), Pt(wx - 5, wy + 19),
                Pt(wx - 10, wy + 9)]
        if side:
            hand = mirror_shape(hand)
        fig.blob(hand, SKIN, SKIN_LINE, 1.4)
    fig.blob(symmetric(TORSO_HALF, CX), SKIN, SKIN_LINE, 1.4)
    # The neck without a rim, so that it runs into the chest; only its sides are drawn.
    fig.blob([Pt(139, 196), Pt(161, 196), Pt(162, 226), C(166, 236), C(134, 236), Pt(138, 226)], SKIN)
    fig.line([(139, 198), (138.5, 214), (137, 228)], SKIN_LINE, 1.3)
    fig.line([(161, 198), (161.5, 214), (163, 228)], SKIN_LINE, 1.3)
    fig.ellipse(150, 217, 13, 6, SKIN_SHADE)
    # Collarbones.
    fig.line([(126, 238), (136, 241), (143, 240)], alpha(SKIN_LINE, 0.7), 1.0)
    fig.line([(174, 238), (164, 241), (157, 240)], alpha(SKIN_LINE, 0.7), 1.0)

    head = Drawing(W, H)
    for x in (69, 231):
        head.ellipse(x, 150, 9, 14, SKIN, SKIN_LINE, 1.3)
        head.ellipse(x, 151, 4, 7, SKIN_SHADE)
    head.blob(symmetric(FACE_HALF, CX), SKIN, SKIN_LINE, 1.5)
    for x in (97, 203):
        head.ellipse(x, 178, 15, 8, alpha('#ff9db1', 0.42))
        for k in (-6, 0, 6):
            head.line([(x + k - 2, 181), (x + k + 2, 175)], alpha('#ff7f9a', 0.55), 1.0, smooth=False)
    head.line([(149, 169), (151, 172)], SKIN_LINE, 1.3, smooth=False)
    head.blob([C(142, 185), Pt(150, 187), C(158, 185), Pt(155, 192), Pt(150, 195), Pt(145, 192)], '#e8677f', '#a8485c', 1.2)
    head.ellipse(150, 192, 3.5, 1.8, '#ff9eae')
    return fig, head
