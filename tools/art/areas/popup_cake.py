"""Cake making (docs/cake.md): the popup's frame and cells, the six cake shapes plain and in six
icings, the plate, the bowls and their pour, the piping bags, the cream, the decorations; the
kitchen's cake stand, the cake book and the picture of a cake whose photo is missing.

A cake picture (315 x 235) is its top, whose outline is the code's `_edgePoly` for that shape
(decorations stand inside it, the cream spots lie round its rim), and its side below, the top
swept down. The plate (base.png) lies behind it, 1.2 times its size, centred 60 up from the
cake's bottom edge.
"""
from __future__ import annotations

import math

from areas._common_h27 import (E, PG, R, arc_pts, clip_convex, ellipse_pts, glow, lin, oriented, path_d, quad_pts, rad,
                               rounded, rrect_pts, signed_area, spline, star_pts, xform)
from style import P, Svg, hue_shift, outline_of, shade

F = "floor1/static/popup/cake/"
CW, CH = 315, 235

# The top outlines of the six shapes, y up from the cake's bottom edge (Cake::kEdgePoly).
EDGES = {
    1: [(315, 174), (284, 142), (158, 114), (29, 138), (-2, 176), (29, 205), (149, 231), (284, 209)],
    2: [(306, 119), (287, 95), (35, 95), (5, 120), (9, 201), (37, 221), (277, 224), (305, 202)],
    3: [(267, 117), (161, 82), (39, 121), (-1, 174), (67, 227), (156, 210), (250, 230), (314, 175)],
    4: [(45, 68), (56, 125), (0, 168), (89, 188), (154, 226), (223, 187), (310, 167), (263, 124), (269, 71),
        (157, 91)],
    5: [(303, 160), (304, 123), (156, 80), (11, 132), (6, 167), (100, 224), (164, 213), (238, 221)],
    6: [(300, 211), (296, 101), (154, 69), (18, 109), (6, 196), (40, 226), (91, 212), (153, 220), (222, 215),
        (264, 225)],
}
# Points of each outline drawn as corners rather than curves.
CORNERS = {1: (), 2: (), 3: (1, 5), 4: tuple(range(10)), 5: (2, 6), 6: (6, 8)}

SPONGE = "#efbd6c"
SPONGE_TOP = "#f7d898"
FILLING = "#fff1d2"
# Icings by colour number, and the cream of each piping bag.
ICING = {1: "#ff8fb1", 2: "#8a5236", 3: "#ffd84d", 4: "#8fdcb4", 5: "#7fc2f5", 6: "#b493f0"}
CREAM = {1: "#fffaf0", 2: "#ffb3c9", 3: "#9a6040", 4: "#ffe27a", 5: "#a8e6c4", 6: "#a9d4fa"}


def _smooth(pts, corners, n=8, tension=0.9):
    """A closed curve through pts; corner points are met with no tangent (a soft point)."""
    k = len(pts)
    out = []
    for i in range(k):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % k], pts[(i + 2) % k]
        t1 = 0 if i in corners else tension
        t2 = 0 if (i + 1) % k in corners else tension
        c1 = (p1[0] + (p2[0] - p0[0]) * t1 / 6, p1[1] + (p2[1] - p0[1]) * t1 / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * t2 / 6, p2[1] - (p3[1] - p1[1]) * t2 / 6)
        for j in range(n):
            t = j / n
            u = 1 - t
            out.append((u ** 3 * p1[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t ** 3 * p2[0],
                        u ** 3 * p1[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t ** 3 * p2[1]))
    return out


def top_face(shape):
    """The top in picture points (y down), kept 3 points inside the picture's sides."""
    pts = [(x, CH - y) for x, y in EDGES[shape]]
    if shape == 4:
        face = rounded(pts, 12, 5)
    else:
        face = _smooth(pts, CORNERS[shape])
    xs = [p[0] for p in face]
    lo, hi = min(xs), max(xs)
    k = min(1.0, (CW - 6) / (hi - lo))
    cx = (lo + hi) / 2
    face = [(CW / 2 + (x - cx) * k, y) for x, y in face]
    ys = [p[1] for p in face]
    if min(ys) < 3:
        face = [(x, y + 3 - min(ys)) for x, y in face]
    return oriented(face)


def depth(shape):
    low = min(y for _, y in EDGES[shape])
    return min(64, low - 7)


def envelope(face, step=2.0):
    """The lowest point of the top at each x (the front edge the side hangs from)."""
    xs = [p[0] for p in face]
    x0, x1 = min(xs), max(xs)
    out = []
    n = int((x1 - x0) / step)
    for i in range(n + 1):
        x = min(x1 - 0.01, max(x0 + 0.01, x0 + (x1 - x0) * i / n))
        best = None
        for a, b in zip(face, face[1:] + face[:1]):
            if (a[0] - x) * (b[0] - x) <= 0 and a[0] != b[0]:
                t = (x - a[0]) / (b[0] - a[0])
                y = a[1] + (b[1] - a[1]) * t
                best = y if best is None else max(best, y)
        if best is not None:
            out.append((x, best))
    return out


def draw_cake(s: Svg, shape, color=0, transform=None):
    face = top_face(shape)
    h = depth(shape)
    icing = ICING.get(color)
    if transform:
        s.raw(f'<g transform="{transform}">')
    # the side: the top swept down by h (each edge's band and the bottom), outlined as one shape
    quads = []
    for a, b in zip(face, face[1:] + face[:1]):
        q = [a, b, (b[0], b[1] + h), (a[0], a[1] + h)]
        if abs(signed_area(q)) > 0.01:
            quads.append(oriented(q))
    quads.append(oriented([(x, y + h) for x, y in face]))
    side = path_d(quads)
    side_fill = lin(s, None, None, 0, 0, 1, 0, stops=[(0, shade(SPONGE, 0.82)), (0.3, shade(SPONGE, 1.08)),
                                                      (0.75, SPONGE), (1, shade(SPONGE, 0.8))])
    s.raw(f'<path d="{side}" fill="{side_fill}" stroke="{outline_of(SPONGE)}" stroke-width="{s.lw * 2:.2f}" '
          'stroke-linejoin="round"/>')
    s.raw(f'<path d="{side}" fill="{side_fill}"/>')
    env = envelope(face)
    # a band of filling half way down
    mid = h * 0.52
    band = [(x, y + mid - 5) for x, y in env] + [(x, y + mid + 5) for x, y in reversed(env)]
    fill_col = shade(icing, 1.45) if icing else FILLING
    s.raw(f'<path d="{path_d([band])}" fill="{fill_col}"/>')
    s.raw(f'<path d="{path_d([[(x, y + mid + 5) for x, y in env]], closed=False)}" fill="none" '
          f'stroke="{shade(SPONGE, 0.78)}" stroke-width="1.6" opacity="0.7"/>')
    if icing:
        # icing running down the side from the top
        x0, x1 = env[0][0], env[-1][0]
        drops = []
        n = 7
        for k in range(n):
            xc = x0 + (x1 - x0) * (k + 0.5) / n + (7 if k % 2 else -5)
            drops.append((xc, 11 + 10 * ((k * 37) % 3), 9 + (k % 2) * 3))

        def drip(x):
            d = 7.0
            for xc, ln, wd in drops:
                u = (x - xc) / wd
                if abs(u) < 1:
                    d = max(d, 7 + ln * math.sqrt(1 - u * u))
            return min(d, h * 0.42)
        edge = [(x, y + drip(x)) for x, y in env]
        run = [(x, y - 3) for x, y in env] + list(reversed(edge))
        s.raw(f'<path d="{path_d([run])}" fill="{lin(s, icing, shade(icing, 0.92))}" stroke="{outline_of(icing)}" '
              f'stroke-width="{s.lw * 0.7:.2f}" stroke-linejoin="round"/>')
    # the top
    top = icing or SPONGE_TOP
    s.raw(f'<path d="{path_d([face])}" fill="{lin(s, shade(top, 1.18), top)}" stroke="{outline_of(top)}" '
          f'stroke-width="{s.lw:.2f}" stroke-linejoin="round"/>')
    xs = [p[0] for p in face]
    ys = [p[1] for p in face]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    s.ellipse(cx - (max(xs) - min(xs)) * 0.18, cy - (max(ys) - min(ys)) * 0.16, (max(xs) - min(xs)) * 0.16,
              (max(ys) - min(ys)) * 0.1, "#ffffff", stroke=None, opacity=0.3, light=False)
    if not icing:  # crumbs of the plain sponge
        for dx, dy in ((-0.22, 0.12), (0.2, 0.05), (0.05, -0.18), (0.3, -0.12), (-0.3, -0.05)):
            s.ellipse(cx + dx * (max(xs) - min(xs)), cy + dy * (max(ys) - min(ys)), 3, 2, shade(SPONGE, 0.85),
                      stroke=None, opacity=0.7, light=False)
    if transform:
        s.raw("</g>")


def cake(shape, color=0):
    return lambda s, w, h: draw_cake(s, shape, color)


def cake_token(shape):
    """The shape's token dragged from bar 1 (72 x 54): the plain cake, small."""
    def f(s, w, h):
        k = min(w / CW, h / CH)
        draw_cake(s, shape, 0, transform=f"translate({(w - CW * k) / 2:.2f},{(h - CH * k) / 2:.2f}) scale({k:.4f})")
    return f


def plate(s, w, h):
    """340 x 100: a round white plate seen from the front; the cake stands in its middle."""
    E(s, w / 2, h / 2 + 4, w / 2 - 3, h / 2 - 7, shade(P["porcelain"], 0.88), lw=3)
    E(s, w / 2, h / 2 - 2, w / 2 - 3, h / 2 - 9, P["porcelain"], light=False, lw=3)
    s.ellipse(w / 2, h / 2 - 1, w / 2 - 34, h / 2 - 20, shade(P["porcelain"], 0.95), stroke="#d3dee6", lw=2,
              light=False)
    s.ellipse(w * 0.3, h * 0.3, w * 0.12, h * 0.06, "#ffffff", stroke=None, opacity=0.8, light=False)


# --- the bowls ------------------------------------------------------------------------------------
BOWL = "#f7fbfd"
TILT = {1: 0, 2: 16, 3: 34, 4: 50, 5: 62}


def _bowl(s, cx, cy, deg, icing, fullness):
    """A mixing bowl tipped deg clockwise about its middle; fullness 0..1 of icing inside."""
    s.raw(f'<g transform="rotate({deg:.1f} {cx:.1f} {cy:.1f})">')
    rw, rh = 36, 10
    bowl_pts = [(cx + rw * math.cos(math.radians(a)), cy - 6 + 38 * math.sin(math.radians(a))) for a in range(0, 181, 10)]
    PG(s, bowl_pts, BOWL, light=True, stroke=outline_of(BOWL), lw=2.6)
    s.raw(f'<path d="{path_d([[(cx - rw + 8, cy + 8), (cx - rw + 20, cy + 22)]], closed=False)}" fill="none" '
          'stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.8"/>')
    R(s, cx - 14, cy + 28, 28, 6, shade(BOWL, 0.9), r=3, lw=2)
    # the rim and what is inside
    E(s, cx, cy - 6, rw, rh, shade(BOWL, 0.86), light=False, stroke=outline_of(BOWL), lw=2.6)
    if icing and fullness > 0:
        s.ellipse(cx, cy - 6 + (1 - fullness) * 2, rw - 4, rh - 3, lin(s, shade(icing, 1.15), icing),
                  stroke=outline_of(icing), lw=1.6, light=False)
        s.ellipse(cx - 12, cy - 8, 9, 2.5, "#ffffff", stroke=None, opacity=0.45, light=False)
    s.raw("</g>")


def _lip(cx, cy, deg):
    """Where the tipped bowl's right rim is, for the stream."""
    a = math.radians(deg)
    x, y = 36, -6
    return (cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a))


def bowl_frame(color):
    def f(s, w, h, i, n):
        icing = ICING[color]
        if i > 5:  # the folder's sixth file is the poured cream (its own picture entry)
            return
        deg = TILT[i]
        cx, cy = _bowl_at(deg)
        _bowl(s, cx, cy, deg, icing, 1.0 if i < 4 else 0.7)
        if i >= 3:
            lx, ly = _lip(cx, cy, deg)
            wdt = {3: 5, 4: 9, 5: 12}[i]
            end = h if i >= 4 else ly + 26
            stream = quad_pts((lx, ly), (lx + 12, ly + 8), (lx + 10, end), 10)
            s.raw(f'<path d="{path_d([stream], closed=False)}" fill="none" stroke="{outline_of(icing)}" '
                  f'stroke-width="{wdt + 3}" stroke-linecap="round"/>')
            s.raw(f'<path d="{path_d([stream], closed=False)}" fill="none" stroke="{icing}" '
                  f'stroke-width="{wdt}" stroke-linecap="round"/>')
            s.raw(f'<path d="{path_d([stream[:5]], closed=False)}" fill="none" stroke="#ffffff" '
                  f'stroke-width="{max(1.5, wdt * 0.25):.1f}" stroke-linecap="round" opacity="0.5"/>')
    return f


def _bowl_at(deg):
    """The bowl's middle: lower the more it tips, so its rim stays in the picture."""
    return 50 + deg * 0.05, 36 + deg * 0.18


def bowl_empty(s, w, h):
    cx, cy = _bowl_at(TILT[5])
    _bowl(s, cx, cy, TILT[5], None, 0)
    # the last of the icing is clinging to the rim
    lx, ly = _lip(cx, cy, TILT[5])
    s.ellipse(lx + 2, ly + 4, 4, 6, shade(P["grey"], 1.3), stroke=outline_of(P["grey"]), lw=1.2, light=False)


def poured(color):
    def f(s, w, h):
        """260 x 160, centred where the bowl was: the last of the icing falling to the cake."""
        icing = ICING[color]
        # the bowl (120 x 100) had its middle here; its lip in frame 5
        lx, ly = _lip(*_bowl_at(TILT[5]), TILT[5])
        lx, ly = lx - 60 + w / 2, ly - 50 + h / 2
        # a ribbon of icing falling from the lip, its front end rounded, a few drops round it
        stream = quad_pts((lx - 6, ly - 10), (lx + 14, ly + 10), (lx + 8, h - 18), 14)
        for width, paint in ((26, outline_of(icing)), (22, icing)):
            s.raw(f'<path d="{path_d([stream], closed=False)}" fill="none" stroke="{paint}" '
                  f'stroke-width="{width}" stroke-linecap="round"/>')
        head = stream[-1]
        E(s, head[0], head[1] - 1, 15, 15, icing, lw=2.2)
        s.raw(f'<path d="{path_d([stream[:8]], closed=False)}" fill="none" stroke="#ffffff" stroke-width="4" '
              'stroke-linecap="round" opacity="0.45"/>')
        for dx, dy, r in ((-30, 18, 5), (30, 26, 4.5), (-22, 40, 3.5), (34, 44, 3)):
            E(s, lx + 8 + dx, ly + dy, r, r * 1.25, icing, lw=1.5)
    return f


# --- the piping bags and the cream ----------------------------------------------------------------
def bag_frame(cream_id):
    def f(s, w, h, i, n):
        """60 x 110: a piping bag, its nozzle at the bottom middle (where the cream comes out)."""
        c = CREAM[cream_id]
        squeeze = (i - 1) / max(1, n - 1)  # 0, 0.5, 1
        bag = P["white"]
        top = 8 + squeeze * 6
        half = 25 - squeeze * 5
        body = spline([(w / 2 - half, top + 10), (w / 2 - half * 0.92, top + 40), (w / 2 - 9, h - 26),
                       (w / 2 + 9, h - 26), (w / 2 + half * 0.92, top + 40), (w / 2 + half, top + 10)], n=6)
        PG(s, body, shade(c, 1.08), light=True, lw=2.4)
        # the cream seen through the bag
        s.path(path_d([[(x, y) for x, y in body if y > top + 26 + squeeze * 6]]), c, stroke=None, opacity=0.75)
        s.ellipse(w / 2 - half * 0.45, top + 30, 4, 14, "#ffffff", stroke=None, opacity=0.5, light=False)
        # the twisted top
        twist = [(w / 2 - half + 2, top + 12), (w / 2 - 6, top - 2 + squeeze * 2), (w / 2 + 6, top - 2 + squeeze * 2),
                 (w / 2 + half - 2, top + 12)]
        PG(s, rounded(twist, 4), shade(bag, 0.95), lw=2.2)
        R(s, w / 2 - 7, max(1.5, top - 7 + squeeze * 2), 14, 8, P["kids_pink"], r=3, lw=1.8)
        # the metal nozzle
        noz = [(w / 2 - 9, h - 28), (w / 2 + 9, h - 28), (w / 2 + 4, h - 3), (w / 2 - 4, h - 3)]
        PG(s, rounded(noz, 2), P["chrome"], light=True, stroke=outline_of(P["steel"]), lw=2)
        for k in (-1, 0, 1):
            s.line(w / 2 + k * 3, h - 25, w / 2 + k * 1.6, h - 6, outline_of(P["chrome"]), lw=1)
        if i > 1:  # cream coming out of the nozzle
            r = 3 + squeeze * 3
            E(s, w / 2, h - r - 0.5, r + 1, r, c, lw=1.4)
    return f


def cream(cream_id):
    def f(s, w, h):
        """50 x 40: a swirl of piped cream standing on its bottom middle."""
        c = CREAM[cream_id]
        tiers = [(w / 2, h - 8, 21, 7.5), (w / 2, h - 17, 16, 7), (w / 2 - 1, h - 25, 11, 6)]
        for cx, cy, rx, ry in tiers:
            E(s, cx, cy, rx, ry, c, lw=1.8)
            s.ellipse(cx - rx * 0.35, cy - ry * 0.35, rx * 0.4, ry * 0.3, "#ffffff", stroke=None, opacity=0.5,
                      light=False)
        tip = [(w / 2 - 6, h - 28), (w / 2 + 3, h - 38), (w / 2 + 6, h - 27)]
        PG(s, rounded(tip, 3), c, lw=1.8)
    return f


# --- decorations ------------------------------------------------------------------------------------
def teddy(s, w, h):
    """150 x 150: a teddy bear sitting on the cake."""
    fur, light_fur = "#c98a5a", "#f0c9a0"
    E(s, w / 2, h - 40, 42, 38, fur, lw=3)  # body
    E(s, w / 2, h - 36, 25, 24, light_fur, light=False, lw=2)
    for sgn in (-1, 1):
        E(s, w / 2 + sgn * 30, h - 14, 17, 13, fur, lw=3)  # feet
        E(s, w / 2 + sgn * 32, h - 13, 9, 7, light_fur, light=False, lw=1.8)
        E(s, w / 2 + sgn * 44, h - 58, 12, 20, fur, lw=3)  # arms
        E(s, w / 2 + sgn * 30, 22, 13, 13, fur, lw=3)  # ears
        E(s, w / 2 + sgn * 30, 22, 7, 7, light_fur, light=False, lw=1.6)
    E(s, w / 2, 48, 36, 32, fur, lw=3)  # head
    E(s, w / 2, 60, 15, 11, light_fur, light=False, lw=2)
    E(s, w / 2, 55, 6, 4.5, P["ink"], stroke=None, light=False)
    s.path(f"M{w / 2 - 6:.1f},{64:.1f} Q{w / 2:.1f},{70:.1f} {w / 2 + 6:.1f},{64:.1f}", None, stroke=P["ink"], lw=2)
    for sgn in (-1, 1):
        E(s, w / 2 + sgn * 13, 42, 4, 4.5, P["ink"], stroke=None, light=False)
        s.ellipse(w / 2 + sgn * 13 - 1.2, 40.5, 1.4, 1.4, "#ffffff", stroke=None, light=False)
        s.ellipse(w / 2 + sgn * 24, 58, 5, 3, "#ff8fa0", stroke=None, opacity=0.7, light=False)
    bow = [(w / 2, 82), (w / 2 - 16, 74), (w / 2 - 16, 92), (w / 2, 84), (w / 2 + 16, 92), (w / 2 + 16, 74)]
    PG(s, rounded(bow, 3), P["tomato"], lw=2)
    E(s, w / 2, 83, 4, 4, P["tomato"], lw=1.6)


def rainbow(s, w, h):
    """150 x 130: a rainbow arch with a cloud at each foot."""
    cols = ["#ff6b6b", "#ffa94d", "#ffe066", "#8ce99a", "#74c0fc", "#b197fc"]
    cx, cy = w / 2, h - 22
    for k, c in enumerate(cols):
        r = 62 - k * 8
        d = path_d([arc_pts(cx, cy, r, r * 1.45, 180, 360, 30)], closed=False)
        s.raw(f'<path d="{d}" fill="none" stroke="{outline_of(c)}" stroke-width="9.5"/>')
        s.raw(f'<path d="{d}" fill="none" stroke="{c}" stroke-width="7"/>')
    for x in (cx - 46, cx + 46):
        blob = spline([(x - 26, h - 6), (x - 24, h - 22), (x - 8, h - 34), (x + 10, h - 30), (x + 24, h - 20),
                       (x + 26, h - 6)], n=6)
        PG(s, blob, P["white"], lw=2.6)


def strawberry(s, w, h):
    """90 x 90: a strawberry standing on its tip... on its side, leaves up."""
    body = spline([(w / 2, h - 4), (w / 2 - 30, h - 34), (w / 2 - 34, 34), (w / 2, 24), (w / 2 + 34, 34),
                   (w / 2 + 30, h - 34)], n=8)
    s.path(path_d([body]), rad(s, shade(P["tomato"], 1.25), P["tomato"], 0.4, 0.35, 0.8), stroke=outline_of(P["tomato"]),
           lw=2.8, light=False)
    for x, y in ((-16, 40), (0, 46), (16, 40), (-20, 56), (-6, 62), (8, 62), (22, 56), (-12, 72), (4, 76), (14, 70)):
        s.ellipse(w / 2 + x, y, 1.8, 2.6, "#ffe9a8", stroke=None, light=False)
    leaves = []
    for k in range(5):
        a = math.radians(-90 + (k - 2) * 38)
        leaves.append((w / 2 + math.cos(a) * 22, 26 + math.sin(a) * 12))
        b = math.radians(-90 + (k - 2) * 38 + 19)
        leaves.append((w / 2 + math.cos(b) * 8, 26 + math.sin(b) * 5))
    PG(s, rounded(leaves, 2), P["leaf"], lw=2.2)
    R(s, w / 2 - 2.5, 4, 5, 14, P["leaf_dark"], r=2, lw=1.5)
    s.ellipse(w / 2 - 14, 40, 6, 9, "#ffffff", stroke=None, opacity=0.35, light=False)


def candles(s, w, h):
    """100 x 100: three candles with their flames."""
    for x, top, c in ((22, 40, P["kids_blue"]), (50, 26, P["kids_pink"]), (78, 44, P["kids_green"])):
        R(s, x - 8, top, 16, h - top - 3, c, r=4, lw=2.2)
        for yy in range(int(top) + 10, h - 6, 12):
            s.line(x - 7, yy + 5, x + 7, yy - 1, "#ffffff", lw=3, opacity=0.7)
        s.line(x, top - 1, x, top - 7, P["ink"], lw=1.8)
        flame = spline([(x, top - 26), (x + 7, top - 12), (x, top - 5), (x - 7, top - 12)], n=6)
        PG(s, flame, "#ffb347", stroke="#f0852a", lw=1.6)
        E(s, x, top - 11, 3, 5, "#fff2a8", stroke=None, light=False)


def cherries(s, w, h):
    """100 x 90: a pair of cherries on their stalks with a leaf."""
    s.path(f"M{30:.1f},{h - 30:.1f} Q{38:.1f},{30:.1f} {58:.1f},{10:.1f}", None, stroke="#5b8f2f", lw=3.2)
    s.path(f"M{72:.1f},{h - 28:.1f} Q{70:.1f},{36:.1f} {58:.1f},{10:.1f}", None, stroke="#5b8f2f", lw=3.2)
    leaf = spline([(58, 10), (76, 2), (92, 10), (76, 20)], n=6)
    PG(s, leaf, P["leaf"], lw=2)
    for x, y in ((30, h - 24), (72, h - 22)):
        s.ellipse(x, y, 21, 20, rad(s, "#ff6b7a", "#c8223a", 0.35, 0.3, 0.8), stroke="#8a1426", lw=2.6, light=False)
        s.ellipse(x - 8, y - 8, 5, 4, "#ffffff", stroke=None, opacity=0.7, light=False)


def lollipop(s, w, h):
    """100 x 110: a swirly lollipop on its stick."""
    R(s, w / 2 - 4, 56, 8, h - 58, P["white"], r=3, lw=2)
    cx, cy, r = w / 2, 36, 33
    E(s, cx, cy, r, r, P["kids_pink"], lw=2.8)
    sw = []
    for k in range(60):
        t = k / 59
        a = t * 4.2 * math.pi
        rr = r * 0.92 * t
        sw.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    s.raw(f'<path d="{path_d([sw], closed=False)}" fill="none" stroke="#ffffff" stroke-width="6" '
          'stroke-linecap="round"/>')
    s.ellipse(cx - 12, cy - 14, 8, 5, "#ffffff", stroke=None, opacity=0.5, light=False)
    bow = [(w / 2, 62), (w / 2 - 14, 54), (w / 2 - 14, 72), (w / 2, 64), (w / 2 + 14, 72), (w / 2 + 14, 54)]
    PG(s, rounded(bow, 3), P["kids_blue"], lw=2)


# --- the popup's frame and cells ----------------------------------------------------------------------
def frame(s, w, h):
    """900 x 660: the kitchen table the cake is made on. Bars (108 x 552) at x 26, 141 (shapes,
    icings) and 651, 766 (cream, decorations), y 54..606; the cake in the middle at (450, 360)."""
    wall = "#ffd9a0"
    R(s, 4, 4, w - 8, h - 8, P["mustard"], r=48, lw=4)
    s.rect(16, 14, w - 32, 44, "#ffffff", r=22, stroke=None, opacity=0.22, light=False)
    # the middle: a checked tablecloth under a warm wall
    R(s, 258, 34, 384, 592, wall, r=26, lw=3)
    cloth_top = 452
    panel = oriented(rrect_pts(260, 36, 380, 588, 24))
    cloth = clip_convex(oriented([(250, cloth_top), (650, cloth_top), (650, 640), (250, 640)]), panel)
    s.path(path_d([cloth]), "#ffffff", stroke=None)
    squares = []
    for ix in range(0, 384, 24):
        for iy in range(0, 192, 24):
            if (ix // 24 + iy // 24) % 2 == 0:
                sq = oriented([(258 + ix, cloth_top + iy), (282 + ix, cloth_top + iy), (282 + ix, cloth_top + iy + 24),
                               (258 + ix, cloth_top + iy + 24)])
                part = clip_convex(sq, cloth)
                if len(part) >= 3:
                    squares.append(part)
    s.path(path_d(squares), "#f28b7a", stroke=None, opacity=0.85)
    s.rect(258, 34, 384, 592, "none", r=26, stroke=outline_of(wall), lw=3, light=False)
    s.line(262, cloth_top, 638, cloth_top, shade("#f28b7a", 0.7), lw=3)
    # bunting along the top of the wall
    pts = []
    for k in range(9):
        x = 282 + k * 42
        pts.append((x, 60 + 10 * math.sin(k * 0.7)))
    s.path(path_d([pts], closed=False), None, stroke=P["walnut"], lw=2)
    cols = [P["kids_pink"], P["kids_yellow"], P["kids_blue"], P["kids_green"]]
    for k, (x, y) in enumerate(pts[:-1]):
        x2, y2 = pts[k + 1]
        tri = [(x + 4, y + 1), (x2 - 4, y2 + 1), ((x + x2) / 2, (y + y2) / 2 + 26)]
        PG(s, rounded(tri, 3), cols[k % 4], lw=1.8)
    # troughs behind the four bars
    for x in (26, 141, 651, 766):
        s.rect(x - 4, 50, 116, 560, shade(P["mustard"], 0.8), r=22, stroke=outline_of(P["mustard"]), lw=2.5,
               light=False)
        s.rect(x, 54, 108, 552, shade(P["mustard"], 1.35), r=18, stroke=None, light=False)


def cell(base_col, edge, ring=None):
    def f(s, w, h):
        R(s, 2, 2, w - 4, h - 4, base_col, r=16, stroke=edge, lw=2.5)
        s.rect(8, 8, w - 16, h - 16, shade(base_col, 0.94), r=11, stroke=None, light=False)
        s.rect(10, 9, w - 20, (h - 18) * 0.35, "#ffffff", r=8, stroke=None, opacity=0.35, light=False)
        if ring:
            s.rect(4.5, 4.5, w - 9, h - 9, "none", r=14, stroke=ring, lw=3.5, light=False)
    return f


# --- in the kitchen -------------------------------------------------------------------------------------
def tray(s, w, h):
    """130 x 48: the cake stand; a cake stands on its plate, 42.7 up from the bottom."""
    E(s, w / 2, h - 5, 30, 4, P["shadow"], stroke=None, light=False, opacity=0.2)
    foot = [(w / 2 - 28, h - 3), (w / 2 - 20, h - 11), (w / 2 + 20, h - 11), (w / 2 + 28, h - 3)]
    PG(s, rounded(foot, 3), shade(P["porcelain"], 0.9), light=True, lw=2)
    stem = [(w / 2 - 8, h - 10), (w / 2 - 5, 14), (w / 2 + 5, 14), (w / 2 + 8, h - 10)]
    PG(s, rounded(stem, 2), P["porcelain"], light=True, lw=2)
    E(s, w / 2, 11, w / 2 - 3, 6.5, shade(P["porcelain"], 0.9), lw=2.2)
    E(s, w / 2, 8, w / 2 - 3, 5, P["porcelain"], light=False, lw=2.2)
    s.line(18, 7, 50, 6, "#ffffff", lw=2, opacity=0.9)


def book(s, w, h):
    """70 x 56: the cake book, a recipe book with a cake on its cover."""
    R(s, 6, 8, w - 10, h - 12, "#fff6e6", r=4, lw=2)  # pages
    R(s, 3, 4, w - 12, h - 10, P["kids_pink"], r=5, lw=2.4)  # cover
    R(s, 3, 4, 9, h - 10, shade(P["kids_pink"], 0.8), r=3, lw=2)  # spine
    draw_cake(s, 1, 1, transform=f"translate(20,14) scale({36 / CW:.4f})")
    s.ellipse(38, 13, 2.5, 2.5, P["tomato"], stroke=outline_of(P["tomato"]), lw=1, light=False)


DRAWINGS: dict = {
    F + "ui/frame.png": frame,
    F + "ui/grid1.png": cell("#fff6e0", "#d9a85a"),
    F + "ui/grid2.png": cell("#fff1b8", "#e08a1e", ring="#ff9f1c"),
    F + "base.png": plate,
    F + "2/bowl.png": bowl_empty,
    "floor1/static/cake/tray.png": tray,
    "floor1/static/cake/book.png": book,
    "floor1/static/cake/nophoto.png": cake_token(1),
}
for _s in range(1, 7):
    DRAWINGS[F + f"1/{_s}/1.png"] = cake(_s)
    DRAWINGS[F + f"1/{_s}/2.png"] = cake_token(_s)
    for _c in range(1, 7):
        DRAWINGS[F + f"color/{_c}/{_s}.png"] = cake(_s, _c)
for _c in range(1, 7):
    DRAWINGS[F + f"2/{_c}/"] = bowl_frame(_c)
    DRAWINGS[F + f"2/{_c}/6.png"] = poured(_c)  # after its folder: the sixth file is this picture
    DRAWINGS[F + f"3/{_c}/"] = bag_frame(_c)
    DRAWINGS[F + f"cream/{_c}.png"] = cream(_c)
for _k, _fn in enumerate((teddy, rainbow, strawberry, candles, cherries, lollipop), start=1):
    DRAWINGS[F + f"4/{_k}.png"] = _fn
