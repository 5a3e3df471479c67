"""Backgrounds: full scenes behind the character (540x600, the stage): bedroom, park, beach, night."""
import math
import random

from kit import Drawing, Pt, C, shade, alpha, mix

BOX = [540, 600]
W, H = 540, 600


def bands(d, top, bottom, y0, y1, n):
    """A vertical gradient as n bands."""
    for k in range(n):
        a = y0 + (y1 - y0) * k / n
        b = y0 + (y1 - y0) * (k + 1) / n + 0.6
        d.poly([(0, a), (W, a), (W, min(b, H)), (0, min(b, H))], mix(top, bottom, k / max(1, n - 1)))


def cloud(d, x, y, s, color='#ffffff'):
    for dx, dy, r in ((0, 0, 22), (24, -10, 26), (50, 0, 22), (26, 8, 24)):
        d.ellipse(x + dx * s, y + dy * s, r * s * 1.2, r * s * 0.8, color)


def star(d, x, y, r, color, points=4, inner=0.35):
    pts = []
    for k in range(points * 2):
        rr = r if k % 2 == 0 else r * inner
        a = -math.pi / 2 + k * math.pi / points
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    d.poly(pts, color)


def heart(d, x, y, s, color, line=None):
    d.blob([C(x, y - 5 * s), Pt(x + 6 * s, y - 11 * s), Pt(x + 13 * s, y - 7 * s), Pt(x + 11 * s, y + 2 * s),
            C(x, y + 12 * s), Pt(x - 11 * s, y + 2 * s), Pt(x - 13 * s, y - 7 * s), Pt(x - 6 * s, y - 11 * s)],
           color, line, 1.4 if line else None)


def bedroom():
    d = Drawing(W, H)
    d.poly([(0, 0), (W, 0), (W, 470), (0, 470)], '#fde6ee')
    for x in range(0, W, 40):
        d.poly([(x, 0), (x + 18, 0), (x + 18, 400), (x, 400)], '#fadbe6')
    d.poly([(0, 400), (W, 400), (W, 470), (0, 470)], '#f7cfdd')
    d.poly([(0, 398), (W, 398), (W, 404), (0, 404)], '#ffffff')
    d.poly([(0, 470), (W, 470), (W, H), (0, H)], '#efcfb0')
    for y in (496, 528, 566):
        d.line([(0, y), (W, y)], '#e2b993', 1.6, smooth=False)
    for x, y0, y1 in ((90, 470, 496), (300, 470, 496), (200, 496, 528), (430, 496, 528), (60, 528, 566),
                      (340, 528, 566), (160, 566, 600), (470, 566, 600)):
        d.line([(x, y0), (x, y1)], '#e2b993', 1.4, smooth=False)
    # The window with its sky, clouds and curtains.
    d.rrect(30, 64, 200, 254, 10, '#ffffff', '#e8b7c9', 2)
    d.rrect(42, 76, 188, 242, 6, '#cdeafa')
    cloud(d, 58, 120, 0.6)
    cloud(d, 120, 190, 0.5)
    d.poly([(112, 76), (118, 76), (118, 242), (112, 242)], '#ffffff')
    d.poly([(42, 156), (188, 156), (188, 162), (42, 162)], '#ffffff')
    for side in (0, 1):
        x0 = 20 if side == 0 else 160
        pts = [C(x0, 52), C(x0 + 50, 52), Pt(x0 + 38, 120), Pt(x0 + 30, 160), Pt(x0 + 40, 210), C(x0 + 46, 272),
               Pt(x0 + 24, 268), C(x0 + 6, 274)] if side == 0 else \
              [C(x0, 52), C(x0 + 50, 52), C(x0 + 44, 274), Pt(x0 + 26, 268), C(x0 + 4, 272), Pt(x0 + 10, 210),
               Pt(x0 + 20, 160), Pt(x0 + 12, 120)]
        d.blob(pts, '#f7a8c4', '#e07fa3', 1.5)
        tx = x0 + 30 if side == 0 else x0 + 20
        d.ellipse(tx, 178, 9, 5, '#ffd86b', '#d1a440', 1.2)
    d.rrect(12, 44, 218, 54, 5, '#e8a6bd')
    # A garland of little stars.
    pts = [(230, 40), (300, 68), (370, 80), (440, 68), (530, 40)]
    d.line(pts, '#c99fb6', 1.5)
    for k, (x, y) in enumerate([(262, 56), (300, 69), (338, 77), (376, 80), (414, 75), (452, 65), (492, 52)]):
        star(d, x, y + 9, 9, ['#ffd86b', '#ff9fc2', '#a6d8f5'][k % 3], 5, 0.45)
    # A framed heart and a shelf with a plant.
    d.rrect(376, 130, 440, 194, 8, '#ffffff', '#e8b7c9', 2)
    heart(d, 408, 164, 1.7, '#ff9fc2')
    d.rrect(360, 250, 450, 260, 3, '#e3b48f')
    d.rrect(374, 222, 402, 250, 4, '#a6d8f5', '#7fb2d3', 1.2)
    d.rrect(410, 228, 440, 250, 4, '#ffd86b', '#d1a440', 1.2)
    d.ellipse(388, 216, 10, 9, '#bde8d2')
    # A teddy bear sitting on the floor, left of the girl.
    bx, by = 66, 470
    for dx in (-20, 20):
        d.ellipse(bx + dx, by + 30, 13, 10, '#e3b48f', '#b88a66', 1.3)
    d.ellipse(bx, by + 8, 28, 30, '#e8bd98', '#b88a66', 1.5)
    d.ellipse(bx, by + 14, 16, 17, '#f6dcc3')
    for dx in (-18, 18):
        d.ellipse(bx + dx, by - 42, 9, 9, '#e8bd98', '#b88a66', 1.3)
    d.ellipse(bx, by - 26, 24, 21, '#e8bd98', '#b88a66', 1.5)
    d.ellipse(bx, by - 20, 9, 7, '#f6dcc3')
    d.ellipse(bx - 8, by - 30, 2.4, 2.8, '#4a3040')
    d.ellipse(bx + 8, by - 30, 2.4, 2.8, '#4a3040')
    d.ellipse(bx, by - 23, 3, 2.2, '#4a3040')
    bow_x = bx
    d.blob([C(bow_x, by - 6), Pt(bow_x - 10, by - 12), Pt(bow_x - 12, by - 2), C(bow_x, by - 6), Pt(bow_x + 12, by - 2),
            Pt(bow_x + 10, by - 12)], '#ff8fb3')
    # A round rug under the girl.
    d.ellipse(232, 568, 196, 30, '#f7b8cc')
    d.ellipse(232, 568, 180, 24, '#fbd0de')
    d.ellipse(232, 568, 120, 14, alpha('#ffffff', 0.45))
    return 'Cozy bedroom', d, None


def park():
    d = Drawing(W, H)
    bands(d, '#a9dcf7', '#e9f7fd', 0, 430, 14)
    cloud(d, 40, 90, 1.0)
    cloud(d, 320, 60, 0.8)
    cloud(d, 200, 160, 0.55)
    d.blob([C(0, 420), Pt(90, 352), Pt(200, 372), Pt(320, 340), Pt(440, 368), C(540, 350), C(540, 440), C(0, 440)],
           '#c9ecd0')
    d.blob([C(0, 440), Pt(120, 400), Pt(260, 420), Pt(400, 396), C(540, 414), C(540, 470), C(0, 470)], '#b3e2b9')
    d.poly([(0, 460), (W, 460), (W, H), (0, H)], '#a8dc9c')
    d.blob([C(180, 600), Pt(210, 540), C(228, 462), C(240, 462), Pt(262, 540), C(300, 600)], '#f4e6c8')
    d.line([(0, 462), (W, 462)], '#97d08c', 2.2, smooth=False)
    for (tx, ty, s) in ((70, 470, 1.0), (470, 470, 0.9)):
        d.poly([(tx - 10 * s, ty), (tx - 6 * s, ty - 150 * s), (tx + 6 * s, ty - 150 * s), (tx + 12 * s, ty)],
               '#a27760', '#7c5846', 1.4)
        d.line([(tx, ty - 120 * s), (tx - 34 * s, ty - 170 * s)], '#a27760', 6 * s, smooth=False)
        d.line([(tx, ty - 110 * s), (tx + 36 * s, ty - 160 * s)], '#a27760', 6 * s, smooth=False)
        for dx, dy, r, c in ((-50, -190, 46, '#ffb3cc'), (40, -200, 50, '#ffc4d8'), (-8, -232, 52, '#ffb8cf'),
                             (-40, -150, 38, '#ffc9db'), (50, -150, 40, '#ffb0c8'), (0, -176, 44, '#ffd2e1')):
            d.ellipse(tx + dx * s, ty + dy * s, r * s, r * s * 0.86, c)
        for dx, dy in ((-30, -220), (20, -190), (-60, -170), (40, -230), (10, -150)):
            d.ellipse(tx + dx * s, ty + dy * s, 8 * s, 6 * s, alpha('#ffffff', 0.6))
    rnd = random.Random(7)
    for _ in range(26):
        x, y = rnd.uniform(10, 530), rnd.uniform(60, 440)
        a = rnd.uniform(0, math.pi)
        d.ellipse(x, y, 4, 2.6, alpha('#ff9fbf', 0.8))
    for _ in range(22):
        x, y = rnd.uniform(10, 530), rnd.uniform(476, 592)
        if 170 < x < 310:
            continue
        c = rnd.choice(['#ffffff', '#ffd86b', '#ff9fc2'])
        for k in range(5):
            a = k * 2 * math.pi / 5
            d.ellipse(x + 3.4 * math.cos(a), y + 3.4 * math.sin(a), 2.6, 2.6, c)
        d.ellipse(x, y, 1.8, 1.8, '#ffcf5c')
    return 'Cherry blossom park', d, None


def beach():
    d = Drawing(W, H)
    bands(d, '#b6a2e6', '#ffd8a8', 0, 380, 16)
    d.ellipse(318, 372, 62, 62, alpha('#fff1c2', 0.5))
    d.ellipse(318, 372, 48, 48, '#ffe9a3')
    cloud(d, 40, 120, 0.9, alpha('#ffe3f0', 0.8))
    cloud(d, 380, 180, 0.7, alpha('#ffe3f0', 0.8))
    d.poly([(0, 376), (W, 376), (W, 480), (0, 480)], '#8ec4e8')
    d.poly([(0, 376), (W, 376), (W, 392), (0, 392)], '#a9d3ee')
    for k, y in enumerate((392, 410, 432, 456)):
        w = 40 + k * 14
        d.rrect(318 - w, y, 318 + w, y + 4, 2, alpha('#fff1c2', 0.75 - k * 0.12))
    for x, y in ((60, 420), (150, 446), (430, 416), (480, 452), (30, 462)):
        d.line([(x, y), (x + 12, y - 4), (x + 24, y)], alpha('#ffffff', 0.8), 1.6)
    d.blob([C(0, 478), Pt(90, 470), Pt(200, 480), Pt(320, 468), Pt(440, 478), C(540, 470), C(540, 600), C(0, 600)],
           '#f8e1b8')
    d.line([(0, 478), (90, 470), (200, 480), (320, 468), (440, 478), (540, 470)], '#ffffff', 3)
    # A palm tree on the left.
    d.blob([C(56, 480), Pt(50, 420), Pt(52, 330), C(70, 230), C(82, 232), Pt(70, 330), Pt(72, 420), C(80, 480)],
           '#b3835c', '#8a603f', 1.5)
    for y in (300, 340, 380, 420, 456):
        d.line([(52 + (480 - y) * 0.02, y), (74 - (480 - y) * 0.02, y - 4)], '#8a603f', 1.2, smooth=False)
    for ang, ln in ((-2.6, 90), (-2.0, 100), (-1.1, 96), (-0.4, 92), (0.3, 80), (-3.1, 70)):
        ex, ey = 76 + ln * math.cos(ang), 232 + ln * math.sin(ang) * 0.6 + 30
        mx, my = (76 + ex) / 2, (232 + ey) / 2 - 22
        d.blob([C(76, 232), Pt(mx, my - 10), C(ex, ey), Pt(mx, my + 10)], '#6fc49a', '#4e9a75', 1.4)
    d.ellipse(80, 240, 9, 8, '#8a603f')
    # Shells and a starfish.
    star(d, 430, 560, 14, '#ff9f8a', 5, 0.45)
    d.ellipse(430, 560, 3, 3, '#ffc2b0')
    d.blob([C(120, 572), Pt(128, 556), C(136, 572)], '#ffd0e0', '#e08fae', 1.2)
    d.ellipse(500, 520, 8, 5, '#fff1e0', '#e0b99a', 1.1)
    return 'Sunset beach', d, None


def night():
    d = Drawing(W, H)
    bands(d, '#27244f', '#6b58a3', 0, 430, 16)
    d.ellipse(400, 110, 70, 70, alpha('#fff3c4', 0.12))
    d.ellipse(400, 110, 52, 52, alpha('#fff3c4', 0.2))
    d.ellipse(400, 110, 38, 38, '#fff4cc')
    d.ellipse(388, 100, 8, 7, alpha('#f0dea5', 0.8))
    d.ellipse(412, 122, 6, 5, alpha('#f0dea5', 0.8))
    rnd = random.Random(11)
    for _ in range(34):
        x, y = rnd.uniform(8, 532), rnd.uniform(8, 360)
        if math.hypot(x - 400, y - 110) < 70:
            continue
        r = rnd.choice([2, 2, 3, 5, 7])
        if r > 3:
            star(d, x, y, r, '#fff6d0')
        else:
            d.ellipse(x, y, r * 0.6, r * 0.6, alpha('#fff6d0', 0.85))
    d.blob([C(0, 400), Pt(110, 330), Pt(230, 370), Pt(350, 320), Pt(460, 356), C(540, 330), C(540, 450), C(0, 450)],
           '#3d3f7d')
    d.blob([C(0, 440), Pt(140, 400), Pt(280, 428), Pt(420, 396), C(540, 420), C(540, 480), C(0, 480)], '#33366c')
    d.poly([(0, 470), (W, 470), (W, H), (0, H)], '#2f3a6b')
    d.ellipse(232, 570, 200, 30, alpha('#8b7fd0', 0.25))
    # A lamp post glowing beside the path.
    d.rrect(426, 300, 434, 480, 3, '#22264a')
    d.ellipse(430, 292, 40, 40, alpha('#ffe9a0', 0.14))
    d.ellipse(430, 292, 24, 24, alpha('#ffe9a0', 0.25))
    d.blob([C(416, 280), C(444, 280), Pt(440, 302), C(420, 302)], '#ffe9a0', '#22264a', 2)
    d.poly([(412, 280), (448, 280), (430, 266)], '#22264a')
    for _ in range(16):
        x, y = rnd.uniform(10, 530), rnd.uniform(390, 590)
        d.ellipse(x, y, 6, 6, alpha('#fff3a0', 0.22))
        d.ellipse(x, y, 2.2, 2.2, '#fff7c2')
    return 'Starry night', d, None


def variants():
    return [bedroom(), park(), beach(), night()]
