"""Helpers shared by the fixtures' drawings (water, kitchen, laundry, racks, screens, safe/garden).

Many fixtures are several pictures that the code lays over each other at given points (y up,
anchors); `piece` lets one function draw the whole object in its parent's space and each picture
keep only its own window of it, so the pieces meet exactly where the code puts them.
"""
from __future__ import annotations

import math

from style import P, Svg, shade, outline_of, polar, sparkle  # noqa: F401

DRAWINGS: dict = {}  # helpers only; draw.py walks every module here


def box_of(parent_h, cx, cy, w, h, ax=0.5, ay=0.5):
    """Top-left (SVG, y down) in the parent's picture of a w x h piece placed at (cx, cy) y up
    with anchor (ax, ay)."""
    return cx - ax * w, parent_h - (cy + (1 - ay) * h)


def piece(scene, parent_h, cx, cy, w, h, ax=0.5, ay=0.5, **kw):
    """A picture function drawing `scene(s, **kw)` (in the parent's SVG space) through the window
    the piece occupies; the rasteriser clips what falls outside the piece's own box."""
    ox, oy = box_of(parent_h, cx, cy, w, h, ax, ay)

    def draw(s, _w, _h):
        with s.group(f"translate({-ox:.2f},{-oy:.2f})"):
            scene(s, **kw)
    return draw


def place(s, fn, parent_h, cx, cy, w, h, ax=0.5, ay=0.5, *args):
    """Draws picture function fn at its place in a parent picture (for previews of a whole object)."""
    ox, oy = box_of(parent_h, cx, cy, w, h, ax, ay)
    with s.group(f"translate({ox:.2f},{oy:.2f})"):
        fn(s, w, h, *args)


def rr(x, y, w, h, r):
    """Path data of a rounded rectangle (for even-odd cut-outs)."""
    r = min(r, w / 2, h / 2)
    return (f"M{x + r:.2f},{y:.2f} H{x + w - r:.2f} Q{x + w:.2f},{y:.2f} {x + w:.2f},{y + r:.2f} "
            f"V{y + h - r:.2f} Q{x + w:.2f},{y + h:.2f} {x + w - r:.2f},{y + h:.2f} H{x + r:.2f} "
            f"Q{x:.2f},{y + h:.2f} {x:.2f},{y + h - r:.2f} V{y + r:.2f} Q{x:.2f},{y:.2f} {x + r:.2f},{y:.2f} Z")


def ell(cx, cy, rx, ry):
    """Path data of an ellipse (for even-odd cut-outs)."""
    return (f"M{cx - rx:.2f},{cy:.2f} A{rx:.2f},{ry:.2f} 0 1 0 {cx + rx:.2f},{cy:.2f} "
            f"A{rx:.2f},{ry:.2f} 0 1 0 {cx - rx:.2f},{cy:.2f} Z")


def cutout(s, outer: str, holes: list[str], fill, stroke="auto", lw=None, light=True):
    """A shape with holes (fill-rule even-odd), e.g. a frame round a window."""
    paint = s.lit(fill) if light else fill
    st = outline_of(fill) if stroke == "auto" else stroke
    d = outer + " " + " ".join(holes)
    s.raw(f'<path d="{d}" fill-rule="evenodd" ' + s._paint(paint, st, lw, 1.0) + "/>")


def wave_path(x0, x1, y, amp, waves, phase, bottom):
    """A closed path: a wavy top from x0 to x1 at height y, filled down to `bottom`."""
    n = max(8, int(waves * 8))
    pts = []
    for k in range(n + 1):
        x = x0 + (x1 - x0) * k / n
        pts.append((x, y + amp * math.sin(2 * math.pi * (waves * k / n) + phase)))
    d = f"M{x0:.2f},{bottom:.2f} L" + " L".join(f"{x:.2f},{yy:.2f}" for x, yy in pts)
    return d + f" L{x1:.2f},{bottom:.2f} Z"


def drop(s, cx, cy, r, fill="water", opacity=1.0, stroke="auto"):
    """A water drop, point up."""
    d = (f"M{cx:.2f},{cy - 2.2 * r:.2f} Q{cx + r * 1.1:.2f},{cy - 0.6 * r:.2f} {cx + r:.2f},{cy:.2f} "
         f"A{r:.2f},{r:.2f} 0 0 1 {cx - r:.2f},{cy:.2f} Q{cx - r * 1.1:.2f},{cy - 0.6 * r:.2f} {cx:.2f},{cy - 2.2 * r:.2f} Z")
    s.path(d, fill, stroke=stroke, lw=max(0.6, r * 0.3), opacity=opacity)


def bubble(s, cx, cy, r, opacity=0.85):
    """A soap bubble: a pale ring with a glint."""
    s.ellipse(cx, cy, r, r, "#eaf8ff", stroke="#8fcbe8", lw=max(0.6, r * 0.15), opacity=opacity, light=False)
    s.ellipse(cx - r * 0.35, cy - r * 0.35, r * 0.28, r * 0.2, "#ffffff", stroke=None, light=False)


def star(s, cx, cy, r, fill, points=5, inner=0.5, rot=-90, **kw):
    pts = []
    for k in range(points * 2):
        rr_ = r if k % 2 == 0 else r * inner
        pts.append(polar(cx, cy, rr_, rot + k * 180 / points))
    s.poly(pts, fill, **kw)


def screen_bg(s, x, y, w, h, top, bottom, r=0):
    s.rect(x, y, w, h, s.vgrad(top, bottom), r=r, stroke=None, light=False)
