"""The floors' backdrops: walls in each room's palette with their window holes, the wooden and
tiled floors (tiles repeat, so their joints wrap), the columns between rooms, the outside views
(sky, garden, street) and the balcony's pieces. Each "box" piece is opaque to its edges so that
pieces meet; holes stay clear for the views behind (res/manifest/floors.json)."""
import math

from style import P, Svg, shade, manifest
from ._common_h25 import box, evenodd, rr, star

_PICS = manifest()[0]


def _holes(path, w, h):
    out = []
    for x, y, hw, hh in _PICS[path][2].get("holes", []):
        x0, y0, x1, y1 = max(0, x), max(0, y), min(w, x + hw), min(h, y + hh)
        if x1 > x0 and y1 > y0:
            out.append((x0, y0, x1 - x0, y1 - y0))
    return out


def _color(path):
    c = _PICS[path][2].get("color")
    return "#%02x%02x%02x" % tuple(c) if c else "#e0d0c0"


def wall_piece(path, pattern="stripes", skirting=True, accent=None):
    def f(s, w, h):
        base = _color(path)
        holes = _holes(path, w, h)
        evenodd(s, box(0, 0, w, h) + " " + " ".join(box(*hh) for hh in holes), base)

        def clear_of_holes(x, y, ww, hh):
            return all(x + ww < hx or x > hx + hw or y + hh < hy or y > hy + hhh for hx, hy, hw, hhh in holes)
        if pattern == "stripes":  # soft wallpaper stripes
            step = 46
            x = step / 2
            while x < w:
                ys = [0]
                cuts = sorted((hy, hy + hh) for hx, hy, hw, hh in holes if hx - 8 < x < hx + hw + 8)
                y0 = 0
                for a, b in cuts + [(h, h)]:
                    if a > y0:
                        s.rect(x - 7, y0, 14, a - y0, shade(base, 1.12), r=0, stroke=None, light=False)
                    y0 = max(y0, b)
                x += step
        elif pattern == "dots":  # the children's room: little coloured dots
            cols = ["kids_pink", "kids_blue", "kids_yellow", "kids_green"]
            i = 0
            for yy in range(40, int(h) - 40, 70):
                for xx in range(30 + (yy // 70 % 2) * 35, int(w) - 10, 70):
                    if clear_of_holes(xx - 8, yy - 8, 16, 16):
                        s.circle(xx, yy, 6, cols[i % 4], stroke=None, light=False, opacity=0.55)
                    i += 1
        elif pattern == "tiles":  # the bathroom: white-blue tiles on the lower part
            top = h * 0.45
            s.rect(0, top, w, h - top, shade(base, 1.25), r=0, stroke=None, light=False)
            for yy in range(int(top), int(h), 38):
                s.line(0, yy, w, yy, shade(base, 0.9), lw=1.6)
            for xx in range(19, int(w), 38):
                s.line(xx, top, xx, h, shade(base, 0.9), lw=1.6)
            s.rect(0, top - 5, w, 10, "bath_blue", r=0, stroke=None, light=False)
        elif pattern == "column":  # a column: lit edge, shaded edge
            s.rect(0, 0, w * 0.16, h, shade(base, 1.15), r=0, stroke=None, light=False)
            s.rect(w * 0.84, 0, w * 0.16, h, shade(base, 0.86), r=0, stroke=None, light=False)
            s.rect(0, 0, w, min(24, h * 0.05), shade(base, 0.92), r=0, stroke=None, light=False)
        if accent:  # a chair rail along the wall
            y = h * accent
            x0 = 0
            for hx, hy, hw, hh in sorted(holes):
                if hy < y < hy + hh:
                    s.rect(x0, y - 4, hx - x0, 8, shade(base, 0.85), r=0, stroke=None, light=False)
                    x0 = hx + hw
            s.rect(x0, y - 4, w - x0, 8, shade(base, 0.85), r=0, stroke=None, light=False)
        if skirting:
            sk = 16
            x0 = 0
            for hx, hy, hw, hh in sorted(holes):
                if hy + hh > h - sk:
                    if hx > x0:
                        s.rect(x0, h - sk, hx - x0, sk, "walnut", r=0, stroke=None, light=False)
                    x0 = hx + hw
            if w > x0:
                s.rect(x0, h - sk, w - x0, sk, "walnut", r=0, stroke=None, light=False)
        for hx, hy, hw, hh in holes:  # a rim round each opening
            if hw < w and hh < h:
                s.path(rr(hx + 1, hy + 1, hw - 2, hh - 2, 1), None, stroke=shade(base, 0.72), lw=3)
    return f


def planks(base, rows=4, tile=True):
    """A wooden floor: boards whose joints wrap at the picture's edges, so tiles meet."""
    def f(s, w, h):
        c = base if base.startswith("#") or base in P else base
        s.rect(0, 0, w, h, c, r=0, stroke=None, light=False)
        joint = shade(c, 0.8)
        n = max(1, rows)
        rh = h / n
        for i in range(n):
            y = i * rh
            s.rect(0, y, w, rh * 0.35, shade(c, 1.06), r=0, stroke=None, light=False, opacity=0.7)
            s.line(0, y + 1, w, y + 1, joint, lw=2)
            for fx in ((0.0, 0.5), (0.25, 0.75))[i % 2]:
                x = w * fx + 1
                s.line(x, y, x, y + rh, joint, lw=1.6)
    return f


def bath_tiles(base, size=50):
    def f(s, w, h):
        s.rect(0, 0, w, h, base, r=0, stroke=None, light=False)
        g = shade(base, 1.2)
        nx = max(1, round(w / size))
        ny = max(1, round(h / size))
        for i in range(nx):
            x = i * w / nx + 1
            s.line(x, 0, x, h, g, lw=2.4)
        for j in range(ny):
            y = j * h / ny + 1
            s.line(0, y, w, y, g, lw=2.4)
        for i in range(nx):
            for j in range(ny):
                if (i + j) % 2 == 0:
                    s.rect(i * w / nx + 3, j * h / ny + 3, w / nx - 4, h / ny - 4, shade(base, 1.06), r=2,
                           stroke=None, light=False)
    return f


def sky_view(ground=None, tree=False, road=False):
    def f(s, w, h):
        s.rect(0, 0, w, h, s.vgrad("#8ccaf5", "#bfe4fb"), r=0, stroke=None, light=False)
        s.circle(w * 0.82, h * 0.2, min(w, h) * 0.09, "sun", stroke=None)
        for cx, cy, sc in ((0.25, 0.22, 1.0), (0.6, 0.12, 0.7)):
            for dx, dy, r in ((-0.5, 0.1, 0.55), (0, -0.1, 0.75), (0.55, 0.1, 0.55)):
                s.circle(w * cx + dx * 40 * sc, h * cy + dy * 40 * sc, r * 34 * sc, "#ffffff", stroke=None, light=False)
        if ground:
            gy = h * ground
            s.path(f"M0,{gy:.2f} Q{w * 0.3:.2f},{gy - h * 0.03:.2f} {w * 0.6:.2f},{gy - h * 0.02:.2f} "
                   f"Q{w * 0.85:.2f},{gy + h * 0.03:.2f} {w:.2f},{gy - h * 0.02:.2f} V{h:.2f} H0 Z", "grass", stroke=None)
            for i in range(6):
                x = w * (0.08 + i * 0.17)
                s.circle(x, gy + h * 0.05, min(w, h) * 0.04, "leaf", stroke=None)
                s.circle(x + 6, gy + h * 0.07, 3, "petal", stroke=None, light=False)
        if road:
            s.rect(0, h * 0.55, w, h * 0.45, "#9aa59b", r=0, stroke=None, light=False)
            for i in range(8):
                s.rect(w * (0.03 + i * 0.13), h * 0.76, w * 0.07, h * 0.035, "white", r=2, stroke=None, light=False)
            for i in range(5):  # houses across the street
                x = w * (0.02 + i * 0.2)
                c = ["#f3c6a5", "#cfe3b6", "#f6e0a1", "#d7c8ee", "#f5b5b5"][i]
                s.rect(x, h * 0.25, w * 0.15, h * 0.3, c, r=2)
                s.poly([(x - 6, h * 0.26), (x + w * 0.075, h * 0.12), (x + w * 0.15 + 6, h * 0.26)], "terracotta")
                s.rect(x + w * 0.05, h * 0.33, w * 0.05, h * 0.08, "glass", r=2)
    return f


def tree(s, w, h):
    s.rect(w * 0.42, h * 0.55, w * 0.16, h * 0.45, "walnut", r=w * 0.06)
    s.ellipse(w / 2, h * 0.36, w * 0.48, h * 0.34, "leaf")
    s.ellipse(w * 0.38, h * 0.28, w * 0.2, h * 0.12, shade(P["leaf"], 1.25), stroke=None, light=False)
    for x, y in ((0.3, 0.4), (0.65, 0.3), (0.55, 0.5)):
        s.circle(w * x, h * y, w * 0.06, "tomato", stroke=None)


def window_frame(s, w, h):
    evenodd(s, box(0, 0, w, h) + " " + box(22, 22, 246, 193), "white", stroke=True)
    s.rect(0, h - 26, w, 26, "oak", r=4)  # the sill
    s.rect(8, 8, w - 16, 6, shade(P["white"], 0.93), r=0, stroke=None, light=False)
    s.path(rr(22, 22, 246, 193, 1), None, stroke="#b7c2c8", lw=3)


def shadow_piece(path):
    def f(s, w, h):
        s.rect(0, 0, w, h, _color(path), r=0, stroke=None, light=False)
        s.rect(0, 0, w, h, s.vgrad(shade(_color(path), 0.85), _color(path)), r=0, stroke=None, light=False)
    return f


def carpet_rect(s, w, h):
    s.rect(4, 4, w - 8, h - 8, "rug", r=18)
    s.rect(20, 18, w - 40, h - 36, shade(P["rug"], 1.2), r=12, light=False)
    s.rect(40, 34, w - 80, h - 68, "mustard", r=10, light=False)
    for i in range(5):
        s.poly(star(w * (0.2 + i * 0.15), h / 2, 12, 5), "rug", stroke=None)


def picture_frame(s, w, h):
    s.rect(4, 4, w - 8, h - 8, "oak", r=8)
    s.rect(18, 18, w - 36, h - 36, "sky", r=3, light=False)
    s.path(f"M18,{h - 40:.2f} Q{w * 0.35:.2f},{h * 0.45:.2f} {w * 0.55:.2f},{h - 60:.2f} T{w - 18:.2f},{h - 70:.2f} V{h - 18:.2f} H18 Z",
           "grass", stroke=None)
    s.circle(w * 0.7, h * 0.3, 14, "sun", stroke=None)


def eaves(s, w, h):
    s.rect(0, 0, w, h, "#965c48", r=0, stroke=None, light=False)
    for x in range(0, int(w), 40):
        s.path(f"M{x},0 V{h * 0.8:.2f} Q{x + 20},{h + 2:.2f} {x + 40},{h * 0.8:.2f} V0 Z", "terracotta", stroke="#8a4a34", lw=2)
    s.rect(0, 0, w, 8, shade("#965c48", 0.8), r=0, stroke=None, light=False)


def fence(path):
    def f(s, w, h):
        base = _color(path)
        hx, hy, hw, hh = _holes(path, w, h)[0]
        evenodd(s, box(0, 0, w, h) + " " + box(hx, hy, hw, hh), base)
        # the rail on top and the balusters standing in the gap
        s.rect(0, 0, w, hy, "white", r=4)
        for x in range(int(hx) + 20, int(hx + hw), 44):
            s.rect(x, hy, 14, hh, "white", r=6)
        s.rect(0, hy + hh, w, 14, shade(base, 0.85), r=0, stroke=None, light=False)
        for x in range(0, int(w), 60):  # boards of the balcony floor
            s.line(x, hy + hh + 14, x + 20, h, shade(base, 0.8), lw=2)
    return f


def partition_door(path):
    def f(s, w, h):
        base = _color(path)
        hx, hy, hw, hh = _holes(path, w, h)[0]
        evenodd(s, box(0, 0, w, h) + " " + box(hx, hy, hw, hh), base)
        s.rect(4, 4, w - 8, 10, shade(base, 1.15), r=0, stroke=None, light=False)
        s.path(rr(hx, hy, hw, hh, 2), None, stroke=shade(base, 0.7), lw=4)
        s.circle(w - 10, h * 0.55, 5, "chrome")
    return f


def threshold(path):
    def f(s, w, h):
        base = _color(path)
        s.rect(0, 0, w, h, base, r=0, stroke=None, light=False)
        s.rect(0, 0, w, min(12, h * 0.2), shade(base, 1.2), r=0, stroke=None, light=False)
        s.line(0, min(12, h * 0.2), w, min(12, h * 0.2), shade(base, 0.75), lw=2)
    return f


def balcony_curtain(s, w, h):
    # a scalloped awning hanging from the eaves: stripes, a wavy hem
    c1, c2 = "#e08088", "white"
    n = 4
    for i in range(n):
        x = i * w / n
        s.rect(x, 0, w / n + 0.5, h * 0.8, c1 if i % 2 == 0 else c2, r=0, stroke=None, light=False)
    d = f"M0,0 H{w:.2f} V{h * 0.78:.2f}"
    for i in range(n, 0, -1):
        x0, x1 = i * w / n, (i - 1) * w / n
        d += f" Q{(x0 + x1) / 2:.2f},{h * 1.0 - 3:.2f} {x1:.2f},{h * 0.78:.2f}"
    d += " Z"
    s.path(d, None, stroke="#a8485a", lw=s.lw)
    for i in range(n):
        x0, x1 = i * w / n, (i + 1) * w / n
        s.path(f"M{x0:.2f},{h * 0.78:.2f} Q{(x0 + x1) / 2:.2f},{h - 3:.2f} {x1:.2f},{h * 0.78:.2f} Z",
               c1 if i % 2 == 0 else c2, stroke="#a8485a", lw=s.lw * 0.8)


def cloud(s, w, h):
    for cx, cy, r in ((0.28, 0.62, 0.3), (0.5, 0.42, 0.4), (0.72, 0.6, 0.3)):
        s.ellipse(w * cx, h * cy, w * r * 0.75, h * r * 1.05, "#ffffff", stroke="#c9d6e2")
    s.rect(w * 0.16, h * 0.55, w * 0.68, h * 0.38, "#ffffff", r=h * 0.19, stroke=None, light=False)


def light_pool(s, w, h):
    s.ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, s.rgrad("#fff6d2", "#f4e2aa", 0.5, 0.5, 0.6), stroke=None, opacity=0.85)


def towel_rail(s, w, h):
    s.rect(6, h * 0.3, w - 12, h * 0.24, "chrome", r=h * 0.12)
    for x in (4, w - 20):
        s.rect(x, 4, 16, h - 8, "steel", r=6)


def bath_shadow(s, w, h):
    base = _color("floor2/background/screen3/shadow.png")
    s.rect(0, 0, w, h, base, r=0, stroke=None, light=False)
    s.rect(0, 0, w, h, s.vgrad(shade(base, 0.9), shade(base, 1.05), 0, 0, 1, 0), r=0, stroke=None, light=False)


def kids_window(s, w, h):
    s.rect(3, 3, w - 6, h - 6, "white", r=10)
    s.rect(12, 12, w - 24, h - 24, s.vgrad("#9fd4f7", "#e0f4ff"), r=4, stroke="#b7c2c8")
    s.line(w / 2, 12, w / 2, h - 12, "white", lw=5)
    s.line(12, h * 0.45, w - 12, h * 0.45, "white", lw=5)


def bunting(s, w, h):
    s.path(f"M2,6 Q{w / 2:.2f},{h * 0.32:.2f} {w - 2:.2f},6", None, stroke="walnut", lw=3)
    cols = ["kids_pink", "kids_yellow", "kids_blue", "kids_green", "kids_purple"]
    n = max(3, int(w // 34))
    for i in range(n):
        t = (i + 0.5) / n
        x = t * w
        y = 6 + (1 - (2 * t - 1) ** 2) * h * 0.13
        s.poly([(x - 14, y), (x + 14, y), (x, min(h - 2, y + h * 0.62))], cols[i % 5])


def wallpaper(s, w, h):
    s.rect(0, 0, w, h, "#cfe2ee", r=6, stroke="#9fbfd3")
    for yy in range(24, int(h), 48):
        for xx in range(24 + (yy // 48 % 2) * 30, int(w), 60):
            s.poly(star(xx, yy, 9, 4), "#ffffff", stroke=None, opacity=0.8)


def leaf(s, w, h):
    s.path(f"M2,{h / 2:.2f} Q{w * 0.4:.2f},0 {w - 2:.2f},{h / 2:.2f} Q{w * 0.4:.2f},{h:.2f} 2,{h / 2:.2f} Z", "#e08e3c")
    s.line(3, h / 2, w - 4, h / 2, "#a35a1c", lw=1)


F1 = "floor1/background/"
GROUND1 = "#c9a276"  # one wood for the ground floor's pieces, so that they meet unseen
F2 = "floor2/background/"
DRAWINGS = {
    F1 + "1.png": wall_piece(F1 + "1.png", "stripes", accent=0.62),
    F1 + "1_2.png": wall_piece(F1 + "1_2.png", "column"),
    F1 + "1_3.png": planks(shade(GROUND1, 0.9), 2),
    F1 + "ground/1.png": planks(GROUND1, 5),
    F1 + "ground/2.png": planks(GROUND1, 4),
    F1 + "2.png": wall_piece(F1 + "2.png", "stripes", accent=0.55),
    F1 + "3.png": wall_piece(F1 + "3.png", "stripes", accent=0.55),
    F1 + "2_2.png": wall_piece(F1 + "2_2.png", "column"),
    F1 + "ground/7.png": planks(GROUND1, 4),
    F1 + "ground/4.png": planks(GROUND1, 4),
    F1 + "4.png": wall_piece(F1 + "4.png", "stripes", accent=0.5),
    F1 + "5.png": wall_piece(F1 + "5.png", "stripes", accent=0.5),
    F1 + "6.png": wall_piece(F1 + "6.png", "column"),
    F1 + "7.png": wall_piece(F1 + "7.png", "dots"),
    F1 + "8.png": wall_piece(F1 + "8.png", "dots"),
    F1 + "9.png": wall_piece(F1 + "9.png", "dots"),
    F1 + "ground/6.png": planks(GROUND1, 6),
    F1 + "11.png": carpet_rect,
    F1 + "dec/1.png": picture_frame,
    F1 + "window/1/1.png": sky_view(ground=0.9),
    F1 + "window/2/1.png": sky_view(ground=0.9),
    F1 + "window/2/2.png": tree,
    F1 + "window/base.png": window_frame,
    F2 + "screen1/sky.png": sky_view(),
    F2 + "screen1/enclosure.png": fence(F2 + "screen1/enclosure.png"),
    F2 + "screen1/wall.png": wall_piece(F2 + "screen1/wall.png", "stripes"),
    F2 + "screen1/wall2.png": wall_piece(F2 + "screen1/wall2.png", "stripes", skirting=False),
    F2 + "screen1/door.png": partition_door(F2 + "screen1/door.png"),
    F2 + "screen1/steer.png": threshold(F2 + "screen1/steer.png"),
    F2 + "screen1/eaves.png": eaves,
    F2 + "screen1/road.png": sky_view(road=True),
    F2 + "screen1/curtain1.png": balcony_curtain,
    F2 + "screen1/curtain2.png": balcony_curtain,
    F2 + "screen1/curtain3.png": balcony_curtain,
    F2 + "screen1/cloud.png": cloud,
    F2 + "screen2/wall1.png": wall_piece(F2 + "screen2/wall1.png", "stripes", accent=0.6),
    F2 + "screen2/wall2.png": wall_piece(F2 + "screen2/wall2.png", "stripes", accent=0.6),
    F2 + "screen2/wall3.png": wall_piece(F2 + "screen2/wall3.png", "column"),
    "floor2/static/window/sky.png": sky_view(ground=0.9),
    F2 + "screen2/steer.png": threshold(F2 + "screen2/steer.png"),
    F2 + "screen2/floor.png": planks(_color(F2 + "screen2/floor.png"), 3),
    F2 + "screen2/light.png": light_pool,
    "floor2/static/stairs/sky.png": sky_view(ground=0.85),
    F2 + "screen3/wall2.png": wall_piece(F2 + "screen3/wall2.png", "tiles", skirting=False),
    F2 + "screen3/wall3.png": wall_piece(F2 + "screen3/wall3.png", "column", skirting=False),
    F2 + "screen3/floor1_1.png": bath_tiles(_color(F2 + "screen3/floor1_1.png")),
    F2 + "screen3/floor1_2.png": bath_tiles(_color(F2 + "screen3/floor1_2.png")),
    F2 + "screen3/floor2.png": bath_tiles(_color(F2 + "screen3/floor2.png")),
    F2 + "screen3/steer1.png": threshold(F2 + "screen3/steer1.png"),
    F2 + "screen3/steer2.png": threshold(F2 + "screen3/steer2.png"),
    F2 + "screen3/rack.png": towel_rail,
    F2 + "screen3/shadow.png": bath_shadow,
    F2 + "screen4/wall1.png": wall_piece(F2 + "screen4/wall1.png", "dots"),
    F2 + "screen4/wall2.png": wall_piece(F2 + "screen4/wall2.png", "dots"),
    F2 + "screen4/wall3.png": wall_piece(F2 + "screen4/wall3.png", "dots"),
    F2 + "screen4/floor1.png": planks(_color(F2 + "screen4/floor1.png"), 8),
    F2 + "screen4/floor2.png": None,  # set below: a floor with a clear corner
    F2 + "screen4/window.png": kids_window,
    F2 + "screen4/flag1.png": bunting,
    F2 + "screen4/flag2.png": bunting,
    F2 + "screen4/wallpaper1.png": wallpaper,
    F2 + "screen4/wallpaper2.png": wallpaper,
    "common/leaf1.png": leaf,
}


def _floor_with_hole(s, w, h):
    path = F2 + "screen4/floor2.png"
    base = _color(path)
    holes = _holes(path, w, h)
    evenodd(s, box(0, 0, w, h) + " " + " ".join(box(*hh) for hh in holes), base)
    joint = shade(base, 0.8)
    rh = h / 8
    for i in range(8):
        y = i * rh
        x1 = w
        for hx, hy, hw, hh in holes:
            if hy <= y + 1 < hy + hh:
                x1 = hx
        s.line(0, y + 1, x1, y + 1, joint, lw=2)
        for fx in ((0.0, 0.5), (0.25, 0.75))[i % 2]:
            x = w * fx + 1
            if x < x1:
                s.line(x, y, x, y + rh, joint, lw=1.6)


DRAWINGS[F2 + "screen4/floor2.png"] = _floor_with_hole
