"""The five pictures of the picture puzzles, as cuttable scenes (_common_h27.Scene).

Each is drawn in its own points, W x H, and moved onto the board's picture area. Flat colours,
darker outlines as rings, a sky or water gradient in the picture's own points (so a piece at its
offset carries the same shade as the whole picture).
"""
from __future__ import annotations

import math

from areas._common_h27 import (Scene, arc_pts, clip_convex, ellipse_pts, oriented, quad_pts, rounded, rrect_pts,
                         spline, star_pts, xform)
from style import P, outline_of, shade

W, H = 466.0, 334.0
LW = 2.6


def _sky(sc, top, bottom, y2=H):
    sc.fill([[(0, 0), (W, 0), (W, H), (0, H)]], ("lin", [(0, top), (1, bottom)], 0, 0, 0, y2))


def cloud(sc, cx, cy, w, color="#ffffff"):
    h = w * 0.42
    bumps = [(-0.3, 0.1, 0.26), (-0.05, -0.12, 0.3), (0.25, -0.02, 0.26), (0.38, 0.14, 0.18), (-0.42, 0.2, 0.16)]
    pts = []
    # a flat-bottomed cloud: the bumps' outline over a rounded base
    outline = spline([(cx - w * 0.5, cy + h * 0.35), (cx - w * 0.47, cy + h * 0.0), (cx - w * 0.3, cy - h * 0.35),
                      (cx - w * 0.08, cy - h * 0.62), (cx + w * 0.15, cy - h * 0.5), (cx + w * 0.32, cy - h * 0.3),
                      (cx + w * 0.5, cy + h * 0.05), (cx + w * 0.47, cy + h * 0.38), (cx, cy + h * 0.45)], n=7)
    del bumps, pts
    sc.shape(outline, color, outline="#9fc4dc")


def sun(sc, cx, cy, r, face=True):
    for k in range(10):
        a = math.radians(k * 36 + 8)
        p0 = (cx + math.cos(a) * r * 1.25, cy + math.sin(a) * r * 1.25)
        p1 = (cx + math.cos(a) * r * 1.6, cy + math.sin(a) * r * 1.6)
        sc.line([p0, p1], "#f7a928", w=r * 0.18)
    sc.circle(cx, cy, r, P["sun"], outline="#e39a18")
    if face:
        for dx in (-0.35, 0.35):
            sc.fill([ellipse_pts(cx + dx * r, cy - 0.12 * r, r * 0.09, r * 0.12, 12)], P["ink"])
        sc.line(quad_pts((cx - 0.38 * r, cy + 0.22 * r), (cx, cy + 0.55 * r), (cx + 0.38 * r, cy + 0.22 * r), 10),
                P["ink"], w=r * 0.09)
        for dx in (-0.62, 0.62):
            sc.fill([ellipse_pts(cx + dx * r, cy + 0.2 * r, r * 0.13, r * 0.08, 12)], "#ff9a7a", opacity=0.8)


def flower(sc, x, y, h, petal, center="#ffd84d", leaf=True):
    sc.line([(x, y), (x + h * 0.05, y - h * 0.5), (x, y - h)], P["leaf_dark"], w=max(2.4, h * 0.07))
    if leaf:
        lp = spline([(x + 1, y - h * 0.35), (x + h * 0.3, y - h * 0.55), (x + h * 0.42, y - h * 0.42),
                     (x + h * 0.25, y - h * 0.32)], n=5)
        sc.shape(lp, P["leaf"])
    r = h * 0.2
    for k in range(5):
        a = math.radians(k * 72 - 90)
        sc.circle(x + math.cos(a) * r, y - h + math.sin(a) * r, r * 0.78, petal)
    sc.circle(x, y - h, r * 0.62, center)


def tree(sc, x, y, h, crown=P["leaf"], fruit=None):
    tw = h * 0.16
    trunk = [(x - tw * 0.6, y), (x - tw * 0.45, y - h * 0.55), (x + tw * 0.45, y - h * 0.55), (x + tw * 0.6, y)]
    sc.shape(rounded(trunk, 3), P["walnut"])
    cr = h * 0.36
    blob = spline([(x - cr * 1.2, y - h * 0.58), (x - cr * 1.3, y - h * 0.82), (x - cr * 0.7, y - h * 1.05),
                   (x, y - h * 1.12), (x + cr * 0.75, y - h * 1.04), (x + cr * 1.3, y - h * 0.82),
                   (x + cr * 1.15, y - h * 0.58), (x, y - h * 0.48)], n=8)
    sc.shape(blob, crown)
    sc.fill([ellipse_pts(x - cr * 0.45, y - h * 0.92, cr * 0.45, cr * 0.25, 16)], shade(crown, 1.25), opacity=0.7)
    if fruit:
        for fx, fy in ((-0.6, -0.72), (0.5, -0.8), (0.05, -0.62), (0.8, -0.62), (-0.2, -0.95)):
            sc.circle(x + fx * cr, y + fy * h, h * 0.055, fruit)


def bubble(sc, x, y, r):
    sc.fill([ellipse_pts(x, y, r, r, 16)], "#e8fbff", opacity=0.35)
    sc.ring(ellipse_pts(x, y, r, r, 18), "#f4ffff", 1.6)
    sc.fill([ellipse_pts(x - r * 0.35, y - r * 0.35, r * 0.25, r * 0.18, 10)], "#ffffff")


# --- 1: a house in the garden -----------------------------------------------------------------
def scene_house():
    sc = Scene(LW)
    _sky(sc, "#a9dcfb", "#e3f5ff", 230)
    sun(sc, 62, 58, 30)
    cloud(sc, 205, 52, 96)
    cloud(sc, 370, 78, 78)
    # hills and the lawn
    hill = [(0, 222)] + spline([(0, 210), (90, 168), (200, 196), (300, 160), (400, 176), (W, 156)], closed=False, n=10) \
        + [(W, 222)]
    sc.shape(hill + [(W, H), (0, H)], "#9ad27f")
    lawn = spline([(0, 238), (120, 226), (260, 236), (380, 222), (W, 230)], closed=False, n=10) + [(W, H), (0, H)]
    sc.shape(lawn, P["grass"])
    # the house
    hx, hy, hw, hh = 178, 150, 170, 118
    sc.shape(rrect_pts(308, 88, 22, 50, 3), P["terracotta"])  # chimney
    sc.shape(rrect_pts(hx, hy, hw, hh, 6), "#ffe7a3")
    roof = rounded([(hx - 20, hy + 6), (hx + hw / 2, 72), (hx + hw + 20, hy + 6)], 8)
    sc.shape(roof, P["tomato"])
    for yy in (104, 126):
        half = (yy - 72) / (hy + 6 - 72) * (hw / 2 + 20)
        sc.line([(hx + hw / 2 - half + 8, yy), (hx + hw / 2 + half - 8, yy)], shade(P["tomato"], 0.8), w=2)
    sc.circle(hx + hw / 2, 118, 13, P["glass"], outline="#ffffff", lw=4)  # round attic window
    sc.shape(rrect_pts(hx + 68, hy + 46, 36, 72, 14), P["walnut"])  # door
    sc.circle(hx + 96, hy + 86, 3.2, P["mustard"])
    for wx in (hx + 16, hx + 118):
        sc.shape(rrect_pts(wx, hy + 30, 38, 36, 5), P["glass"], outline="#ffffff", lw=4)
        sc.line([(wx + 19, hy + 32), (wx + 19, hy + 64)], "#ffffff", w=3)
        sc.line([(wx + 2, hy + 48), (wx + 36, hy + 48)], "#ffffff", w=3)
        sc.shape(rrect_pts(wx - 4, hy + 66, 46, 10, 4), P["kids_pink"])  # flower box
    path = [(hx + 70, hy + hh), (hx + 102, hy + hh), (hx + 128, H), (hx + 40, H)]
    sc.shape(path, "#e9d3a8")
    tree(sc, 400, 262, 150, fruit=P["tomato"])
    tree(sc, 60, 236, 96, crown="#5bb85a")
    # fence on the left
    for fx in range(8, 150, 22):
        sc.shape(rrect_pts(fx, 236, 14, 46, 5), P["white"])
    sc.shape(rrect_pts(2, 250, 150, 8, 3), P["white"])
    for fx, c in ((30, P["petal"]), (128, P["kids_purple"]), (150, P["kids_yellow"]), (320, P["kids_blue"]),
                  (350, P["petal"]), (440, P["kids_yellow"])):
        flower(sc, fx, 318, 34, c, center="#fff2a8" if c == P["kids_yellow"] else "#ffd84d")
    # a butterfly
    bx, by = 120, 140
    for sgn in (-1, 1):
        sc.shape(ellipse_pts(bx + sgn * 9, by - 6, 9, 11, 16), P["kids_purple"])
        sc.shape(ellipse_pts(bx + sgn * 8, by + 8, 7, 7, 14), P["kids_pink"])
    sc.shape(ellipse_pts(bx, by, 3, 12, 12), P["ink"], outline=None)
    return sc


# --- 2: under the sea ---------------------------------------------------------------------------
def fish(sc, x, y, length, body, stripe=None, flip=False, fin=None):
    L = length
    s = -1 if flip else 1
    tail = [(x - s * L * 0.42, y), (x - s * L * 0.72, y - L * 0.26), (x - s * L * 0.66, y), (x - s * L * 0.72, y + L * 0.26)]
    sc.shape(rounded(tail, 4), fin or shade(body, 0.85))
    top_fin = [(x - s * L * 0.2, y - L * 0.25), (x + s * L * 0.05, y - L * 0.42), (x + s * L * 0.18, y - L * 0.24)]
    sc.shape(rounded(top_fin, 4), fin or shade(body, 0.85))
    bodyp = ellipse_pts(x, y, L * 0.48, L * 0.3, 36)
    sc.shape(bodyp, body)
    if stripe:
        for off in (-0.12, 0.14):
            band = [(x + s * L * (off - 0.05), y - L * 0.4), (x + s * L * (off + 0.05), y - L * 0.4),
                    (x + s * L * (off + 0.05), y + L * 0.4), (x + s * L * (off - 0.05), y + L * 0.4)]
            part = clip_convex(oriented(band), oriented(ellipse_pts(x, y, L * 0.47, L * 0.29, 36)))
            if part:
                sc.fill([part], stripe)
                sc.ring(part, outline_of(stripe), 1.6, opacity=0.6)
    ex = x + s * L * 0.26
    sc.circle(ex, y - L * 0.06, L * 0.085, P["white"], outline=P["ink"], lw=1.8)
    sc.fill([ellipse_pts(ex + s * L * 0.02, y - L * 0.05, L * 0.045, L * 0.05, 12)], P["ink"])
    sc.line(quad_pts((x + s * L * 0.36, y + L * 0.08), (x + s * L * 0.32, y + L * 0.14), (x + s * L * 0.26, y + L * 0.12), 6),
            P["ink"], w=1.8)


def seaweed(sc, x, y, h, color, phase=0.0):
    pts = [(x + math.sin(phase + t * 3.2) * 9, y - h * t) for t in (i / 10 for i in range(11))]
    sc.line(pts, outline_of(color), w=13)
    sc.line(pts, color, w=8)


def scene_sea():
    sc = Scene(LW)
    _sky(sc, "#5fc3ec", "#1f78b8")
    for k, x in enumerate((60, 170, 300, 410)):  # light from above
        sc.fill([[(x - 20, 0), (x + 24, 0), (x + 70, 230), (x - 10, 230)]], "#ffffff", opacity=0.08 + 0.02 * (k % 2))
    sand = spline([(0, 278), (110, 266), (230, 284), (340, 268), (W, 280)], closed=False, n=10) + [(W, H), (0, H)]
    sc.shape(sand, "#f3d99b")
    for x, y in ((60, 306), (210, 318), (380, 300), (300, 322)):
        sc.fill([ellipse_pts(x, y, 7, 3, 10)], "#d9b874")
    seaweed(sc, 28, 300, 150, "#49b36a", 0.3)
    seaweed(sc, 48, 300, 110, "#6fcf7f", 1.6)
    seaweed(sc, 440, 296, 170, "#49b36a", 2.1)
    seaweed(sc, 418, 300, 120, "#8bd96b", 0.9)
    seaweed(sc, 250, 294, 80, "#6fcf7f", 2.6)
    # a rock and a shell
    rock = spline([(300, 296), (312, 262), (346, 250), (380, 264), (392, 296)], closed=True, n=8)
    sc.shape(rock, "#8d8aa6")
    shell = [(150, 302)] + arc_pts(168, 302, 18, 20, 180, 360, 14)
    sc.shape(shell, "#ffb3a7")
    for a in (200, 235, 270, 305, 340):
        p = (168 + 16 * math.cos(math.radians(a)), 302 + 18 * math.sin(math.radians(a)))
        sc.line([(168, 302), p], outline_of("#ffb3a7"), w=1.6)
    # starfish
    sc.shape(star_pts(110, 300, 24, 11, 5, -90, 5), "#ff8a5c")
    for k in range(5):
        a = math.radians(-90 + k * 72)
        sc.circle(110 + math.cos(a) * 11, 300 + math.sin(a) * 11, 1.8, "#ffd0b0", outline=None)
    fish(sc, 190, 150, 120, "#ff8a2a", stripe="#ffffff", fin="#ff6a1a")
    fish(sc, 360, 90, 80, "#ffd84d", flip=True, fin="#f0b52c")
    fish(sc, 345, 200, 64, "#7fb8ff", flip=True, fin="#5b95e6")
    fish(sc, 90, 70, 56, "#ff8fb1", fin="#f0709a")
    # a crab
    cx, cy = 238, 270
    for sgn in (-1, 1):
        sc.line([(cx + sgn * 16, cy + 4), (cx + sgn * 30, cy + 14)], "#d9442c", w=4)
        sc.line([(cx + sgn * 18, cy - 2), (cx + sgn * 30, cy - 14)], "#d9442c", w=4)
        sc.shape(ellipse_pts(cx + sgn * 34, cy - 20, 8, 7, 14), P["tomato"])
        sc.line([(cx + sgn * 7, cy - 14), (cx + sgn * 9, cy - 24)], "#d9442c", w=2.4)
        sc.circle(cx + sgn * 9, cy - 26, 4, P["white"], outline=P["ink"], lw=1.5)
        sc.circle(cx + sgn * 9.5, cy - 26, 1.8, P["ink"], outline=None)
    sc.shape(ellipse_pts(cx, cy, 22, 14, 28), P["tomato"])
    for x, y, r in ((250, 92, 7), (262, 66, 5), (255, 40, 9), (120, 205, 6), (130, 186, 4), (420, 160, 7), (430, 134, 4)):
        bubble(sc, x, y, r)
    return sc


# --- 3: hot-air balloons over the hills ----------------------------------------------------------
def balloon(sc, cx, cy, r, colors):
    env = spline([(cx, cy - r), (cx + r * 0.95, cy - r * 0.35), (cx + r * 0.7, cy + r * 0.55),
                  (cx + r * 0.22, cy + r * 1.02), (cx - r * 0.22, cy + r * 1.02), (cx - r * 0.7, cy + r * 0.55),
                  (cx - r * 0.95, cy - r * 0.35)], n=10)
    env = oriented(env)
    sc.fill([env], colors[0])
    n = len(colors)
    for k in range(1, n, 2):
        x0 = cx - r + 2 * r * k / n
        x1 = cx - r + 2 * r * (k + 1) / n
        band = oriented([(x0, cy - r * 1.2), (x1, cy - r * 1.2), (x1, cy + r * 1.2), (x0, cy + r * 1.2)])
        part = clip_convex(band, env)
        if part:
            sc.fill([part], colors[k])
    sc.fill([ellipse_pts(cx - r * 0.4, cy - r * 0.45, r * 0.2, r * 0.3, 16)], "#ffffff", opacity=0.3)
    sc.ring(env, outline_of(colors[0]))
    by = cy + r * 1.45
    for sgn in (-1, 1):
        sc.line([(cx + sgn * r * 0.2, cy + r * 1.0), (cx + sgn * r * 0.18, by)], "#7a5a3a", w=1.6)
    sc.shape(rrect_pts(cx - r * 0.24, by, r * 0.48, r * 0.36, 3), P["oak"])
    sc.line([(cx - r * 0.22, by + r * 0.12), (cx + r * 0.22, by + r * 0.12)], shade(P["oak"], 0.75), w=1.4)


def scene_balloons():
    sc = Scene(LW)
    _sky(sc, "#8fd3fb", "#e9f7ff", 260)
    # the rainbow behind everything
    cols = ["#ff6b6b", "#ffa94d", "#ffe066", "#8ce99a", "#74c0fc", "#b197fc"]
    for k, c in enumerate(cols):
        r = 230 - k * 11
        sc.line(arc_pts(236, 300, r, r * 0.92, 180, 360, 40), c, w=11.5)
    cloud(sc, 52, 250, 110)
    cloud(sc, 420, 236, 100)
    cloud(sc, 300, 52, 70)
    hills = spline([(0, 262), (80, 236), (170, 256), (270, 230), (370, 252), (W, 228)], closed=False, n=10)
    sc.shape([(0, 262)] + hills + [(W, H), (0, H)], "#8fd06f")
    front = spline([(0, 300), (140, 280), (300, 302), (W, 282)], closed=False, n=10)
    sc.shape([(0, 300)] + front + [(W, H), (0, H)], P["grass"])
    for x, y, h in ((80, 290, 40), (110, 296, 30), (340, 300, 36), (400, 296, 44)):
        sc.shape(rounded([(x - h * 0.32, y), (x, y - h), (x + h * 0.32, y)], 4), P["leaf_dark"])
        sc.shape(rrect_pts(x - 3, y - 2, 6, 8, 1), P["walnut"])
    balloon(sc, 150, 110, 62, ["#ff6b6b", "#ffe066", "#ff6b6b", "#ffe066", "#ff6b6b", "#ffe066"])
    balloon(sc, 340, 150, 40, ["#74c0fc", "#ffffff", "#74c0fc", "#ffffff", "#74c0fc"])
    for x, y in ((250, 80), (270, 96), (420, 70)):  # birds
        sc.line(quad_pts((x - 9, y - 2), (x - 4, y - 7), (x, y), 5) + quad_pts((x, y), (x + 4, y - 7), (x + 9, y - 2), 5)[1:],
                P["ink"], w=2.2)
    sun(sc, 420, 120 - 70, 22, face=False)
    return sc


# --- 4: a little train ----------------------------------------------------------------------------
def wheel(sc, x, y, r, color="#e4553b"):
    sc.circle(x, y, r, P["dark"])
    sc.circle(x, y, r * 0.55, color, outline=None)
    sc.circle(x, y, r * 0.2, P["dark"], outline=None)


def scene_train():
    sc = Scene(LW)
    _sky(sc, "#bfe7ff", "#fff3d6", 250)
    sun(sc, 52, 54, 28)
    cloud(sc, 190, 64, 90)
    hill = spline([(0, 210), (120, 170), (240, 200), (360, 168), (W, 196)], closed=False, n=10)
    sc.shape([(0, 210)] + hill + [(W, H), (0, H)], "#a7d98b")
    tree(sc, 40, 216, 84, crown="#5bb85a")
    tree(sc, 430, 206, 90, fruit="#ffd84d")
    sc.shape([(0, 238), (W, 238), (W, H), (0, H)], P["grass"], outline=None)
    # track
    for x in range(6, 470, 26):
        sc.shape(rrect_pts(x, 284, 16, 14, 2), P["walnut"])
    sc.shape(rrect_pts(-4, 282, W + 8, 7, 2), P["steel"])
    # the engine, heading right: the cab next to the carriages, the chimney in front
    ex = 268
    sc.shape(rrect_pts(ex, 132, 70, 130, 10), "#4f9fd6")  # cab
    sc.shape(rrect_pts(ex - 8, 122, 86, 18, 6), "#2f6fa8")  # cab roof
    sc.shape(rrect_pts(ex + 14, 150, 42, 36, 6), P["glass"], outline="#ffffff", lw=4)
    sc.shape(rrect_pts(ex + 66, 180, 120, 82, 12), "#e4553b")  # boiler
    for bx in (ex + 100, ex + 140):
        sc.line([(bx, 184), (bx, 258)], shade("#e4553b", 0.8), w=3)
    sc.shape(rrect_pts(ex + 146, 132, 28, 50, 4), P["dark"])  # chimney
    sc.shape(rrect_pts(ex + 138, 122, 44, 14, 5), P["dark"])
    sc.circle(ex + 112, 172, 10, P["mustard"])  # dome
    sc.shape(rrect_pts(ex + 176, 234, 22, 18, 5), P["mustard"])  # bumper
    sc.circle(ex + 180, 204, 9, P["sun"])  # lamp
    for x in (ex + 36, ex + 92, ex + 148):
        wheel(sc, x, 266, 20)
    sc.line([(ex + 36, 266), (ex + 148, 266)], P["steel"], w=5)
    # carriages
    for cx0, c in ((150, "#7ed98a"), (34, "#ffd84d")):
        sc.shape(rrect_pts(cx0, 172, 106, 86, 10), c)
        sc.shape(rrect_pts(cx0 - 4, 164, 114, 14, 6), shade(c, 0.8))
        for wx in (cx0 + 12, cx0 + 58):
            sc.shape(rrect_pts(wx, 186, 36, 32, 6), P["glass"], outline="#ffffff", lw=3.5)
        for x in (cx0 + 24, cx0 + 82):
            wheel(sc, x, 266, 16)
        sc.line([(cx0 + 106, 238), (cx0 + 118, 238)], P["dark"], w=4)
    # passengers: a bear and a bunny
    sc.circle(80, 206, 12, "#c98a5a")
    sc.circle(71, 196, 5, "#c98a5a")
    sc.circle(89, 196, 5, "#c98a5a")
    sc.circle(76, 204, 1.8, P["ink"], outline=None)
    sc.circle(84, 204, 1.8, P["ink"], outline=None)
    sc.shape(ellipse_pts(218, 190, 4, 10, 12), P["white"])
    sc.shape(ellipse_pts(228, 190, 4, 10, 12), P["white"])
    sc.circle(223, 208, 11, P["white"])
    sc.circle(219, 206, 1.8, P["ink"], outline=None)
    sc.circle(227, 206, 1.8, P["ink"], outline=None)
    sc.circle(223, 211, 2, P["kids_pink"], outline=None)
    # smoke
    for x, y, r in ((ex + 160, 104, 14), (ex + 136, 80, 18), (ex + 100, 54, 22), (ex + 56, 34, 18)):
        sc.circle(x, y, r, "#f4f6f8", outline="#b7c4cf")
    for fx, c in ((120, P["petal"]), (200, P["kids_yellow"]), (330, P["kids_purple"]), (440, P["petal"])):
        flower(sc, fx, 326, 26, c, leaf=False)
    return sc


# --- 5: a rocket in space ---------------------------------------------------------------------------
def scene_space():
    sc = Scene(LW)
    _sky(sc, "#1d2a5c", "#5a3f8f")
    for x, y, r in ((30, 30, 5), (120, 60, 4), (210, 24, 6), (300, 80, 4), (440, 30, 5), (380, 140, 4), (60, 170, 5),
                    (160, 240, 4), (430, 300, 5), (250, 300, 4), (20, 290, 4), (330, 250, 6)):
        sc.shape(star_pts(x, y, r * 1.6, r * 0.7, 5, -90, 1.5), "#ffe98a", outline=None)
    for x, y in ((80, 110), (260, 150), (350, 40), (190, 310), (100, 260), (450, 200)):
        sc.circle(x, y, 1.8, "#ffffff", outline=None)
    # the planet with its ring
    px, py, pr = 370, 240, 52
    ring_back = arc_pts(px, py, pr * 1.75, pr * 0.45, 180, 360, 30)
    sc.line(ring_back, "#f7c56b", w=9)
    sc.circle(px, py, pr, "#ff9f6b")
    for dy, w in ((-22, 0.85), (4, 1.0), (26, 0.8)):
        band = oriented([(px - pr, py + dy - 5), (px + pr, py + dy - 5), (px + pr, py + dy + 5), (px - pr, py + dy + 5)])
        part = clip_convex(band, oriented(ellipse_pts(px, py, pr - 1.5, pr - 1.5, 40)))
        if part:
            sc.fill([part], "#f27d4a", opacity=w)
    ring_front = arc_pts(px, py, pr * 1.75, pr * 0.45, 0, 180, 30)
    sc.line(ring_front, "#f7c56b", w=9)
    # the moon, smiling
    mx, my, mr = 80, 90, 44
    sc.circle(mx, my, mr, "#f4efd9")
    for x, y, r in ((-18, -16, 7), (16, 18, 9), (22, -14, 5)):
        sc.circle(mx + x, my + y, r, "#dcd4b4", outline=None)
    sc.circle(mx - 10, my - 2, 3, P["ink"], outline=None)
    sc.circle(mx + 10, my - 2, 3, P["ink"], outline=None)
    sc.line(quad_pts((mx - 10, my + 12), (mx, my + 20), (mx + 10, my + 12), 8), P["ink"], w=2.4)
    # the rocket, flying up to the right
    with_rocket(sc, 215, 190)
    # a comet
    sc.line([(300, 110), (340, 96), (372, 88)], "#9ad8ff", w=6)
    sc.circle(376, 87, 7, "#dff4ff")
    return sc


def with_rocket(sc, cx, cy):
    deg = 30
    def T(pts):
        return xform(pts, dx=cx, dy=cy, deg=deg)
    flame = [(-14, 66), (0, 118), (14, 66)]
    sc.shape(T(rounded(flame, 5)), "#ffa94d", outline="#f07b2a")
    sc.shape(T(rounded([(-8, 66), (0, 98), (8, 66)], 4)), "#ffe066", outline=None)
    fins = [[(-26, 30), (-52, 74), (-22, 64)], [(26, 30), (52, 74), (22, 64)]]
    for f in fins:
        sc.shape(T(rounded(f, 5)), P["tomato"])
    body = spline([(0, -92), (24, -50), (30, 10), (24, 66), (-24, 66), (-30, 10), (-24, -50)], n=8)
    sc.shape(T(body), "#f3f6fa", outline="#8c9aab")
    nose = [p for p in body if p[1] < -48]
    nose = oriented(nose)
    sc.shape(T(nose), P["tomato"])
    sc.shape(T(rrect_pts(-5, 20, 10, 46, 4)), P["tomato"], outline=None)
    sc.circle(*T([(0, -14)])[0], 16, "#4f9fd6", outline="#8c9aab", lw=4)
    sc.fill([T(ellipse_pts(-5, -19, 5, 4, 10))], "#ffffff", opacity=0.7)


SCENES = {1: scene_house, 2: scene_sea, 3: scene_balloons, 4: scene_train, 5: scene_space}
DRAWINGS: dict = {}  # helpers only
