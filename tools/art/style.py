"""The house's drawing kit: one palette, one outline rule, one light, shared by every drawing.

Each area script (tools/art/<area>.py) describes its pictures with these shapes and writes them
under res/ as SVG at the manifest's size (docs/art.md). The SVG is kept to what the program's
rasteriser reads: rect, circle, ellipse, path, polygon, polyline, line, linear and radial
gradients, transforms, opacity. No text, filters, masks, clip paths or <style> sheets.
"""
from __future__ import annotations

import colorsys
import json
import math
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
RES = os.path.join(ROOT, "res")

# --- palette -----------------------------------------------------------------------------------
# Colours by name; rooms pick their walls and accents from their own row (docs/art.md).
P = {
    # neutrals
    "ink": "#3b2f2a", "white": "#fbfaf6", "cream": "#f6ecd6", "paper": "#fffdf7",
    "grey": "#b9b6b0", "steel": "#9fb1bd", "chrome": "#d8e2e8", "dark": "#4a4f57",
    "glass": "#bfe6f2", "shadow": "#2b2230",
    # woods
    "oak": "#d39b5f", "oak_light": "#e7b97f", "walnut": "#9a6240", "pine": "#e9c98f",
    # kitchen (warm)
    "kitchen_wall": "#f7dcb4", "kitchen_tile": "#f2c98e", "tomato": "#e4553b",
    "mustard": "#f1b53c", "terracotta": "#d8744a", "mint": "#9fd9b5",
    # bathroom (blue and white)
    "bath_wall": "#d9eef7", "bath_tile": "#bfe0f0", "bath_blue": "#4f9fd6", "aqua": "#7fd3e6",
    "porcelain": "#f7fbfd", "water": "#6cc4ee",
    # children's room (bright)
    "kids_wall": "#ffe6ef", "kids_pink": "#ff8fb1", "kids_yellow": "#ffd84d",
    "kids_blue": "#6fb7ff", "kids_green": "#7ed98a", "kids_purple": "#b493f0",
    # living rooms and hall
    "living_wall": "#efe3d0", "sofa": "#6d9dc5", "rug": "#c7655b", "plum": "#8d5a8f",
    # garden (green)
    "grass": "#7cc36a", "leaf": "#4fa84a", "leaf_dark": "#2f7d3a", "soil": "#8a5a3a",
    "sky": "#bfe7ff", "petal": "#ff7fa3", "sun": "#ffd23f",
    # skin and hair of the characters
    "skin1": "#f6d2b5", "skin2": "#e0a97e", "skin3": "#a8714c", "skin4": "#7b4f35",
    "hair1": "#5a3b2a", "hair2": "#e2b04a", "hair3": "#2d2624", "hair4": "#c2543a",
}

# Room rows: walls, floor, two accents (used by backgrounds and the generic furniture).
ROOMS = {
    "kitchen": ("kitchen_wall", "oak", "tomato", "mustard"),
    "bath": ("bath_wall", "bath_tile", "bath_blue", "porcelain"),
    "kids": ("kids_wall", "pine", "kids_pink", "kids_blue"),
    "living": ("living_wall", "walnut", "sofa", "rug"),
    "garden": ("sky", "grass", "leaf", "petal"),
}


def rgb(c: str) -> tuple[float, float, float]:
    c = P.get(c, c).lstrip("#")
    return tuple(int(c[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def hexof(r: float, g: float, b: float) -> str:
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v * 255))) for v in (r, g, b))


def shade(c: str, f: float) -> str:
    """f < 1 darkens, f > 1 lightens (towards white), keeping the hue."""
    r, g, b = rgb(c)
    if f <= 1:
        return hexof(r * f, g * f, b * f)
    t = min(1.0, f - 1)
    return hexof(r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t)


def outline_of(c: str) -> str:
    """The darker outline of a fill: same hue, 55 % of its brightness, a little more saturated."""
    h, l, s = colorsys.rgb_to_hls(*rgb(c))
    if l > 0.85:  # near-white: saturation means little there, so a cool grey outline
        return hexof(*colorsys.hls_to_rgb(h, 0.55, min(s, 0.18)))
    return hexof(*colorsys.hls_to_rgb(h, l * 0.55, min(1.0, s * 1.1 + 0.05)))


def hue_shift(c: str, degrees: float) -> str:
    h, l, s = colorsys.rgb_to_hls(*rgb(c))
    return hexof(*colorsys.hls_to_rgb((h + degrees / 360.0) % 1.0, l, s))


def pc(f: float) -> str:
    """A fraction of the shape's box as the rasteriser wants it: a percentage (a bare number
    would be read as points)."""
    return f"{f * 100:g}%"


def col(c: str) -> str:
    return P.get(c, c)


# --- the drawing -------------------------------------------------------------------------------
class Svg:
    """One picture, w x h points; shapes are added in drawing order (later on top)."""

    def __init__(self, w: float, h: float):
        self.w, self.h = float(w), float(h)
        self.defs: list[str] = []
        self.body: list[str] = []
        self._ids = 0
        # outline width grows with the picture, within readable limits
        self.lw = max(1.2, min(4.0, min(self.w, self.h) * 0.035))

    # -- plumbing
    def _id(self, stem: str) -> str:
        self._ids += 1
        return f"{stem}{self._ids}"

    def _paint(self, fill, stroke, lw, opacity) -> str:
        a = []
        if fill is None:
            a.append('fill="none"')
        elif isinstance(fill, str) and fill.startswith("url("):
            a.append(f'fill="{fill}"')
        else:
            a.append(f'fill="{col(fill)}"')
        if stroke == "auto":
            stroke = outline_of(fill) if isinstance(fill, str) and not fill.startswith("url(") else P["ink"]
        if stroke:
            a.append(f'stroke="{col(stroke)}" stroke-width="{lw if lw is not None else self.lw:.2f}" '
                     'stroke-linejoin="round" stroke-linecap="round"')
        if opacity < 1:
            a.append(f'opacity="{opacity:.3f}"')
        return " ".join(a)

    def raw(self, s: str):
        self.body.append(s)

    # -- paints
    def vgrad(self, top: str, bottom: str, x1=0, y1=0, x2=0, y2=1) -> str:
        """A vertical (by default) gradient in the shape's own box; returns the fill to use."""
        i = self._id("g")
        self.defs.append(
            f'<linearGradient id="{i}" x1="{pc(x1)}" y1="{pc(y1)}" x2="{pc(x2)}" y2="{pc(y2)}">'
            f'<stop offset="0" stop-color="{col(top)}"/><stop offset="1" stop-color="{col(bottom)}"/>'
            "</linearGradient>")
        return f"url(#{i})"

    def rgrad(self, inner: str, outer: str, cx=0.4, cy=0.35, r=0.75) -> str:
        i = self._id("r")
        self.defs.append(
            f'<radialGradient id="{i}" cx="{pc(cx)}" cy="{pc(cy)}" r="{pc(r)}">'
            f'<stop offset="0" stop-color="{col(inner)}"/><stop offset="1" stop-color="{col(outer)}"/>'
            "</radialGradient>")
        return f"url(#{i})"

    def lit(self, base: str) -> str:
        """The house's soft light: lighter at the top, the base colour below."""
        return self.vgrad(shade(base, 1.22), base)

    # -- shapes (fill="auto" outline by default; stroke=None for none)
    def rect(self, x, y, w, h, fill, r=None, stroke="auto", lw=None, opacity=1.0, light=True):
        if r is None:
            r = min(w, h) * 0.14
        paint = self.lit(fill) if light and not str(fill).startswith("url(") else fill
        st = outline_of(fill) if stroke == "auto" and not str(fill).startswith("url(") else stroke
        self.raw(f'<rect x="{x:.2f}" y="{y:.2f}" width="{w:.2f}" height="{h:.2f}" rx="{r:.2f}" '
                 + self._paint(paint, st if st != "auto" else P["ink"], lw, opacity) + "/>")

    def ellipse(self, cx, cy, rx, ry, fill, stroke="auto", lw=None, opacity=1.0, light=True):
        paint = self.rgrad(shade(fill, 1.25), fill) if light and not str(fill).startswith("url(") else fill
        st = outline_of(fill) if stroke == "auto" and not str(fill).startswith("url(") else stroke
        self.raw(f'<ellipse cx="{cx:.2f}" cy="{cy:.2f}" rx="{rx:.2f}" ry="{ry:.2f}" '
                 + self._paint(paint, st if st != "auto" else P["ink"], lw, opacity) + "/>")

    def circle(self, cx, cy, r, fill, **kw):
        self.ellipse(cx, cy, r, r, fill, **kw)

    def path(self, d: str, fill, stroke="auto", lw=None, opacity=1.0, light=False):
        paint = self.lit(fill) if light and fill and not str(fill).startswith("url(") else fill
        st = outline_of(fill) if stroke == "auto" and fill and not str(fill).startswith("url(") else stroke
        self.raw(f'<path d="{d}" ' + self._paint(paint, st if st != "auto" else P["ink"], lw, opacity) + "/>")

    def poly(self, pts, fill, stroke="auto", lw=None, opacity=1.0, light=False):
        d = "M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in pts) + " Z"
        self.path(d, fill, stroke, lw, opacity, light)

    def line(self, x1, y1, x2, y2, color="ink", lw=None, opacity=1.0):
        self.raw(f'<line x1="{x1:.2f}" y1="{y1:.2f}" x2="{x2:.2f}" y2="{y2:.2f}" fill="none" '
                 f'stroke="{col(color)}" stroke-width="{(lw or self.lw):.2f}" stroke-linecap="round"'
                 + (f' opacity="{opacity:.3f}"' if opacity < 1 else "") + "/>")

    def highlight(self, x, y, w, h, r=None):
        """A soft white sheen on the upper left of a shape."""
        self.rect(x, y, w, h, "#ffffff", r=r, stroke=None, opacity=0.35, light=False)

    def group(self, transform: str):
        """Context manager: shapes inside share a transform."""
        svg = self

        class _G:
            def __enter__(self_):
                svg.raw(f'<g transform="{transform}">')

            def __exit__(self_, *a):
                svg.raw("</g>")
        return _G()

    def text(self) -> str:
        w, h = self.w, self.h
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{h:g}" '
                f'viewBox="0 0 {w:g} {h:g}">\n'
                + (f"<defs>{''.join(self.defs)}</defs>\n" if self.defs else "")
                + "\n".join(self.body) + "\n</svg>\n")


# --- sizes from the manifest ------------------------------------------------------------------
def _read_manifest(name: str) -> dict:
    text = open(os.path.join(RES, name), encoding="utf-8").read()
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r"(^|[^:\"])//[^\n]*", r"\1", text)
    return json.loads(text)


def manifest() -> tuple[dict, dict]:
    """(pictures: path -> (w, h, entry), frames: key -> (count, w, h, entry)), includes merged."""
    pics: dict = {}
    frames: dict = {}

    def merge(name):
        d = _read_manifest(name)
        for k, v in d.get("pictures", {}).items():
            size = v.get("size") if isinstance(v, dict) else v
            pics[k] = (size[0], size[1], v if isinstance(v, dict) else {})
        for k, v in d.get("frames", {}).items():
            frames[k] = (v.get("count", 1), v["size"][0], v["size"][1], v)
        for inc in d.get("include", []):
            merge(inc)
    merge("manifest.json")
    return pics, frames


def frame_paths(key: str, count: int) -> list[str]:
    return [f"{key}{i}.png" for i in range(1, count + 1)]


def size_of(path: str) -> tuple[float, float]:
    pics, frames = manifest()
    if path in pics:
        return pics[path][0], pics[path][1]
    for k, (n, w, h, _) in frames.items():
        if path.startswith(k) and path[len(k):-4].isdigit():
            return w, h
    return 64, 64


def write(path: str, svg: Svg) -> str:
    """Writes res/<path with .svg for .png>; returns the file written."""
    out = os.path.join(RES, re.sub(r"\.png$", ".svg", path))
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write(svg.text())
    return out


def draw_all(drawings: dict, only: str | None = None) -> int:
    """drawings: path -> function(svg, w, h[, frame]) ; frame keys ending in '/' or a prefix map to
    function(svg, w, h, i, n). Each picture is drawn at its manifest size."""
    pics, frames = manifest()
    n = 0
    for path, fn in drawings.items():
        if only and only not in path:
            continue
        if path in frames:
            count, w, h, _ = frames[path]
            for i, p in enumerate(frame_paths(path, count), start=1):
                s = Svg(w, h)
                fn(s, w, h, i, count)
                write(p, s)
                n += 1
        else:
            w, h = size_of(path)
            s = Svg(w, h)
            fn(s, w, h)
            write(path, s)
            n += 1
    return n


# --- shared motifs -----------------------------------------------------------------------------
def eyes(s: Svg, cx, cy, spread, r, look=(0.0, 0.0)):
    for dx in (-spread, spread):
        s.ellipse(cx + dx, cy, r, r * 1.15, "white", stroke="ink", lw=max(0.8, r * 0.25), light=False)
        s.ellipse(cx + dx + look[0] * r * 0.4, cy + look[1] * r * 0.4, r * 0.5, r * 0.55, "ink",
                  stroke=None, light=False)


def smile(s: Svg, cx, cy, w, lw=None):
    s.path(f"M{cx - w / 2:.2f},{cy:.2f} Q{cx:.2f},{cy + w * 0.45:.2f} {cx + w / 2:.2f},{cy:.2f}",
           None, stroke="ink", lw=lw)


def wood_grain(s: Svg, x, y, w, h, base="oak", lines=3):
    for i in range(lines):
        yy = y + h * (i + 1) / (lines + 1)
        s.path(f"M{x + w * 0.08:.2f},{yy:.2f} Q{x + w * 0.5:.2f},{yy + h * 0.04:.2f} {x + w * 0.92:.2f},{yy:.2f}",
               None, stroke=shade(base, 0.8), lw=max(0.6, s.lw * 0.4), opacity=0.6)


def sparkle(s: Svg, cx, cy, r, color="white"):
    d = (f"M{cx:.2f},{cy - r:.2f} Q{cx:.2f},{cy:.2f} {cx + r:.2f},{cy:.2f} Q{cx:.2f},{cy:.2f} "
         f"{cx:.2f},{cy + r:.2f} Q{cx:.2f},{cy:.2f} {cx - r:.2f},{cy:.2f} Q{cx:.2f},{cy:.2f} {cx:.2f},{cy - r:.2f} Z")
    s.path(d, color, stroke=None, opacity=0.9)


def polar(cx, cy, r, deg):
    a = math.radians(deg)
    return cx + r * math.cos(a), cy + r * math.sin(a)
