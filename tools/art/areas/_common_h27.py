"""Shared helpers of the popup drawings (puzzles, cake, drawing board).

Two things the kit does not give:

- Gradients in percentages. SDL2_image's rasteriser reads unitless fractions in a gradient's
  bounding-box coordinates (x2="1", r="0.75") as user units, so such a gradient paints one flat
  colour; "100%" is read as meant. `lit`, `lin` and `rad` here write percentages.
- Polygon scenes that can be cut. The SVG subset has no clip paths, but a jigsaw piece must show
  exactly its part of the picture. A scene is a list of filled polygons (outlines are rings of
  their own); `cut` clips every polygon to a piece with Sutherland-Hodgman against the convex
  parts of the piece, so a piece drawn at its offset is the picture there, pixel for pixel.
"""
from __future__ import annotations

import math

from style import P, Svg, col, outline_of, shade

DRAWINGS: dict = {}  # helpers only


# --- paints -------------------------------------------------------------------------------------
def _stops(stops) -> str:
    out = []
    for off, c, *a in stops:
        op = f' stop-opacity="{a[0]:.3f}"' if a and a[0] < 1 else ""
        out.append(f'<stop offset="{off * 100:.1f}%" stop-color="{col(c)}"{op}/>')
    return "".join(out)


def lin(s: Svg, top, bottom, x1=0.0, y1=0.0, x2=0.0, y2=1.0, stops=None) -> str:
    """A linear gradient in the shape's box (top to bottom by default)."""
    i = s._id("h")
    st = stops or [(0, top), (1, bottom)]
    s.defs.append(f'<linearGradient id="{i}" x1="{x1 * 100:.1f}%" y1="{y1 * 100:.1f}%" '
                  f'x2="{x2 * 100:.1f}%" y2="{y2 * 100:.1f}%">{_stops(st)}</linearGradient>')
    return f"url(#{i})"


def rad(s: Svg, inner, outer, cx=0.4, cy=0.35, r=0.75, stops=None) -> str:
    i = s._id("q")
    st = stops or [(0, inner), (1, outer)]
    s.defs.append(f'<radialGradient id="{i}" cx="{cx * 100:.1f}%" cy="{cy * 100:.1f}%" '
                  f'r="{r * 100:.1f}%">{_stops(st)}</radialGradient>')
    return f"url(#{i})"


def lin_user(s: Svg, stops, x1, y1, x2, y2) -> str:
    """A linear gradient in the picture's own points (the same on a piece drawn at an offset)."""
    i = s._id("u")
    s.defs.append(f'<linearGradient id="{i}" gradientUnits="userSpaceOnUse" x1="{x1:.1f}" y1="{y1:.1f}" '
                  f'x2="{x2:.1f}" y2="{y2:.1f}">{_stops(stops)}</linearGradient>')
    return f"url(#{i})"


def lit(s: Svg, base, k=1.22) -> str:
    """The house's soft light: lighter at the top, the base colour below."""
    return lin(s, shade(base, k), base)


def glow(s: Svg, base, k=1.3) -> str:
    return rad(s, shade(base, k), base)


# --- direct shapes (outlined in the fill's own darker hue) ------------------------------------
def R(s: Svg, x, y, w, h, base, r=None, light=True, stroke="auto", lw=None, opacity=1.0):
    fill = lit(s, base) if light else base
    st = outline_of(base) if stroke == "auto" else stroke
    s.rect(x, y, w, h, fill, r=r, stroke=st, lw=lw, opacity=opacity, light=False)


def E(s: Svg, cx, cy, rx, ry, base, light=True, stroke="auto", lw=None, opacity=1.0):
    fill = glow(s, base) if light else base
    st = outline_of(base) if stroke == "auto" else stroke
    s.ellipse(cx, cy, rx, ry, fill, stroke=st, lw=lw, opacity=opacity, light=False)


def C(s: Svg, cx, cy, r, base, **kw):
    E(s, cx, cy, r, r, base, **kw)


def D(s: Svg, d, base, light=False, stroke="auto", lw=None, opacity=1.0):
    fill = lit(s, base) if light and base else base
    st = (outline_of(base) if base else P["ink"]) if stroke == "auto" else stroke
    s.path(d, fill, stroke=st, lw=lw, opacity=opacity, light=False)


def PG(s: Svg, pts, base, light=False, stroke="auto", lw=None, opacity=1.0):
    D(s, path_d([pts]), base, light=light, stroke=stroke, lw=lw, opacity=opacity)


def path_d(rings, closed=True) -> str:
    out = []
    for ring in rings:
        if len(ring) < 2:
            continue
        out.append("M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in ring) + (" Z" if closed else ""))
    return " ".join(out)


# --- point lists --------------------------------------------------------------------------------
def ellipse_pts(cx, cy, rx, ry, n=None, a0=0.0):
    if n is None:
        n = max(12, min(56, int(math.pi * (rx + ry) / 7)))
    return [(cx + rx * math.cos(a0 + 2 * math.pi * i / n), cy + ry * math.sin(a0 + 2 * math.pi * i / n))
            for i in range(n)]


def arc_pts(cx, cy, rx, ry, a_from, a_to, n=16):
    """Degrees, clockwise on the screen (y down) from a_from to a_to."""
    return [(cx + rx * math.cos(math.radians(a_from + (a_to - a_from) * i / n)),
             cy + ry * math.sin(math.radians(a_from + (a_to - a_from) * i / n))) for i in range(n + 1)]


def rrect_pts(x, y, w, h, r=None, n=5):
    if r is None:
        r = min(w, h) * 0.14
    r = max(0.0, min(r, w / 2, h / 2))
    if r <= 0.01:
        return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    pts = []
    for cx, cy, a in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90), (x + r, y + r, 180)):
        pts += arc_pts(cx, cy, r, r, a, a + 90, n)
    return pts


def star_pts(cx, cy, r_out, r_in, points=5, a0=-90.0, round_tips=0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(a0 + 180.0 * i / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return rounded(pts, round_tips) if round_tips else pts


def rounded(pts, r, n=4):
    """Corners of a polygon rounded by about r (a quadratic bend at each corner)."""
    out = []
    k = len(pts)
    for i in range(k):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % k]
        d0 = math.dist(p0, p1)
        d2 = math.dist(p1, p2)
        t0 = min(r, d0 * 0.45) / d0 if d0 else 0
        t2 = min(r, d2 * 0.45) / d2 if d2 else 0
        a = (p1[0] + (p0[0] - p1[0]) * t0, p1[1] + (p0[1] - p1[1]) * t0)
        b = (p1[0] + (p2[0] - p1[0]) * t2, p1[1] + (p2[1] - p1[1]) * t2)
        for j in range(n + 1):
            t = j / n
            out.append(((1 - t) ** 2 * a[0] + 2 * (1 - t) * t * p1[0] + t * t * b[0],
                        (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * p1[1] + t * t * b[1]))
    return out


def quad_pts(p0, p1, p2, n=10):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]) for t in (i / n for i in range(n + 1))]


def cubic_pts(p0, p1, p2, p3, n=12):
    out = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        out.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return out


def spline(pts, closed=True, n=8, tension=0.5):
    """Catmull-Rom through the points (a smooth outline that passes every given point)."""
    k = len(pts)
    out = []
    rng = range(k) if closed else range(k - 1)
    for i in rng:
        p0 = pts[i - 1] if (closed or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % k]
        p3 = pts[(i + 2) % k] if (closed or i + 2 < k) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        seg = cubic_pts(p1, c1, c2, p2, n)
        out += seg[:-1] if (closed or i < k - 2) else seg
    return out


def xform(pts, dx=0.0, dy=0.0, sx=1.0, sy=None, deg=0.0, ox=0.0, oy=0.0):
    """Scale and rotate about (ox, oy), then move by (dx, dy)."""
    sy = sx if sy is None else sy
    c, s_ = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    out = []
    for x, y in pts:
        x, y = (x - ox) * sx, (y - oy) * sy
        out.append((ox + x * c - y * s_ + dx, oy + x * s_ + y * c + dy))
    return out


def signed_area(pts) -> float:
    a = 0.0
    for i in range(len(pts)):
        x1, y1 = pts[i - 1]
        x2, y2 = pts[i]
        a += x1 * y2 - x2 * y1
    return a / 2


def oriented(pts, positive=True):
    return list(pts) if (signed_area(pts) >= 0) == positive else list(reversed(pts))


def clean(pts, eps=1e-6):
    """Drops repeated and collinear points."""
    out = []
    for p in pts:
        if not out or math.dist(out[-1], p) > 1e-6:
            out.append(p)
    if len(out) > 1 and math.dist(out[0], out[-1]) <= 1e-6:
        out.pop()
    changed = True
    while changed and len(out) > 3:
        changed = False
        for i in range(len(out)):
            a, b, c = out[i - 1], out[i], out[(i + 1) % len(out)]
            if abs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) <= eps:
                out.pop(i)
                changed = True
                break
    return out


# --- outlines as rings ------------------------------------------------------------------------
def offset_closed(pts, d):
    """The closed outline moved by d along its outward normal (positive area = y-down clockwise)."""
    ring = oriented(pts, True)
    k = len(ring)
    out = []
    for i in range(k):
        p0, p1, p2 = ring[i - 1], ring[i], ring[(i + 1) % k]
        n1 = _normal(p0, p1)
        n2 = _normal(p1, p2)
        nx, ny = n1[0] + n2[0], n1[1] + n2[1]
        ln = math.hypot(nx, ny)
        if ln < 1e-9:
            nx, ny, ln = n1[0], n1[1], 1.0
        nx, ny = nx / ln, ny / ln
        cosang = max(0.5, nx * n1[0] + ny * n1[1])  # miter, limited to 2x
        out.append((p1[0] + nx * d / cosang, p1[1] + ny * d / cosang))
    return out


def _normal(a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    ln = math.hypot(dx, dy) or 1.0
    # outward for positive-area rings in y-down coordinates
    return (dy / ln, -dx / ln)


def ring_of(pts, lw):
    """The outline band of a closed shape, lw wide, centred on its edge: two rings."""
    outer = offset_closed(pts, lw / 2)
    inner = offset_closed(pts, -lw / 2)
    return [oriented(outer, True), oriented(inner, False)]


def thick(pts, w, cap=True):
    """An open line of width w as filled polygons (segments and round joints), all one way round."""
    polys = []
    for a, b in zip(pts, pts[1:]):
        nx, ny = _normal(a, b)
        h = w / 2
        q = [(a[0] + nx * h, a[1] + ny * h), (b[0] + nx * h, b[1] + ny * h),
             (b[0] - nx * h, b[1] - ny * h), (a[0] - nx * h, a[1] - ny * h)]
        polys.append(oriented(q, True))
    joints = pts[1:-1] + ([pts[0], pts[-1]] if cap else [])
    for p in joints:
        polys.append(oriented(ellipse_pts(p[0], p[1], w / 2, w / 2, 10), True))
    return polys


# --- scenes -------------------------------------------------------------------------------------
class Scene:
    """Filled polygons in drawing order. An item: rings (nonzero winding), a paint, an opacity.
    A paint is a colour or ('lin', stops, x1, y1, x2, y2) in the picture's own points."""

    def __init__(self, lw=2.6):
        self.items: list[tuple[list, object, float]] = []
        self.lw = lw

    def fill(self, rings, paint, opacity=1.0):
        """Rings taken as a union (each turned the same way round)."""
        self.items.append(([oriented(r, True) for r in rings], paint, opacity))

    def fill_raw(self, rings, paint, opacity=1.0):
        """Rings as given: one turned the other way round cuts a hole."""
        self.items.append((rings, paint, opacity))

    def shape(self, pts, base, outline="auto", lw=None, paint=None, opacity=1.0):
        """A filled shape with the house's darker outline (a ring of its own)."""
        self.items.append(([oriented(pts, True)], paint or base, opacity))
        if outline:
            oc = outline_of(base) if outline == "auto" else outline
            self.items.append((ring_of(pts, lw or self.lw), oc, opacity))

    def ring(self, pts, color, lw=None, opacity=1.0):
        """An outline band alone, lw wide, centred on the closed outline pts."""
        self.items.append((ring_of(pts, lw or self.lw), color, opacity))

    def line(self, pts, color, w=None, opacity=1.0):
        self.items.append((thick(pts, w or self.lw), color, opacity))

    def ellipse(self, cx, cy, rx, ry, base, **kw):
        self.shape(ellipse_pts(cx, cy, rx, ry), base, **kw)

    def circle(self, cx, cy, r, base, **kw):
        self.shape(ellipse_pts(cx, cy, r, r), base, **kw)

    def rrect(self, x, y, w, h, base, r=None, **kw):
        self.shape(rrect_pts(x, y, w, h, r), base, **kw)

    def shift(self, dx, dy):
        """Moves every item (and its gradient) by (dx, dy)."""
        moved = []
        for rings, paint, op in self.items:
            rings = [[(x + dx, y + dy) for x, y in r] for r in rings]
            if isinstance(paint, tuple):
                kind, stops, x1, y1, x2, y2 = paint
                paint = (kind, stops, x1 + dx, y1 + dy, x2 + dx, y2 + dy)
            moved.append((rings, paint, op))
        self.items = moved
        return self

    def draw(self, s: Svg, parts=None, transform=None, opacity=1.0, recolor=None):
        """Writes the scene into s; with parts (convex polygons), only what lies inside them;
        recolor maps each colour (as #rrggbb) to the one drawn."""
        rc = recolor or (lambda c: c)
        grads = {}
        if transform:
            s.raw(f'<g transform="{transform}">')
        for rings, paint, op in self.items:
            if parts is not None:
                out = []
                for ring in rings:
                    bb = _bbox(ring)
                    for part, pbb in parts:
                        if not _overlap(bb, pbb):
                            continue
                        c = clip_convex(ring, part)
                        if len(c) >= 3 and abs(signed_area(c)) > 0.02:
                            out.append(c)
                if not out:
                    continue
            else:
                out = rings
            if isinstance(paint, tuple):
                key = repr(paint)
                if key not in grads:
                    _, stops, x1, y1, x2, y2 = paint
                    stops = [(o, rc(col(c)), *a) for o, c, *a in stops]
                    grads[key] = lin_user(s, stops, x1, y1, x2, y2)
                fill = grads[key]
            else:
                fill = rc(col(paint))
            o = op * opacity
            s.raw(f'<path d="{path_d(out)}" fill="{fill}"' + (f' opacity="{o:.3f}"' if o < 1 else "") + "/>")
        if transform:
            s.raw("</g>")


def _bbox(pts):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return (min(xs), min(ys), max(xs), max(ys))


def _overlap(a, b):
    return a[0] <= b[2] and b[0] <= a[2] and a[1] <= b[3] and b[1] <= a[3]


# --- clipping -----------------------------------------------------------------------------------
def clip_convex(subject, clip):
    """Sutherland-Hodgman: the part of subject inside the convex clip (positive area).
    The winding of the subject is kept inside the clip, so rings with holes stay right."""
    out = list(subject)
    k = len(clip)
    for i in range(k):
        a, b = clip[i - 1], clip[i]
        if not out:
            break
        inp, out = out, []

        def side(p):  # > 0 inside for a positive-area clip in y-down coordinates
            return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])
        for j in range(len(inp)):
            cur, prev = inp[j], inp[j - 1]
            sc, sp = side(cur), side(prev)
            if sc >= 0:
                if sp < 0:
                    out.append(_cross(prev, cur, sp, sc))
                out.append(cur)
            elif sp >= 0:
                out.append(_cross(prev, cur, sp, sc))
    return out


def _cross(p, q, sp, sq):
    t = sp / (sp - sq)
    return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)


def triangulate(poly):
    """Ear clipping of a simple polygon; triangles of positive area."""
    pts = oriented(clean(poly), True)
    idx = list(range(len(pts)))
    tris = []

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    guard = 0
    while len(idx) > 3 and guard < 100000:
        guard += 1
        found = False
        n = len(idx)
        for i in range(n):
            ia, ib, ic = idx[i - 1], idx[i], idx[(i + 1) % n]
            a, b, c = pts[ia], pts[ib], pts[ic]
            if cross(a, b, c) <= 1e-9:
                continue
            inside = False
            for j in idx:
                if j in (ia, ib, ic):
                    continue
                p = pts[j]
                if cross(a, b, p) >= -1e-9 and cross(b, c, p) >= -1e-9 and cross(c, a, p) >= -1e-9:
                    inside = True
                    break
            if inside:
                continue
            tris.append([ia, ib, ic])
            idx.pop(i)
            found = True
            break
        if not found:  # numerically stuck: drop the flattest corner
            worst = min(range(len(idx)), key=lambda i: abs(cross(pts[idx[i - 1]], pts[idx[i]], pts[idx[(i + 1) % len(idx)]])))
            idx.pop(worst)
    if len(idx) == 3:
        tris.append(idx[:])
    return pts, tris


def convex_parts(poly):
    """Hertel-Mehlhorn: triangles merged while the union stays convex. Returns [(pts, bbox)]."""
    pts, tris = triangulate(poly)
    polys = [list(t) for t in tris]

    def convex(ids):
        k = len(ids)
        for i in range(k):
            o, a, b = pts[ids[i - 1]], pts[ids[i]], pts[ids[(i + 1) % k]]
            if (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]) < -1e-7:
                return False
        return True

    merged = True
    while merged:
        merged = False
        for i in range(len(polys)):
            for j in range(i + 1, len(polys)):
                a, b = polys[i], polys[j]
                m = _merge(a, b)
                if m and convex(m):
                    polys[i] = m
                    polys.pop(j)
                    merged = True
                    break
            if merged:
                break
    out = []
    for ids in polys:
        part = [pts[i] for i in ids]
        out.append((part, _bbox(part)))
    return out


def _merge(a, b):
    """Two index polygons (same orientation) sharing one edge, joined; None if they share none."""
    for i in range(len(a)):
        u, v = a[i], a[(i + 1) % len(a)]
        for j in range(len(b)):
            if b[j] == v and b[(j + 1) % len(b)] == u:
                # a: ... u v ...; b: ... v u ...  -> a up to u, then b after u round to v, then a after v
                ra = a[(i + 1) % len(a):] + a[:(i + 1) % len(a)]  # starts at v, ends at u
                rb = b[(j + 1) % len(b):] + b[:(j + 1) % len(b)]  # starts at u, ends at v
                return ra + rb[1:-1]
    return None
