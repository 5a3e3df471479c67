"""Hair: four styles, each a front (cap, fringe, side locks) and a back drawn behind the body."""
from kit import Drawing, Pt, C, symmetric, shade, alpha, mix
from figure import W, H, CX


def crown_shine(d, light, y=58):
    """The glossy band across the crown."""
    d.blob([C(82, y + 6), Pt(116, y - 10), Pt(150, y - 15), Pt(184, y - 10), C(218, y + 6), Pt(200, y + 2),
            C(192, y + 9), Pt(176, y + 1), C(166, y + 8), Pt(150, y + 1), C(136, y + 8), Pt(124, y + 1),
            C(108, y + 9), Pt(100, y + 2)], alpha(light, 0.85))


def strands(d, color, lines):
    for pts in lines:
        d.line(pts, alpha(color, 0.55), 1.2)


def bow(d, x, y, color, scale=1.0, tilt=0.0):
    line = shade(color, 0.62)
    s = scale

    def p(dx, dy, sharp=False):
        return Pt(x + dx * s + dy * tilt, y + dy * s - dx * tilt, sharp)

    d.blob([p(-2, -1, True), p(-12, -11), p(-22, -9), p(-23, 3), p(-14, 10), p(-2, 3, True)], color, line, 1.4)
    d.blob([p(2, -1, True), p(12, -11), p(22, -9), p(23, 3), p(14, 10), p(2, 3, True)], color, line, 1.4)
    d.blob([p(-3, 2, True), p(-10, 18, True), p(-5, 16), p(-1, 20, True)], shade(color, 0.9), line, 1.2)
    d.blob([p(3, 2, True), p(10, 18, True), p(5, 16), p(1, 20, True)], shade(color, 0.9), line, 1.2)
    d.ellipse(x, y + 1 * s, 5 * s, 5 * s, shade(color, 1.15), line, 1.2)
    d.ellipse(x - 13 * s, y - 4 * s, 3 * s, 2 * s, alpha('#ffffff', 0.6))


def back_of_head(d, color, line, bottom):
    """The hair behind the head, down to bottom (under the face)."""
    d.blob(symmetric([Pt(150, 20), Pt(196, 24), Pt(232, 46), Pt(250, 90), Pt(254, 140), Pt(250, 190),
                      C(240, bottom + 8), Pt(150, bottom)], CX), color, line, 1.6)


def long_chestnut():
    base, dark, light = '#9a6244', '#6f4330', '#c99070'
    line = shade(base, 0.6)
    back = Drawing(W, H)
    back.blob(symmetric([Pt(150, 20), Pt(200, 24), Pt(238, 48), Pt(256, 95), Pt(261, 160), Pt(263, 230),
                         Pt(267, 300), Pt(269, 350), C(265, 392), Pt(250, 374), C(236, 396), Pt(221, 376),
                         C(206, 392), Pt(190, 372), Pt(150, 362)][::-1][::-1], CX), shade(base, 0.86), line, 1.6)
    back.line([(240, 150), (246, 250), (252, 340)], alpha(dark, 0.5), 1.3)
    back.line([(60, 150), (54, 250), (48, 340)], alpha(dark, 0.5), 1.3)

    front = Drawing(W, H)
    front.blob([Pt(150, 18), Pt(192, 22), Pt(226, 40), Pt(244, 72), Pt(250, 112), Pt(252, 160), Pt(250, 205),
                Pt(246, 240), C(238, 274), Pt(232, 240), Pt(230, 200), Pt(228, 160), Pt(226, 128), Pt(224, 112),
                C(214, 132), Pt(204, 104), C(190, 128), Pt(178, 100), C(164, 126), Pt(152, 98), C(136, 124),
                Pt(124, 100), C(110, 128), Pt(98, 104), C(86, 130), Pt(76, 112), Pt(74, 128), Pt(72, 160),
                Pt(70, 200), Pt(68, 240), C(62, 274), Pt(54, 240), Pt(50, 205), Pt(48, 160), Pt(50, 112),
                Pt(56, 72), Pt(74, 40), Pt(108, 22)], base, line, 1.6)
    crown_shine(front, light)
    strands(front, dark, [[(150, 28), (140, 60), (128, 96)], [(150, 28), (166, 60), (176, 96)],
                          [(110, 34), (96, 70), (90, 100)], [(190, 34), (206, 70), (210, 100)],
                          [(60, 130), (60, 190), (62, 250)], [(240, 130), (240, 190), (239, 250)]])
    return 'Chestnut waves', front, back


def pink_twintails():
    base, dark, light = '#f59fc3', '#d9729d', '#ffd0e2'
    line = shade(base, 0.62)
    back = Drawing(W, H)
    back_of_head(back, shade(base, 0.88), line, 200)
    tail = [Pt(74, 80), Pt(52, 72), Pt(32, 90), Pt(19, 128), Pt(15, 180), Pt(21, 232), Pt(34, 276), Pt(52, 310),
            C(70, 344), Pt(64, 312), Pt(58, 276), Pt(50, 232), Pt(48, 188), Pt(52, 148), Pt(62, 112)]
    for side in (0, 1):
        pts = tail if not side else [Pt(300 - p[0], p[1], p.sharp) for p in tail][::-1]
        back.blob(pts, base, line, 1.6)
    for x0 in (0, 1):
        sx = (lambda x: x) if not x0 else (lambda x: 300 - x)
        back.line([(sx(40), 110), (sx(30), 170), (sx(36), 240), (sx(54), 300)], alpha(dark, 0.6), 1.3)
        back.line([(sx(30), 200), (sx(33), 250), (sx(44), 290)], alpha(light, 0.9), 2.2)

    front = Drawing(W, H)
    front.blob([Pt(150, 18), Pt(192, 22), Pt(226, 40), Pt(244, 72), Pt(250, 112), Pt(252, 160), Pt(249, 190),
                C(240, 212), Pt(232, 186), Pt(228, 150), Pt(226, 124), Pt(222, 112),
                C(208, 126), Pt(196, 106), C(182, 122), Pt(168, 102), C(150, 124), Pt(132, 102), C(118, 122),
                Pt(104, 106), C(92, 126), Pt(78, 112), Pt(74, 124), Pt(72, 150), Pt(68, 186), C(60, 212),
                Pt(51, 190), Pt(48, 160), Pt(50, 112), Pt(56, 72), Pt(74, 40), Pt(108, 22)], base, line, 1.6)
    crown_shine(front, light)
    strands(front, dark, [[(150, 28), (146, 60), (150, 100)], [(118, 32), (108, 70), (104, 100)],
                          [(182, 32), (192, 70), (196, 100)]])
    bow(front, 64, 80, '#ffd86b', 0.9, 0.25)
    bow(front, 236, 80, '#ffd86b', 0.9, -0.25)
    return 'Strawberry twin tails', front, back


def navy_bob():
    base, dark, light = '#414679', '#2b2e57', '#7379b8'
    line = shade(base, 0.6)
    back = Drawing(W, H)
    back.blob(symmetric([Pt(150, 20), Pt(196, 24), Pt(234, 46), Pt(252, 90), Pt(257, 140), Pt(257, 190),
                         Pt(252, 222), C(240, 236), Pt(150, 222)], CX), shade(base, 0.85), line, 1.6)
    front = Drawing(W, H)
    front.blob([Pt(150, 18), Pt(192, 22), Pt(226, 40), Pt(245, 72), Pt(252, 112), Pt(255, 160), Pt(254, 200),
                Pt(249, 226), C(236, 238), Pt(228, 212), Pt(226, 172), Pt(226, 132), Pt(224, 112),
                Pt(212, 121), Pt(198, 117), Pt(182, 122), Pt(166, 118), Pt(150, 122), Pt(134, 118), Pt(118, 122),
                Pt(102, 117), Pt(88, 121), Pt(76, 112), Pt(74, 132), Pt(74, 172), Pt(72, 212), C(64, 238),
                Pt(51, 226), Pt(46, 200), Pt(45, 160), Pt(48, 112), Pt(55, 72), Pt(74, 40), Pt(108, 22)],
               base, line, 1.6)
    crown_shine(front, light, 56)
    strands(front, dark, [[(150, 30), (146, 80), (142, 116)], [(116, 34), (108, 80), (106, 114)],
                          [(184, 34), (192, 80), (194, 114)], [(58, 140), (58, 190), (62, 226)],
                          [(242, 140), (242, 190), (238, 226)]])
    # A star clip over the fringe.
    import math
    star = []
    for k in range(10):
        r = 11 if k % 2 == 0 else 4.8
        a = -math.pi / 2 + k * math.pi / 5
        star.append((212 + r * math.cos(a), 98 + r * math.sin(a)))
    front.poly(star, '#ffd86b', '#c9962e', 1.3)
    front.ellipse(209, 95, 2.2, 2.2, alpha('#ffffff', 0.8))
    return 'Midnight bob', front, back


def blonde_ponytail():
    base, dark, light = '#f3cf78', '#d6a94e', '#fff0bf'
    line = shade(base, 0.62)
    back = Drawing(W, H)
    back_of_head(back, shade(base, 0.88), line, 206)
    back.blob([Pt(200, 34), Pt(236, 18), Pt(270, 36), Pt(286, 84), Pt(286, 150), Pt(278, 220), Pt(264, 282),
               C(248, 326), Pt(252, 272), Pt(254, 212), Pt(252, 152), Pt(242, 102), Pt(222, 64)], base, line, 1.6)
    back.line([(262, 60), (276, 130), (270, 210), (258, 280)], alpha(dark, 0.6), 1.3)
    back.line([(272, 110), (270, 170), (264, 220)], alpha(light, 0.9), 2.2)
    front = Drawing(W, H)
    front.blob([Pt(150, 18), Pt(192, 22), Pt(226, 40), Pt(244, 72), Pt(250, 112), Pt(252, 150), Pt(249, 180),
                C(242, 204), Pt(234, 178), Pt(230, 146), Pt(228, 118), Pt(226, 104),
                C(222, 128), Pt(204, 102), C(196, 128), Pt(178, 98), C(166, 126), Pt(148, 96), C(132, 122),
                Pt(116, 94), C(100, 118), Pt(86, 98), C(78, 116), Pt(74, 128), Pt(72, 160), C(66, 196),
                Pt(56, 178), Pt(50, 150), Pt(50, 112), Pt(56, 72), Pt(74, 40), Pt(108, 22)], base, line, 1.6)
    crown_shine(front, light)
    strands(front, dark, [[(100, 34), (130, 60), (160, 92)], [(130, 26), (160, 56), (190, 96)],
                          [(80, 50), (96, 76), (112, 92)]])
    bow(front, 222, 36, '#ff8fb3', 1.15, -0.15)
    return 'Sunny ponytail', front, back


def variants():
    return [long_chestnut(), pink_twintails(), navy_bob(), blonde_ponytail()]
