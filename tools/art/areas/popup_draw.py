"""The drawing board (docs/drawing.md): the easel and its paper in the house, the popup's frame,
the bars' window and cells, the board, the brush, the seven crayons and the twelve pictures that
are stamped onto the board.

What the code relies on here: the board is the blank paper (250, 250, 245), opaque to its edges
(its copy tinted (55, 62, 12) is what the eraser uncovers); the brush is a white spot, opaque to
a radius of 9 and clear at 12 (stamps 11 apart make a solid line), tinted by the ink; each crayon
is its ink's colour exactly (DrawPen's inks), its tip at the left end's middle (the pen's anchor);
the bar picture is only the window its cells show through.
"""
from __future__ import annotations

import math

from areas._common_h27 import E, PG, R, arc_pts, ellipse_pts, lin, path_d, quad_pts, rad, rounded, rrect_pts, spline, star_pts
from style import P, hexof, outline_of, shade

F = "floor1/static/popup/draw/"

# DrawPen's inks, pens 1 to 6; 7 is the eraser.
INKS = {1: (220, 40, 40), 2: (245, 140, 20), 3: (250, 215, 30), 4: (60, 170, 60), 5: (40, 100, 220),
        6: (140, 60, 190)}
ERASER = (240, 200, 210)
BOARD = "#fafaf5"  # (250, 250, 245): the blank paper


def _hex(c):
    return "#%02x%02x%02x" % c


def crayon(i):
    def f(s, w, h):
        """80 x 24, lying left to right, its tip at (0, 12)."""
        ink = _hex(INKS[i])
        edge = outline_of(ink)
        cy = h / 2
        tip = [(1.2, cy), (17, cy - 8.5), (17, cy + 8.5)]
        s.path(path_d([rounded(tip, 1.5, 3)]), ink, stroke=edge, lw=1.8, light=False)
        s.rect(15, 2.5, w - 17, h - 5, ink, r=4, stroke=edge, lw=1.8, light=False)
        # the paper wrapper with the ink's stripes
        s.rect(30, 3.6, 36, h - 7.2, "#fffaf0", r=2, stroke=None, light=False)
        for x in (33, 60):
            s.rect(x, 3.6, 3.5, h - 7.2, ink, r=0, stroke=None, light=False)
        s.rect(42, 9, 12, 6, ink, r=3, stroke=None, light=False, opacity=0.9)
        s.rect(19, 5, w - 24, 3, "#ffffff", r=1.5, stroke=None, opacity=0.35, light=False)
    return f


def eraser(s, w, h):
    """80 x 24: the eraser, its rubbing end at the left."""
    pink = _hex(ERASER)
    s.rect(1.5, 3, 40, h - 6, pink, r=6, stroke=outline_of(pink), lw=1.8, light=False)
    s.rect(36, 2, w - 38, h - 4, P["kids_blue"], r=4, stroke=outline_of(P["kids_blue"]), lw=1.8, light=False)
    for x in (46, 58, 70):
        s.rect(x, 2.8, 4, h - 5.6, "#ffffff", r=1, stroke=None, opacity=0.8, light=False)
    s.rect(5, 5.5, 28, 3, "#ffffff", r=1.5, stroke=None, opacity=0.45, light=False)


def brush(s, w, h):
    """24 x 24: a white spot, opaque to a radius of 9, fading out by 12."""
    g = rad(s, None, None, 0.5, 0.5, 0.5, stops=[(0, "#ffffff"), (0.75, "#ffffff"), (1, "#ffffff", 0.0)])
    s.ellipse(w / 2, h / 2, w / 2, h / 2, g, stroke=None, light=False)


def board(s, w, h):
    """560 x 400: the blank sheet, one colour to its edges."""
    s.rect(0, 0, w, h, BOARD, r=0, stroke=None, light=False)


def bar(s, w, h):
    """130 x 400: the window of a bar's cells (not drawn, only its opaque shape counts)."""
    s.rect(0, 0, w, h, "#f6ecd6", r=18, stroke=None, light=False)


def cell(s, w, h):
    R(s, 2, 2, w - 4, h - 4, "#fff8ea", r=16, stroke="#d8b98a", lw=2.5)
    s.rect(8, 8, w - 16, h - 16, shade("#fff8ea", 0.95), r=11, stroke=None, light=False)
    s.rect(10, 9, w - 20, (h - 18) * 0.35, "#ffffff", r=8, stroke=None, opacity=0.4, light=False)


def frame(s, w, h):
    """1000 x 500: an art table. The pen bar at 15..145, the board at 155..715, the picture bars
    at 725..855 and 855..985, all from y 60 to 460."""
    body = P["kids_green"]
    R(s, 4, 4, w - 8, h - 8, body, r=44, lw=4)
    s.rect(18, 12, w - 36, 38, "#ffffff", r=19, stroke=None, opacity=0.22, light=False)
    # the board's easel frame
    R(s, 145, 48, 580, 424, P["oak"], r=18, lw=3)
    s.rect(151, 54, 568, 412, shade(P["oak"], 0.72), r=12, stroke=None, light=False)
    # clips holding the sheet
    for x in (300, 570):
        R(s, x - 16, 44, 32, 22, P["steel"], r=6, lw=2)
    # troughs behind the bars
    for x0, x1 in ((11, 149), (721, 989)):
        s.rect(x0, 54, x1 - x0, 412, shade(body, 0.8), r=22, stroke=outline_of(body), lw=2.5, light=False)
        s.rect(x0 + 4, 58, x1 - x0 - 8, 404, shade(body, 1.45), r=18, stroke=None, light=False)
    s.line(855, 62, 855, 458, shade(body, 0.85), lw=2)
    # splashes of paint as the table's motif
    for x, y, c in ((40, 484, P["kids_pink"]), (500, 486, P["kids_yellow"]), (960, 484, P["kids_blue"]),
                    (120, 24, P["kids_yellow"]), (880, 26, P["kids_pink"])):
        blob = spline([(x - 9, y), (x - 4, y - 6), (x + 5, y - 5), (x + 9, y + 1), (x + 2, y + 6), (x - 6, y + 5)], n=5)
        PG(s, blob, c, lw=1.6)


# --- the pictures of bars 2 and 3 (80 x 80, stamped in their own colours) ---------------------------
def pic_sun(s, w, h):
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        s.line(w / 2 + math.cos(a) * 27, h / 2 + math.sin(a) * 27, w / 2 + math.cos(a) * 37, h / 2 + math.sin(a) * 37,
               "#f7a928", lw=5)
    s.ellipse(w / 2, h / 2, 28, 28, P["sun"], stroke="#e39a18", lw=2.6, light=False)
    for dx in (-9, 9):
        s.ellipse(w / 2 + dx, h / 2 - 5, 3, 4, P["ink"], stroke=None, light=False)
    s.path(f"M{w / 2 - 10},{h / 2 + 6} Q{w / 2},{h / 2 + 15} {w / 2 + 10},{h / 2 + 6}", None, stroke=P["ink"], lw=2.6)


def pic_flower(s, w, h):
    s.line(w / 2, h / 2 + 8, w / 2, h - 3, P["leaf_dark"], lw=4)
    leaf = spline([(w / 2, h - 14), (w / 2 + 16, h - 26), (w / 2 + 24, h - 18), (w / 2 + 10, h - 12)], n=5)
    PG(s, leaf, P["leaf"], lw=2)
    for k in range(6):
        a = math.radians(k * 60)
        E(s, w / 2 + math.cos(a) * 15, 30 + math.sin(a) * 15, 11, 11, P["petal"], lw=2.2, light=False)
    E(s, w / 2, 30, 10, 10, P["kids_yellow"], lw=2.2, light=False)


def pic_heart(s, w, h):
    pts = [(w / 2, h - 8)] + quad_pts((w / 2, h - 8), (4, 44), (10, 22), 8)[1:] + \
        arc_pts(24, 24, 15, 15, 200, 330, 8) + arc_pts(56, 24, 15, 15, 210, 340, 8) + quad_pts((70, 22), (76, 44), (w / 2, h - 8), 8)[1:]
    s.path(path_d([pts]), P["tomato"], stroke=outline_of(P["tomato"]), lw=2.6, light=False)
    s.ellipse(24, 26, 6, 4, "#ffffff", stroke=None, opacity=0.5, light=False)


def pic_star(s, w, h):
    pts = rounded(star_pts(w / 2, h / 2 + 3, 36, 15, 5, -90), 4)
    s.path(path_d([pts]), P["kids_yellow"], stroke="#d9961a", lw=2.6, light=False)
    for dx in (-7, 7):
        s.ellipse(w / 2 + dx, h / 2 + 1, 2.6, 3.2, P["ink"], stroke=None, light=False)
    s.path(f"M{w / 2 - 6},{h / 2 + 9} Q{w / 2},{h / 2 + 14} {w / 2 + 6},{h / 2 + 9}", None, stroke=P["ink"], lw=2)


def pic_cloud(s, w, h):
    blob = spline([(8, 58), (6, 44), (18, 32), (30, 20), (48, 18), (60, 30), (72, 38), (74, 54), (60, 62), (20, 64)], n=6)
    s.path(path_d([blob]), "#ffffff", stroke="#8fb6d4", lw=2.6, light=False)
    for x in (28, 46, 62):
        s.line(x, 66, x - 4, 76, P["kids_blue"], lw=3.4)


def pic_tree(s, w, h):
    R(s, w / 2 - 6, 44, 12, 33, P["walnut"], r=3, lw=2.2, light=False)
    blob = spline([(10, 44), (12, 22), (30, 6), (52, 8), (68, 22), (70, 44), (50, 54), (28, 54)], n=6)
    s.path(path_d([blob]), P["leaf"], stroke=outline_of(P["leaf"]), lw=2.6, light=False)
    for x, y in ((28, 26), (50, 22), (40, 40), (58, 40)):
        s.ellipse(x, y, 4.5, 4.5, P["tomato"], stroke=outline_of(P["tomato"]), lw=1.2, light=False)


def pic_cat(s, w, h):
    c = "#ffb057"
    for sgn in (-1, 1):
        ear = [(w / 2 + sgn * 30, 34), (w / 2 + sgn * 26, 6), (w / 2 + sgn * 8, 20)]
        s.path(path_d([rounded(ear, 3)]), c, stroke=outline_of(c), lw=2.4, light=False)
    s.ellipse(w / 2, 46, 32, 28, c, stroke=outline_of(c), lw=2.6, light=False)
    for sgn in (-1, 1):
        s.ellipse(w / 2 + sgn * 12, 42, 4, 5.5, P["ink"], stroke=None, light=False)
        for dy in (-3, 3):
            s.line(w / 2 + sgn * 14, 56 + dy, w / 2 + sgn * 30, 54 + dy * 2, P["ink"], lw=1.4)
    s.ellipse(w / 2, 52, 4, 3, P["kids_pink"], stroke=None, light=False)
    s.path(f"M{w / 2 - 6},{58} Q{w / 2 - 3},{62} {w / 2},{58} Q{w / 2 + 3},{62} {w / 2 + 6},{58}", None,
           stroke=P["ink"], lw=1.6)


def pic_fish(s, w, h):
    c = P["kids_blue"]
    tail = [(20, 40), (4, 24), (8, 40), (4, 56)]
    s.path(path_d([rounded(tail, 3)]), shade(c, 0.85), stroke=outline_of(c), lw=2.4, light=False)
    s.ellipse(44, 40, 30, 20, c, stroke=outline_of(c), lw=2.6, light=False)
    for x in (36, 46):
        s.path(f"M{x},{24} Q{x + 5},{40} {x},{56}", None, stroke="#ffffff", lw=3)
    s.ellipse(60, 36, 5, 5, "#ffffff", stroke=P["ink"], lw=1.4, light=False)
    s.ellipse(61, 36, 2.4, 2.6, P["ink"], stroke=None, light=False)


def pic_butterfly(s, w, h):
    for sgn in (-1, 1):
        s.ellipse(w / 2 + sgn * 17, 28, 16, 18, P["kids_purple"], stroke=outline_of(P["kids_purple"]), lw=2.4,
                  light=False)
        s.ellipse(w / 2 + sgn * 14, 54, 12, 12, P["kids_pink"], stroke=outline_of(P["kids_pink"]), lw=2.4,
                  light=False)
        s.ellipse(w / 2 + sgn * 17, 28, 6, 6, P["kids_yellow"], stroke=None, light=False)
        s.path(f"M{w / 2},{18} Q{w / 2 + sgn * 6},{6} {w / 2 + sgn * 12},{5}", None, stroke=P["ink"], lw=2)
    s.ellipse(w / 2, 42, 5, 24, P["ink"], stroke=None, light=False)


def pic_bird(s, w, h):
    c = P["tomato"]
    s.ellipse(40, 44, 28, 24, c, stroke=outline_of(c), lw=2.6, light=False)
    wing = spline([(22, 44), (36, 36), (50, 46), (36, 58)], n=5)
    s.path(path_d([wing]), shade(c, 0.82), stroke=outline_of(c), lw=2, light=False)
    beak = [(66, 36), (78, 42), (66, 48)]
    s.path(path_d([rounded(beak, 2)]), P["mustard"], stroke=outline_of(P["mustard"]), lw=2, light=False)
    s.ellipse(56, 36, 4, 4, "#ffffff", stroke=P["ink"], lw=1.2, light=False)
    s.ellipse(57, 36, 2, 2.2, P["ink"], stroke=None, light=False)
    for x in (34, 44):
        s.line(x, 66, x - 2, 76, P["mustard"], lw=2.6)


def pic_car(s, w, h):
    c = P["kids_green"]
    body = rrect_pts(4, 36, 72, 24, 8)
    s.path(path_d([body]), c, stroke=outline_of(c), lw=2.6, light=False)
    cabin = rounded([(18, 37), (26, 18), (54, 18), (64, 37)], 5)
    s.path(path_d([cabin]), c, stroke=outline_of(c), lw=2.6, light=False)
    s.rect(27, 22, 12, 13, P["glass"], r=3, stroke="#ffffff", lw=1.8, light=False)
    s.rect(43, 22, 12, 13, P["glass"], r=3, stroke="#ffffff", lw=1.8, light=False)
    for x in (22, 58):
        s.ellipse(x, 60, 10, 10, P["dark"], stroke=P["ink"], lw=2, light=False)
        s.ellipse(x, 60, 4, 4, P["chrome"], stroke=None, light=False)
    s.ellipse(72, 44, 3, 3, P["sun"], stroke=None, light=False)


def pic_house(s, w, h):
    R(s, 14, 36, 52, 40, "#ffe7a3", r=4, lw=2.4, light=False)
    roof = rounded([(6, 40), (40, 8), (74, 40)], 4)
    s.path(path_d([roof]), P["tomato"], stroke=outline_of(P["tomato"]), lw=2.6, light=False)
    s.rect(34, 52, 13, 24, P["walnut"], r=4, stroke=outline_of(P["walnut"]), lw=1.8, light=False)
    s.rect(19, 46, 11, 11, P["glass"], r=2, stroke="#ffffff", lw=1.8, light=False)
    s.rect(51, 46, 11, 11, P["glass"], r=2, stroke="#ffffff", lw=1.8, light=False)


# --- the easel in the house -------------------------------------------------------------------------
def easel(s, w, h):
    """170 x 300: a wooden easel; the paper (150 x 110) is held at (85, 190) up from its bottom,
    so on the board's face from y 55 to 165; a tray of crayons below it."""
    wood = P["oak"]
    # legs: two at the front, one behind
    s.line(w / 2, 60, w / 2, h - 6, shade(wood, 0.7), lw=8)
    for x0, x1 in ((30, 8), (140, 162)):
        PG(s, [(x0 - 5, 40), (x0 + 5, 40), (x1 + 5, h - 3), (x1 - 5, h - 3)], wood, light=True, lw=2.4)
    R(s, 14, 246, w - 28, 10, shade(wood, 0.9), r=4, lw=2.2)  # the crossbar
    # the board the paper is clipped to
    R(s, 4, 30, w - 8, 196, "#8fd0a0", r=12, lw=3)
    s.rect(10, 36, w - 20, 184, shade("#8fd0a0", 0.9), r=8, stroke=None, light=False)
    R(s, w / 2 - 14, 22, 28, 16, wood, r=5, lw=2.2)  # the top clamp
    # the tray with crayons lying on it, just under the paper
    R(s, 2, 172, w - 4, 14, wood, r=5, lw=2.4)
    for k, c in enumerate(INKS.values()):
        x = 14 + k * 24
        s.rect(x, 166, 18, 7, _hex(c), r=3, stroke=outline_of(_hex(c)), lw=1.3, light=False)
    # a little box of paints on the lower board, where a finger taps the easel
    R(s, 34, 194, 102, 24, P["white"], r=6, lw=2)
    for k, c in enumerate((P["tomato"], P["mustard"], P["kids_blue"], P["leaf"], P["kids_purple"])):
        s.ellipse(48 + k * 19, 206, 6.5, 6, c, stroke=outline_of(c), lw=1.2, light=False)


def paper(s, w, h):
    """150 x 110: the sheet on the easel (the stored drawing, when there is one, covers it)."""
    s.rect(0, 0, w, h, "#fffdf8", r=0, stroke=None, light=False)
    s.rect(1, 1, w - 2, h - 2, "none", r=0, stroke="#d6cfc2", lw=2, light=False)
    # a child's doodle in crayon: a sun and a house
    s.ellipse(28, 26, 12, 12, "none", stroke="#f5b820", lw=3, light=False)
    for k in range(8):
        a = math.radians(k * 45)
        s.line(28 + math.cos(a) * 16, 26 + math.sin(a) * 16, 28 + math.cos(a) * 21, 26 + math.sin(a) * 21, "#f5b820",
               lw=2.4)
    s.path("M78,62 L104,40 L130,62", None, stroke="#e4553b", lw=3)
    s.path("M84,60 L84,92 L124,92 L124,60", None, stroke="#4f9fd6", lw=3)
    s.path("M100,92 L100,76 L110,76 L110,92", None, stroke="#9a6240", lw=2.6)
    s.path("M10,96 Q40,88 70,96 T140,96", None, stroke="#4fa84a", lw=3)


DRAWINGS: dict = {
    F + "ui/frame.png": frame,
    F + "ui/bar.png": bar,
    F + "ui/grid.png": cell,
    F + "board.png": board,
    F + "stroke.png": brush,
    F + "pen/7.png": eraser,
    "floor1/static/draw/board.png": easel,
    "floor1/static/draw/paper.png": paper,
}
for _i in range(1, 7):
    DRAWINGS[F + f"pen/{_i}.png"] = crayon(_i)
for _k, _fn in enumerate((pic_sun, pic_flower, pic_heart, pic_star, pic_cloud, pic_tree), start=1):
    DRAWINGS[F + f"2/{_k}.png"] = _fn
for _k, _fn in enumerate((pic_cat, pic_fish, pic_butterfly, pic_bird, pic_car, pic_house), start=1):
    DRAWINGS[F + f"3/{_k}.png"] = _fn
