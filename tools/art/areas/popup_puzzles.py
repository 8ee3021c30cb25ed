"""The picture puzzles: the popup's frame, window, board pictures, the pieces cut from each of the
five pictures, the cells, dots and buttons; the puzzle mat on the ground floor and the board-game
carpet upstairs (docs/popups-and-bars.md).

A board (530 x 400) stacks, from the back: ui/bg.png tinted to half its brightness, the faint
guide p/0_1.png at opacity 120 (the picture with the pieces' outlines dashed on it), the rim
p/13.png, the placed pieces p/i_2.png, the completed picture p/complete.png (shown once all
twelve are in) and ui/line.png on top. Every piece is the picture itself cut along its outline
(_puzzle_cut_h27), drawn at the offset of its box, so placed pieces show the picture whole.
"""
from __future__ import annotations

import math

from areas._common_h27 import (C, D, E, PG, R, Scene, arc_pts, ellipse_pts, glow, lin, path_d, rad, ring_of,
                         rounded, rrect_pts, spline, star_pts)
from areas._puzzle_cut_h27 import (BOARD_H, BOARD_W, PIECE_H, PIECE_W, THUMB_H, THUMB_W, X0, Y0, box, pieces)
from areas._puzzle_scenes_h27 import SCENES
from style import P, hexof, outline_of, rgb, shade

F = "floor1/static/popup/puzzles/"

# The board's colours. bg.png is drawn tinted (128, 128, 128) and the guide at opacity 120 over
# it, so the margin round the picture shows as their mix; the completed picture paints that mix.
BG = "#fbf3e4"
GUIDE_MARGIN = "#f3dcb2"
RIM = "#c98d5a"
RIM_IN = 10


def _seen_margin():
    a = 120 / 255
    g = rgb(GUIDE_MARGIN)
    b = rgb(BG)
    return hexof(*(a * gv + (1 - a) * bv * 128 / 255 for gv, bv in zip(g, b)))


_scenes: dict = {}


def scene(p) -> Scene:
    if p not in _scenes:
        _scenes[p] = SCENES[p]().shift(X0, Y0)
    return _scenes[p]


def _area_parts():
    from areas._puzzle_cut_h27 import X1, Y1
    pts = [(X0, Y0), (X1, Y0), (X1, Y1), (X0, Y1)]
    return [(pts, (X0, Y0, X1, Y1))]


def _rim(s):
    """The tray's wooden rim round the hole of 13.png (opaque to the board's edges)."""
    w, h, k = BOARD_W, BOARD_H, RIM_IN
    outer = f"M0,0 L{w},0 L{w},{h} L0,{h} Z"
    inner = f"M{k},{k} L{k},{h - k} L{w - k},{h - k} L{w - k},{k} Z"
    s.raw(f'<path d="{outer} {inner}" fill="{lin(s, shade(RIM, 1.15), shade(RIM, 0.9))}" fill-rule="evenodd"/>')
    s.raw(f'<path d="M{k + 1},{k + 1} L{w - k - 1},{k + 1} L{w - k - 1},{h - k - 1} L{k + 1},{h - k - 1} Z" '
          f'fill="none" stroke="{shade(RIM, 0.7)}" stroke-width="2"/>')
    s.raw(f'<path d="M1.5,1.5 L{w - 1.5},1.5 L{w - 1.5},{h - 1.5} L1.5,{h - 1.5} Z" fill="none" '
          f'stroke="{shade(RIM, 1.3)}" stroke-width="1.5" opacity="0.8"/>')


def _cut_lines(s, color, width, dash, opacity=1.0):
    for i, (pts, _) in pieces().items():
        s.raw(f'<path d="{path_d([pts])}" fill="none" stroke="{color}" stroke-width="{width}" '
              f'stroke-dasharray="{dash}" stroke-linejoin="round" stroke-linecap="round"'
              + (f' opacity="{opacity:.2f}"' if opacity < 1 else "") + "/>")


def _picture_frame(s):
    from areas._puzzle_cut_h27 import X1, Y1
    s.raw(f'<rect x="{X0 - 1.5:.1f}" y="{Y0 - 1.5:.1f}" width="{X1 - X0 + 3:.1f}" height="{Y1 - Y0 + 3:.1f}" '
          f'rx="2" fill="none" stroke="{shade(RIM, 0.75)}" stroke-width="3"/>')


def washed(c):
    """The guide's colours: mostly grey, so the empty places read as empty next to the pieces."""
    r, g, b = rgb(c)
    y = 0.3 * r + 0.59 * g + 0.11 * b
    return hexof(*(min(1.0, (0.3 * v + 0.7 * y) * 1.08) for v in (r, g, b)))


def guide(p):
    def f(s, w, h):
        s.raw(f'<rect width="{w}" height="{h}" fill="{GUIDE_MARGIN}"/>')
        scene(p).draw(s, parts=_area_parts(), recolor=washed)
        _cut_lines(s, "#ffffff", 2.4, "7 5")
        _picture_frame(s)
    return f


def complete(p):
    def f(s, w, h):
        s.raw(f'<rect width="{w}" height="{h}" fill="{_seen_margin()}"/>')
        scene(p).draw(s, parts=_area_parts())
        _picture_frame(s)
        # a few stars round the finished picture
        for x, y, r in ((21, 21, 7), (509, 21, 7), (21, 379, 7), (509, 379, 7), (265, 22, 6), (265, 378, 6)):
            s.raw(f'<path d="{path_d([star_pts(x, y, r, r * 0.45, 5, -90)])}" fill="{P["sun"]}" '
                  f'stroke="#e39a18" stroke-width="1.2" stroke-linejoin="round"/>')
        _rim(s)
    return f


def base(p):
    def f(s, w, h):
        _rim(s)
    return f


def piece(p, i, thumb=False):
    def f(s, w, h):
        pts, parts = pieces()[i]
        bx, by = box(i)
        if thumb:
            k = min(THUMB_W / PIECE_W, THUMB_H / PIECE_H)
            ox, oy = (THUMB_W - PIECE_W * k) / 2, (THUMB_H - PIECE_H * k) / 2
            tr = f"translate({ox:.2f},{oy:.2f}) scale({k:.4f}) translate({-bx:.2f},{-by:.2f})"
        else:
            tr = f"translate({-bx:.2f},{-by:.2f})"
        scene(p).draw(s, parts=parts, transform=tr)
        # the piece's own edge: a thin dark cut with a light bevel inside
        s.raw(f'<g transform="{tr}">')
        inner = ring_of(pts, 0.1)[0]
        s.raw(f'<path d="{path_d([pts])}" fill="none" stroke="#ffffff" stroke-width="{4.4 if not thumb else 5.5}" '
              f'opacity="0.35" stroke-linejoin="round"/>')
        s.raw(f'<path d="{path_d([pts])}" fill="none" stroke="{P["ink"]}" stroke-width="{1.8 if not thumb else 3}" '
              f'opacity="0.7" stroke-linejoin="round"/>')
        del inner
        s.raw("</g>")
    return f


# --- the popup's own pictures ----------------------------------------------------------------------
def window(s, w, h):
    s.rect(0, 0, w, h, "#ffffff", r=14, stroke=None, light=False)


def bg(s, w, h):
    s.rect(0, 0, w, h, BG, r=0, stroke=None, light=False)


def line(s, w, h):
    """Over the board: its outer edge only. The manifest's holes (a grid of straight cuts) do not
    follow the pieces' outlines, so the cut lines are on the guide and the pieces; inside the
    border this picture stays clear, holes and strips alike."""
    s.raw(f'<path d="M0,0 L{w},0 L{w},{h} L0,{h} Z M2,2 L2,{h - 2} L{w - 2},{h - 2} L{w - 2},2 Z" '
          f'fill="{shade(RIM, 0.6)}" fill-rule="evenodd"/>')


def cell(base_col, edge=None, hi=None):
    def f(s, w, h):
        R(s, 2, 2, w - 4, h - 4, base_col, r=16, stroke=edge or outline_of(base_col), lw=2.5)
        s.rect(8, 8, w - 16, h - 16, shade(base_col, 0.93), r=11, stroke=None, light=False)
        s.rect(10, 9, w - 20, (h - 18) * 0.35, "#ffffff", r=8, stroke=None, opacity=0.35, light=False)
        if hi:
            s.rect(3.5, 3.5, w - 7, h - 7, "none", r=15, stroke=hi, lw=3, light=False)
    return f


def btn(s, w, h):
    """The right-hand page button (the left one is the same picture flipped)."""
    R(s, 3, 3, w - 6, h - 6, "#ff9f43", r=18, lw=2.5)
    s.rect(8, 8, w - 16, (h - 16) * 0.4, "#ffffff", r=10, stroke=None, opacity=0.3, light=False)
    arrow = rounded([(w * 0.34, h * 0.3), (w * 0.72, h * 0.5), (w * 0.34, h * 0.7)], 4)
    PG(s, arrow, "#ffffff", stroke="#c7651b", lw=2.4)


def dot(color, edge):
    def f(s, w, h):
        E(s, w / 2, h / 2, w / 2 - 2.5, h / 2 - 2.5, color, stroke=edge, lw=3)
        s.ellipse(w / 2 - 5, h / 2 - 6, 7, 5, "#ffffff", stroke=None, opacity=0.55, light=False)
    return f


def dot_done(s, w, h):
    pts = star_pts(w / 2, h / 2 + 0.8, w / 2 - 1.2, w * 0.22, 5, -90, 1.2)
    s.path(path_d([pts]), glow(s, P["sun"], 1.2), stroke="#d98a10", lw=1.5, light=False)


def frame(s, w, h):
    """800 x 460: the window (65..595 x 38..438), the page buttons' pads either side, the bar's
    trough on the right (671..779 x 48..425), the dots below the window."""
    body = P["kids_blue"]
    R(s, 4, 4, w - 8, h - 8, body, r=44, lw=4)
    s.rect(16, 14, w - 32, 40, "#ffffff", r=20, stroke=None, opacity=0.25, light=False)
    # the window's wooden surround
    R(s, 52, 25, 556, 426, "#e7b97f", r=22, lw=3)
    s.rect(60, 33, 540, 410, shade("#e7b97f", 0.72), r=16, stroke=None, light=False)
    # the trough of the pieces' bar
    R(s, 662, 38, 126, 397, shade(body, 0.82), r=22, stroke=outline_of(body), lw=3, light=False)
    s.rect(668, 44, 114, 385, shade(body, 1.35), r=17, stroke=None, light=False)
    # pads under the buttons
    for x in (2, 598):
        s.rect(x + 2, 180, 58, 100, shade(body, 0.9), r=22, stroke=None, opacity=0.6, light=False)
    # little puzzle pieces as a motif in the corners
    for x, y, c in ((26, 30, P["kids_yellow"]), (24, 418, P["kids_pink"]), (632, 424, P["kids_green"])):
        s.rect(x - 9, y - 9, 18, 18, c, r=4, stroke=outline_of(c), lw=1.6, light=False)
        s.ellipse(x + 11, y, 4.5, 4.5, c, stroke=outline_of(c), lw=1.6, light=False)
        s.ellipse(x, y + 11, 4.5, 4.5, c, stroke=outline_of(c), lw=1.6, light=False)
        s.rect(x - 7.5, y - 7.5, 15, 15, c, r=3, stroke=None, light=False)


# --- the openers in the house --------------------------------------------------------------------
def mat(s, w, h):
    """The puzzle mat, 203 x 100, in perspective; its top is the quadrilateral the code names
    ((50, 32), (173, 32), (140, 87), (22, 87) up from the bottom), with a box of puzzle on it."""
    def up(x, y):
        return (x, h - y)
    shadow = [up(14, 10), up(190, 10), up(190, 4), up(14, 4)]
    s.ellipse(w / 2 + 6, h - 10, 92, 9, P["shadow"], stroke=None, opacity=0.18, light=False)
    top = [up(44, 26), up(184, 26), up(150, 94), up(12, 94)]
    side = [up(44, 26), up(184, 26), up(184, 16), up(44, 16)]
    PG(s, rounded(side, 3), shade("#6fb7ff", 0.75), lw=2.5)
    PG(s, rounded([up(12, 94), up(44, 26), up(44, 16), up(10, 84)], 3), shade("#6fb7ff", 0.65), lw=2.5)
    PG(s, rounded(top, 5), "#6fb7ff", light=True, lw=2.5)
    # four coloured squares of a puzzle printed on the mat
    cols = [P["kids_yellow"], P["kids_pink"], P["kids_green"], P["kids_purple"]]

    def lerp(a, b, t):
        return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
    for k, c in enumerate(cols):
        i, j = k % 2, k // 2
        a = lerp(lerp(top[3], top[0], 0.15 + j * 0.36), lerp(top[2], top[1], 0.15 + j * 0.36), 0.12 + i * 0.4)
        b = lerp(lerp(top[3], top[0], 0.15 + j * 0.36), lerp(top[2], top[1], 0.15 + j * 0.36), 0.46 + i * 0.4)
        c2 = lerp(lerp(top[3], top[0], 0.45 + j * 0.36), lerp(top[2], top[1], 0.45 + j * 0.36), 0.46 + i * 0.4)
        d = lerp(lerp(top[3], top[0], 0.45 + j * 0.36), lerp(top[2], top[1], 0.45 + j * 0.36), 0.12 + i * 0.4)
        PG(s, rounded([a, b, c2, d], 3), c, lw=1.6)
    s.path(path_d([[up(20, 90), up(146, 90)]], closed=False), None, stroke="#ffffff", lw=2, opacity=0.5)


def mat_glow(s, w, h):
    """The mat's pulsing glow (drawn over it): a soft gold halo round its edge, clear inside."""
    g = rad(s, None, None, cx=0.5, cy=0.5, r=0.5,
            stops=[(0, "#fff3b0", 0.0), (0.62, "#fff3b0", 0.0), (0.8, "#ffe066", 0.55), (1, "#ffe066", 0.0)])
    s.ellipse(w / 2, h / 2, w / 2, h / 2, g, stroke=None, light=False)
    for x, y in ((24, 20), (176, 24), (30, 70), (168, 72), (100, 8)):
        from style import sparkle
        sparkle(s, x, y, 5, "#fffbe0")


def carpet(s, w, h):
    """The board-game carpet, 400 x 200, lying on the floor seen from the front: a rounded rug
    with a path of coloured squares round a middle."""
    top = [(60, 18), (340, 18), (394, 190), (6, 190)]
    s.ellipse(w / 2, 192, 196, 8, P["shadow"], stroke=None, opacity=0.15, light=False)
    PG(s, rounded(top, 18), P["rug"], light=True, lw=3.5)
    inner = [(76, 30), (324, 30), (370, 178), (30, 178)]
    PG(s, rounded(inner, 12), "#f6ecd6", lw=2)

    def lerp(a, b, t):
        return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)

    def at(u, v):  # u across 0..1, v from back 0 to front 1
        left = lerp(inner[0], inner[3], v)
        right = lerp(inner[1], inner[2], v)
        return lerp(left, right, u)
    cols = [P["tomato"], P["kids_yellow"], P["kids_green"], P["kids_blue"], P["kids_purple"], P["kids_pink"]]
    n_u, n_v = 8, 5
    k = 0
    for iu in range(n_u):
        for iv in range(n_v):
            if 0 < iu < n_u - 1 and 0 < iv < n_v - 1:
                continue
            u0, u1 = iu / n_u + 0.008, (iu + 1) / n_u - 0.008
            v0, v1 = iv / n_v + 0.015, (iv + 1) / n_v - 0.015
            q = [at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)]
            c = cols[k % len(cols)]
            k += 1
            PG(s, rounded(q, 3), c, lw=1.4)
    # the middle: a star and a dice
    m = at(0.5, 0.5)
    s.path(path_d([[(x, m[1] + (y - m[1]) * 0.6) for x, y in star_pts(m[0] - 40, m[1], 26, 11, 5, -90)]]),
           P["sun"], stroke="#d9961a", lw=2, light=False)
    R(s, m[0] + 14, m[1] - 18, 40, 32, "#ffffff", r=7, lw=2)
    for dx, dy in ((24, -9), (34, -2), (44, 5)):
        s.ellipse(m[0] + dx, m[1] + dy, 3.2, 2.6, P["ink"], stroke=None, light=False)
    # fringe at the front
    for x in range(16, 388, 14):
        s.line(x, 190, x - 1, 197, outline_of(P["rug"]), lw=2.2)


def chess(color):
    def f(s, w, h):
        """A playing piece (44 x 70): a pawn on a round foot."""
        s.ellipse(w / 2, h - 6, 19, 5, P["shadow"], stroke=None, opacity=0.2, light=False)
        foot = spline([(4, h - 8), (6, h - 18), (w - 6, h - 18), (w - 4, h - 8), (w / 2, h - 3)], n=6)
        PG(s, foot, shade(color, 0.85), lw=2.2)
        body = [(w / 2 - 7, 30), (w / 2 + 7, 30), (w / 2 + 13, h - 16), (w / 2 - 13, h - 16)]
        PG(s, rounded(body, 4), color, light=True, lw=2.2)
        R(s, w / 2 - 12, 27, 24, 7, shade(color, 0.9), r=3.5, lw=2)
        E(s, w / 2, 17, 12, 12, color, lw=2.2)
        s.ellipse(w / 2 - 4, 13, 4, 3, "#ffffff", stroke=None, opacity=0.55, light=False)
    return f


def carpet_light(s, w, h):
    """The carpet's glow behind it (430 x 230): a soft warm light showing round its edges."""
    g = rad(s, None, None, cx=0.5, cy=0.5, r=0.5,
            stops=[(0, "#fff1a8", 0.5), (0.8, "#ffe27a", 0.45), (1, "#ffe27a", 0.0)])
    s.ellipse(w / 2, h / 2, w / 2, h / 2, g, stroke=None, light=False)


DRAWINGS: dict = {
    F + "ui/frame.png": frame,
    F + "ui/bg.png": bg,
    F + "ui/line.png": line,
    F + "ui/grid.png": cell("#fff6e0", edge="#d9b27c"),
    F + "ui/btn.png": btn,
    F + "ui/dot.png": dot("#c9c4bd", "#8f8a84"),
    F + "ui/dot_front.png": dot("#ff9f43", "#c7651b"),
    F + "ui/dot_done.png": dot_done,
    F + "1/0.png": window,
    "floor1/static/puzzle/1.png": mat,
    "floor1/static/puzzle/4.png": mat_glow,
    "floor2/static/monolopy/carpet.png": carpet,
    "floor2/static/monolopy/chess1.png": chess(P["kids_blue"]),
    "floor2/static/monolopy/chess2.png": chess(P["tomato"]),
    "floor2/static/monolopy/light.png": carpet_light,
}
for _p in range(1, 6):
    DRAWINGS[F + f"{_p}/0_1.png"] = guide(_p)
    DRAWINGS[F + f"{_p}/13.png"] = base(_p)
    DRAWINGS[F + f"{_p}/complete.png"] = complete(_p)
    for _i in range(1, 13):
        DRAWINGS[F + f"{_p}/{_i}_2.png"] = piece(_p, _i)
        DRAWINGS[F + f"{_p}/{_i}_1.png"] = piece(_p, _i, thumb=True)
