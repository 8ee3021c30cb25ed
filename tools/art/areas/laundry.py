"""Laundry (res/manifest/laundry.json): the washing machine and the dryer on it, their knobs,
porthole doors, drum pictures and display digits, hangers, the garment steamer, and the wet and
wrinkle overlays of washed clothes. White machines with bath-blue trim.
"""
import math

from style import P, shade, outline_of
from ._common_h26 import ell, cutout, bubble, drop

LW = 2.6
BODY = "#f4f7f9"
TRIM = P["bath_blue"]


def machine(porthole, display_y, knob, panel_h, top_color):
    """A front-loading machine: porthole (cx, cy, r) in y-up points, cut out so the drum behind
    and the clothes inside show; the display behind the digits, the knob's seat."""
    def f(s, w, h):
        cx, cy, r = porthole
        cy = h - cy
        outer = (f"M14,2 H{w - 14} Q{w - 2},2 {w - 2},14 V{h - 12} Q{w - 2},{h - 2} {w - 14},{h - 2} "
                 f"H14 Q2,{h - 2} 2,{h - 12} V14 Q2,2 14,2 Z")
        cutout(s, outer, [ell(cx, cy, r, r)], BODY, lw=LW)
        s.rect(6, 6, w - 12, panel_h - 6, top_color, r=9, lw=1.8)                 # control panel
        dy = h - display_y
        s.rect(w * 0.32, dy - 12, w * 0.4, 24, "#2d3a40", r=5, lw=1.6)           # display
        kx, ky = knob
        s.circle(kx, h - ky, 19, shade(top_color, 0.85), lw=1.6)                 # the knob's seat
        for k in range(3):
            s.circle(20 + k * 11, dy, 3.2, ("#ff8fb1", "#ffd84d", "#8fe388")[k], lw=1, light=False)
        s.path(f"M8,{h - 10} H{w - 8}", None, stroke="#d6dee3", lw=3)
        for fx in (22, w - 22):
            s.rect(fx - 10, h - 6, 20, 6, "#9fb1bd", r=3, lw=1.2, light=False)
    return f


washer = machine((97.6, 100.6, 61), 198.1, (172.2, 197.6), 44, "#dcecf6")
dryer = machine((95.4, 85.6, 61), 182.5, (164.5, 182.4), 36, "#f6e6dc")


def shadow(s, w, h):
    s.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, P["shadow"], stroke=None, opacity=0.22, light=False)


def knob(color):
    """30 x 30, turned to 0 degrees while running, -90 while standing: a dial with its pointer up."""
    def f(s, w, h):
        s.circle(15, 15, 13.5, color, lw=1.8)
        s.circle(15, 15, 8.5, shade(color, 1.25), stroke=outline_of(color), lw=1.2)
        s.rect(13, 2.5, 4, 11, "#3b2f2a", r=2, stroke=None, light=False)
    return f


def door_closed(s, w, h):
    """130 x 130, hinged on its left: a chrome ring round tinted glass, the handle on the right."""
    c = w / 2
    cutout(s, ell(c, c, 63, 63), [ell(c, c, 47, 47)], P["chrome"], lw=LW)
    s.circle(c, c, 47, "#bfe6f2", stroke=outline_of("#bfe6f2"), lw=1.4, opacity=0.3, light=False)
    s.path(f"M{c - 30},{c - 20} Q{c - 22},{c - 34} {c - 6},{c - 38}", None, stroke="#ffffff", lw=5, opacity=0.6)
    s.rect(w - 22, c - 14, 14, 28, "#9fb1bd", r=6, lw=1.6)
    s.circle(10, c, 4, "#9fb1bd", lw=1.2)                                      # hinge
    s.path(f"M{c - 56},{c} A56,56 0 0 1 {c},{c - 56}", None, stroke="#ffffff", lw=2.5, opacity=0.7)


def door_open(s, w, h):
    """120 x 130, swung open to the left: the door seen from inside, its glass bowl towards us."""
    cx, cy = w / 2, h / 2
    s.ellipse(cx, cy, 56, 63, P["chrome"], lw=LW)
    s.ellipse(cx + 3, cy, 42, 50, "#cfeaf4", stroke=outline_of("#cfeaf4"), lw=1.6, opacity=0.85, light=False)
    s.ellipse(cx + 6, cy, 26, 34, "#e6f6fb", stroke=None, opacity=0.9, light=False)
    s.path(f"M{cx - 20},{cy - 30} Q{cx - 6},{cy - 42} {cx + 10},{cy - 40}", None, stroke="#ffffff", lw=4,
           opacity=0.7)
    s.rect(4, cy - 12, 10, 24, "#9fb1bd", r=4, lw=1.4)


def drum_back(s, w, h):
    """120 x 120: the drum's back, behind the clothes inside."""
    c = w / 2
    s.circle(c, c, 59, "#8a9aa5", lw=2)
    s.circle(c, c, 50, "#a9b7c0", stroke=None, light=False)
    for ring, count in ((18, 6), (34, 12), (46, 16)):
        for k in range(count):
            x = c + ring * math.cos(2 * math.pi * k / count)
            y = c + ring * math.sin(2 * math.pi * k / count)
            s.circle(x, y, 2.2, "#6f7f8a", stroke=None, light=False)
    s.circle(c, c, 8, "#c7d2d9", lw=1.2)


def rim(s, w, h):
    """134 x 134: the porthole's rim over the front; clear inside."""
    c = w / 2
    cutout(s, ell(c, c, 66, 66), [ell(c, c, 55, 55)], "#dfe6ea", lw=2.2)
    s.path(f"M{c - 60},{c} A60,60 0 0 1 {c},{c - 60}", None, stroke="#ffffff", lw=3, opacity=0.8)
    s.path(f"M{c + 60},{c} A60,60 0 0 1 {c},{c + 60}", None, stroke="#9fb1bd", lw=3, opacity=0.8)


def drum_cloth(s, w, h):
    """110 x 110: the clothes tumbling in the drum (it spins during a run)."""
    c = w / 2
    cols = (P["kids_pink"], P["kids_yellow"], P["kids_blue"], P["kids_green"], P["kids_purple"], P["tomato"])
    for k in range(6):
        a = math.radians(40 + k * 22)
        x, y = c + 30 * math.cos(a), c + 30 * math.sin(a)
        s.ellipse(x, y, 17, 11, cols[k], lw=1.6, light=True)
        s.path(f"M{x - 9},{y} Q{x},{y - 5} {x + 9},{y}", None, stroke=shade(cols[k], 0.75), lw=1.2)
    s.ellipse(c + 14, c + 6, 13, 8, cols[2], lw=1.4)


def drum_water(s, w, h):
    """110 x 110: the water in the drum, a swirl that shows the spin."""
    c = w / 2
    s.path(f"M{c - 52},{c + 6} Q{c},{c - 6} {c + 52},{c + 6} A53,53 0 0 1 {c - 52},{c + 6} Z", "#6cc4ee",
           stroke=None, opacity=0.45)
    for k in range(3):
        a0 = 120 * k
        p0 = (c + 40 * math.cos(math.radians(a0)), c + 40 * math.sin(math.radians(a0)))
        p1 = (c + 40 * math.cos(math.radians(a0 + 70)), c + 40 * math.sin(math.radians(a0 + 70)))
        s.path(f"M{p0[0]:.1f},{p0[1]:.1f} A40,40 0 0 1 {p1[0]:.1f},{p1[1]:.1f}", None, stroke="#ffffff",
               lw=3, opacity=0.6)


def drum_bubble(s, w, h):
    """110 x 110: foam along the drum's edge."""
    c = w / 2
    for k in range(12):
        a = 2 * math.pi * k / 12
        r = 44 + (k % 3) * 3
        bubble(s, c + r * math.cos(a), c + r * math.sin(a), 5 + (k % 3) * 2, opacity=0.85)


SEGS = {  # seven segments: a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle
    "0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc",
    "7": "abc", "8": "abcdefg", "9": "abcdfg",
}


def digit(ch):
    """12 x 18: a display digit drawn as its lit segments."""
    def f(s, w, h):
        on = SEGS[ch]
        t = 2.4
        segs = {
            "a": (2.5, 1, 7, t), "d": (2.5, h - 1 - t, 7, t), "g": (2.5, h / 2 - t / 2, 7, t),
            "f": (1, 2.2, t, h / 2 - 3), "b": (w - 1 - t, 2.2, t, h / 2 - 3),
            "e": (1, h / 2 + 0.8, t, h / 2 - 3), "c": (w - 1 - t, h / 2 + 0.8, t, h / 2 - 3),
        }
        for k, (x, y, ww, hh) in segs.items():
            lit = k in on
            s.rect(x, y, ww, hh, "#7dff8a" if lit else "#3f5a48", r=1.1, stroke=None,
                   opacity=1.0 if lit else 0.35, light=False)
    return f


def colon(s, w, h):
    for y in (3.5, h - 3.5):
        s.circle(w / 2, y, 1.6, "#7dff8a", stroke=None, light=False)


def hanger(s, w, h):
    """46 x 30, hanging from its hook at the top middle."""
    s.path("M23,11 V7 Q23,2 27,2 Q31,2 31,6", None, stroke="#9fb1bd", lw=2.2)
    s.path("M23,10 L3,25 Q1,27 4,27 H42 Q45,27 43,25 Z", None, stroke=P["walnut"], lw=3.2)
    s.path("M23,10 L3,25 Q1,27 4,27 H42 Q45,27 43,25 Z", None, stroke="#c98f55", lw=1.8)


def steamer(s, w, h):
    """104 x 280: the garment steamer, its water tank at the foot, a pole, the hanging bar at the
    top (clothes hang from (52, 284.7)), the nozzle's holder by the bar (it rests at (52, 265.7))."""
    Y = lambda y: h - y  # noqa: E731
    s.rect(48, Y(262), 8, 172, "#c7d2d9", r=4, lw=1.8)                       # pole
    s.path(f"M10,{Y(268)} Q52,{Y(282)} 94,{Y(268)}", None, stroke=shade(P["steel"], 0.7), lw=7)
    s.path(f"M10,{Y(268)} Q52,{Y(282)} 94,{Y(268)}", None, stroke="#dfe6ea", lw=4)
    s.rect(44, Y(268), 16, 10, P["bath_blue"], r=4, lw=1.4)                  # the nozzle's holder
    s.rect(8, Y(100), 88, 86, "#f4f7f9", r=14, lw=LW)                         # the tank
    s.rect(18, Y(88), 36, 52, "#bfe6f2", r=8, stroke=outline_of("#bfe6f2"), lw=1.6, light=False)
    s.rect(18, Y(62), 36, 26, "#6cc4ee", r=6, stroke=None, opacity=0.8, light=False)
    s.circle(72, Y(70), 8, P["bath_blue"], lw=1.6)
    s.rect(4, Y(14), 96, 12, "#9fb1bd", r=6, lw=1.6)
    for x in (16, 88):
        s.circle(x, Y(4), 4, "#4a4f57", stroke=None, light=False)


def steamer_part(s, w, h):
    """30 x 40, anchor (0.5, 0.92): where the hose leaves the tank."""
    s.rect(9, 1, 12, 8, "#9fb1bd", r=3, lw=1.2)
    s.rect(11, 6, 8, 30, "#f4f7f9", r=4, lw=1.4)
    s.rect(8, 32, 14, 7, P["bath_blue"], r=3, lw=1.2)


def steamer_head(s, w, h):
    """30 x 40 standing on its bottom middle: the steam nozzle, its plate up."""
    s.rect(12, 24, 6, 15, "#f4f7f9", r=3, lw=1.4)
    s.path("M4,6 Q4,2 9,2 H21 Q26,2 26,6 L24,24 H6 Z", P["bath_blue"], lw=1.8, light=True)
    s.rect(6, 2, 18, 4, "#dfe6ea", r=2, lw=1)
    for k in range(4):
        s.circle(9 + k * 4, 4, 0.8, "#4a6a80", stroke=None, light=False)


def clothes_water(s, w, h):
    """40 x 24: the wet patch on washed clothes."""
    s.ellipse(20, 13, 18, 9.5, "#4f9fd6", stroke=None, opacity=0.35, light=False)
    for x, y, r in ((9, 9, 2.2), (20, 7, 2.6), (31, 10, 2.0), (15, 17, 1.8), (26, 17, 2.0)):
        drop(s, x, y, r, fill="#8fd6f4", opacity=0.9)


def clothes_wrinkle(s, w, h):
    """40 x 20: creases on washed clothes."""
    for x0, y0 in ((4, 5), (14, 12), (24, 4), (28, 14)):
        s.path(f"M{x0},{y0} q3,-3 6,0 t6,0", None, stroke="#3b2f2a", lw=1.4, opacity=0.45)


DRAWINGS = {
    "floor2/static/machine/washer/washer.png": washer,
    "floor2/static/machine/dryer/dryer.png": dryer,
    "floor2/static/machine/washer/shadow.png": shadow,
    "floor2/static/machine/dryer/shadow.png": shadow,
    "floor2/static/machine/washer/button.png": knob(TRIM),
    "floor2/static/machine/dryer/button.png": knob(P["terracotta"]),
    "floor2/static/machine/close.png": door_closed,
    "floor2/static/machine/open.png": door_open,
    "floor2/static/machine/container.png": drum_back,
    "floor2/static/machine/ridge.png": rim,
    "floor2/static/machine/cloth.png": drum_cloth,
    "floor2/static/machine/water.png": drum_water,
    "floor2/static/machine/bubble/1.png": drum_bubble,
    "floor2/static/machine/temper/dot.png": colon,
    "floor2/static/clothcabinet/hanger1.png": hanger,
    "floor2/static/ironer/master.png": steamer,
    "floor2/static/ironer/part.png": steamer_part,
    "floor2/static/ironer/head.png": steamer_head,
    "common/clothes/water.png": clothes_water,
    "common/clothes/wrinkle.png": clothes_wrinkle,
}
for _d in "0123456789":
    DRAWINGS[f"floor2/static/machine/temper/{_d}.png"] = digit(_d)
