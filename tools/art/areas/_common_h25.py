"""Shapes shared by the house's own drawings (walls, floors, wood, cloth): the house helper's
motifs on top of style.py."""
from __future__ import annotations

import math

from style import P, Svg, outline_of, shade


def rr(x, y, w, h, r):
    """A rounded rectangle as path data (for evenodd walls with holes)."""
    r = max(0.0, min(r, w / 2, h / 2))
    return (f"M{x + r:.2f},{y:.2f} H{x + w - r:.2f} Q{x + w:.2f},{y:.2f} {x + w:.2f},{y + r:.2f} "
            f"V{y + h - r:.2f} Q{x + w:.2f},{y + h:.2f} {x + w - r:.2f},{y + h:.2f} H{x + r:.2f} "
            f"Q{x:.2f},{y + h:.2f} {x:.2f},{y + h - r:.2f} V{y + r:.2f} Q{x:.2f},{y:.2f} {x + r:.2f},{y:.2f} Z")


def box(x, y, w, h):
    return f"M{x:.2f},{y:.2f} H{x + w:.2f} V{y + h:.2f} H{x:.2f} Z"


def evenodd(s: Svg, d: str, fill, stroke=None, lw=None, opacity=1.0):
    st = f' stroke="{outline_of(fill)}" stroke-width="{lw or s.lw:.2f}" stroke-linejoin="round"' if stroke else ""
    op = f' opacity="{opacity:.3f}"' if opacity < 1 else ""
    fcol = fill if str(fill).startswith("url(") else P.get(fill, fill)
    s.raw(f'<path d="{d}" fill="{fcol}" fill-rule="evenodd"{st}{op}/>')


def wall(s: Svg, w, h, base, holes=(), stripes=None, skirting=None, dado=None):
    """A wall piece opaque to its edges, with clear holes (each framed by a thin rim)."""
    d = box(0, 0, w, h) + " " + " ".join(box(*hh) for hh in holes)
    evenodd(s, d, base)
    if stripes:  # soft wallpaper stripes, as pieces between the holes
        step, c = stripes
        x = step / 2
        while x < w:
            segs = [(0, h)]
            for hx, hy, hw, hh in holes:
                if hx - 4 < x < hx + hw + 4:
                    segs = [(a, b) for a0, b0 in segs for a, b in ((a0, min(b0, hy)), (max(a0, hy + hh), b0)) if b > a]
            for a, b in segs:
                s.rect(x - step * 0.18, a, step * 0.36, b - a, c, r=0, stroke=None, light=False, opacity=0.45)
            x += step
    if dado:
        y, c = dado
        segs = [(0, w)]
        for hx, hy, hw, hh in holes:
            if hy < y + 6 and hy + hh > y - 6:
                segs = [(a, b) for a0, b0 in segs for a, b in ((a0, min(b0, hx)), (max(a0, hx + hw), b0)) if b > a]
        for a, b in segs:
            s.rect(a, y - 4, b - a, 8, c, r=0, stroke=None, light=False)
    if skirting:
        sh, c = skirting
        s.rect(0, h - sh, w, sh, c, r=0, stroke=None, light=False)
        s.rect(0, h - sh, w, 2.5, shade(c, 0.8), r=0, stroke=None, light=False)
    for hx, hy, hw, hh in holes:
        s.path(rr(hx - 1, hy - 1, hw + 2, hh + 2, 2), None, stroke=shade(base, 0.7), lw=3)


def planks(s: Svg, w, h, base, plank=48, vertical=False, top_band=0):
    """A wooden floor opaque to its edges: boards with darker joints."""
    s.rect(0, 0, w, h, base, r=0, stroke=None, light=False)
    joint = shade(base, 0.82)
    if vertical:
        x = plank
        while x < w:
            s.line(x, top_band, x, h, joint, lw=2)
            x += plank
    else:
        y, row = plank * 0.6, 0
        while y < h:
            s.line(0, y, w, y, joint, lw=2)
            off = (row % 2) * plank * 1.6
            x = off + plank * 1.6
            while x < w:
                s.line(x, y, x, min(h, y + plank * 0.6), joint, lw=1.6)
                x += plank * 3.2
            y += plank * 0.6
            row += 1
    s.rect(0, 0, w, min(h, 6), shade(base, 1.15), r=0, stroke=None, light=False, opacity=0.6)


def tiles(s: Svg, w, h, base, size=40, grout=None):
    s.rect(0, 0, w, h, base, r=0, stroke=None, light=False)
    g = grout or shade(base, 1.18)
    x = size
    while x < w:
        s.line(x, 0, x, h, g, lw=2)
        x += size
    y = size
    while y < h:
        s.line(0, y, w, y, g, lw=2)
        y += size


def cloth_folds(s: Svg, x, y, w, h, base, n=3):
    for i in range(n):
        xx = x + w * (i + 1) / (n + 1)
        s.path(f"M{xx:.2f},{y + h * 0.05:.2f} Q{xx + w * 0.04:.2f},{y + h * 0.5:.2f} {xx:.2f},{y + h * 0.95:.2f}",
               None, stroke=shade(base, 0.82), lw=max(1.0, s.lw * 0.6), opacity=0.8)


def knob(s: Svg, cx, cy, r, c="chrome"):
    s.circle(cx, cy, r, c)


def leg_post(s: Svg, x, y, w, h, c):
    s.rect(x, y, w, h, c, r=min(w, h) * 0.4)


def star(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts
DRAWINGS: dict = {}  # shapes only; no pictures of its own
