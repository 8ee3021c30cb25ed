"""How the five picture puzzles are cut: twelve jigsaw pieces on the 530 x 400 board.

The pieces are fixed by the code: piece i's picture (136 x 130) is drawn centred on slot i
(PuzzlesBase::kSlots, y up from the board's bottom). So each piece must lie inside its own box
and the twelve must tile the picture. The picture fills X0..X1 x Y0..Y1 (the largest rectangle
every edge piece reaches); tabs sit only where two boxes overlap enough for one, so some edges
are straight, and where two boxes barely meet (pieces 6|7, and 4 over 7) the cut runs along
their common edge.
"""
from __future__ import annotations

import math

from areas._common_h27 import clean, convex_parts, signed_area

BOARD_W, BOARD_H = 530, 400
PIECE_W, PIECE_H = 136, 130
THUMB_W, THUMB_H = 76, 70
SLOTS = [(97.3, 318.2), (203.3, 303.7), (310.7, 304.1), (433.1, 318.1),
         (82.8, 212.4), (203.1, 183.3), (339.5, 183.2), (447.3, 212.0),
         (97.6, 93.8), (203.5, 79.6), (310.8, 79.5), (433.1, 94.0)]
X0, X1, Y0, Y1 = 32.0, 498.0, 34.0, 368.0


def box(i):
    """Piece i's picture box on the board, (left, top) in picture points (y down)."""
    sx, sy = SLOTS[i - 1]
    return (sx - PIECE_W / 2, (BOARD_H - sy) - PIECE_H / 2)


def _tab(p, q, n, depth):
    """A straight cut p -> q with a jigsaw tab in its middle towards the unit normal n."""
    ux, uy = q[0] - p[0], q[1] - p[1]
    ln = math.hypot(ux, uy)
    ux, uy = ux / ln, uy / ln
    mx, my = (p[0] + q[0]) / 2, (p[1] + q[1]) / 2
    r = depth * 0.46
    w = depth * 0.28
    h = math.sqrt(r * r - w * w)
    cx, cy = mx + n[0] * (depth - r), my + n[1] * (depth - r)

    def at(a, b):  # a along the cut, b along the normal, from the head's centre
        return (cx + ux * a + n[0] * b, cy + uy * a + n[1] * b)
    pts = [p, (mx - ux * (w + 2.5), my - uy * (w + 2.5)),
           (mx - ux * w + n[0] * 1.2, my - uy * w + n[1] * 1.2)]
    t0 = math.atan2(-h, -w)
    t1 = math.atan2(-h, w) - 2 * math.pi
    steps = 20
    for k in range(steps + 1):
        t = t0 + (t1 - t0) * k / steps
        pts.append(at(r * math.cos(t), r * math.sin(t)))
    pts += [(mx + ux * w + n[0] * 1.2, my + uy * w + n[1] * 1.2), (mx + ux * (w + 2.5), my + uy * (w + 2.5)), q]
    return pts


def vcut(x, ya, yb, tab=None):
    if not tab:
        return [(x, ya), (x, yb)]
    side, d = tab
    return _tab((x, ya), (x, yb), (1, 0) if side == "right" else (-1, 0), d)


def hcut(xa, xb, y, tab=None):
    if not tab:
        return [(xa, y), (xb, y)]
    side, d = tab
    return _tab((xa, y), (xb, y), (0, 1) if side == "down" else (0, -1), d)


# Between the top and middle rows, left to right (steps where the boxes' edges move).
H1 = (hcut(X0, 140.3, 125.3, ("down", 19)) + [(143, 125.3), (143, 156.5), (146, 156.5), (247, 156.5),
      (271.3, 156.5), (377.5, 156.5), (377.5, 149.2), (380.5, 149.2), (380.5, 144)]
      + hcut(380.5, X1, 144, ("up", 18.5)))
# Between the middle and bottom rows.
H2 = ([(X0, 247), (146, 247), (153, 247), (153, 258.5)] + hcut(160, 247, 258.5, ("down", 19))
      + hcut(271.3, 372, 258.5, ("down", 19)) + [(376, 258.5), (376, 247), (380.5, 247), (X1, 247)])
V = {
    (1, 2): vcut(140.3, Y0, 125.3, ("right", 20)),
    (2, 3): vcut(247, Y0, 156.5, ("right", 20)),
    (3, 4): vcut(377.5, Y0, 149.2),
    (5, 6): vcut(146, 156.5, 247),
    (6, 7): vcut(271.3, 156.5, 258.5),
    (7, 8): vcut(380.5, 149.2, 247, ("right", 22)),
    (9, 10): vcut(160, 258.5, Y1, ("left", 20)),
    (10, 11): vcut(247, 258.5, Y1, ("right", 20)),
    (11, 12): vcut(372, 258.5, Y1),
}


def _sub(line, a, b):
    def find(p):
        for i, q in enumerate(line):
            if math.dist(p, q) < 1e-6:
                return i
        raise ValueError(f"{p} is no corner of the cut")
    i, j = find(a), find(b)
    assert i <= j, (a, b)
    return line[i:j + 1]


def _rev(line):
    return list(reversed(line))


def _join(*runs):
    pts = []
    for r in runs:
        pts += r
    return clean(pts)


def outlines():
    """The twelve pieces' outlines in picture points, clockwise on the screen."""
    v = V
    return {
        1: _join([(X0, Y0)], v[1, 2], _rev(_sub(H1, (X0, 125.3), (140.3, 125.3)))),
        2: _join(v[2, 3], _rev(_sub(H1, (140.3, 125.3), (247, 156.5))), _rev(v[1, 2])),
        3: _join(v[3, 4], _rev(_sub(H1, (247, 156.5), (377.5, 149.2))), _rev(v[2, 3])),
        4: _join([(X1, Y0), (X1, 144)], _rev(_sub(H1, (377.5, 149.2), (X1, 144))), _rev(v[3, 4])),
        5: _join(_sub(H1, (X0, 125.3), (146, 156.5)), v[5, 6], _rev(_sub(H2, (X0, 247), (146, 247)))),
        6: _join(_sub(H1, (146, 156.5), (271.3, 156.5)), v[6, 7], _rev(_sub(H2, (146, 247), (271.3, 258.5))),
                 _rev(v[5, 6])),
        7: _join(_sub(H1, (271.3, 156.5), (380.5, 149.2)), v[7, 8], _rev(_sub(H2, (271.3, 258.5), (380.5, 247))),
                 _rev(v[6, 7])),
        8: _join(_sub(H1, (380.5, 149.2), (X1, 144)), [(X1, 247)], _rev(_sub(H2, (380.5, 247), (X1, 247))),
                 _rev(v[7, 8])),
        9: _join(_sub(H2, (X0, 247), (160, 258.5)), v[9, 10], [(X0, Y1)]),
        10: _join(_sub(H2, (160, 258.5), (247, 258.5)), v[10, 11], _rev(v[9, 10])),
        11: _join(_sub(H2, (247, 258.5), (372, 258.5)), v[11, 12], _rev(v[10, 11])),
        12: _join(_sub(H2, (372, 258.5), (X1, 247)), [(X1, Y1)], _rev(v[11, 12])),
    }


_cache: dict = {}


def pieces():
    """{i: (outline, convex parts)}"""
    if not _cache:
        for i, pts in outlines().items():
            _cache[i] = (pts, convex_parts(pts))
    return _cache


def check():
    """How well the cut keeps the code's boxes: per piece the most it overhangs its box."""
    report = {}
    total = 0.0
    for i, (pts, parts) in pieces().items():
        bx, by = box(i)
        over = max(max(bx - x, x - (bx + PIECE_W), by - y, y - (by + PIECE_H), 0) for x, y in pts)
        area = signed_area(pts)
        parts_area = sum(signed_area(p) for p, _ in parts)
        report[i] = (round(over, 2), round(area, 1), round(parts_area, 1), len(parts))
        total += area
    return report, total, (X1 - X0) * (Y1 - Y0)


if __name__ == "__main__":
    r, t, want = check()
    for k, v in r.items():
        print(k, v)
    print("area", round(t, 1), "of", want)
DRAWINGS: dict = {}  # helpers only
