"""Kitchen appliances and counters (res/manifest/kitchen.json): the base counter with its open
cupboard shelves, drawer and dishwasher, the worktop and tiled splashback with the sink's basin,
the hob, the small counter and its oven. Warm kitchen: oak, cream tiles, tomato and mustard.

Coordinates in the comments are the code's (y up, from the counter's bottom left).
"""
import math

from style import P, shade, outline_of, wood_grain
from ._common_h26 import rr, cutout, bubble

LW = 2.4
OAK, OAK_L, CREAM = P["oak"], P["oak_light"], P["cream"]
TOP = "#f3e6cf"        # worktop
DARK = "#5b3b28"       # cupboard insides
STEEL = "#c9d5dc"


# --- the base counter S_desk3: 690 x 232 -------------------------------------------------------
def desk1(s, w, h):
    Y = lambda y: h - y  # noqa: E731
    s.rect(2, Y(212), 686, 200, OAK, r=8, lw=LW)                       # body
    s.rect(10, Y(14), 670, 14, shade(OAK, 0.62), r=4, lw=1.8, light=False)  # plinth
    # open cupboard shelves (S_kitchen_cabinet1 and 2 stand in them)
    for x0 in (4, 156):
        s.rect(x0, Y(98), 148, 84, DARK, r=6, stroke=outline_of(OAK), lw=LW, light=False)
        s.rect(x0 + 4, Y(98), 140, 12, shade(DARK, 0.75), r=4, stroke=None, light=False)
        s.rect(x0, Y(22), 148, 8, OAK_L, r=3, lw=1.4)                   # the shelf's lip
    # drawer fronts on the left top, a cupboard door between the shelves and the dishwasher
    for x0 in (10,):
        s.rect(x0, Y(204), 120, 96, OAK_L, r=8, lw=1.8)
        wood_grain(s, x0, Y(204), 120, 96, OAK_L, 3)
        s.rect(x0 + 45, Y(160), 30, 7, P["mustard"], r=3.5, lw=1.4)
    s.rect(312, Y(204), 156, 186, OAK_L, r=10, lw=1.8)
    wood_grain(s, 312, Y(204), 156, 186, OAK_L, 4)
    s.rect(440, Y(130), 8, 34, P["mustard"], r=4, lw=1.4)
    s.rect(143, Y(156), 128, 56, OAK_L, r=8, lw=1.8)
    wood_grain(s, 143, Y(156), 128, 56, OAK_L, 2)
    s.rect(192, Y(132), 30, 7, P["mustard"], r=3.5, lw=1.4)
    # the drawer's and the dishwasher's openings (seen when they are pulled out)
    s.rect(138, Y(213), 138, 53, DARK, r=4, stroke=outline_of(OAK), lw=1.8, light=False)
    s.rect(476, Y(213), 183, 146, "#4a4f57", r=6, stroke=outline_of(OAK), lw=1.8, light=False)
    # worktop edge
    s.rect(0, Y(232), 690, 22, TOP, r=6, lw=LW)
    s.rect(8, Y(229), 674, 4, "#ffffff", r=2, stroke=None, opacity=0.5, light=False)


# --- the worktop and splashback S_desk3_up: 690 x 300, its bottom on the counter's top -------
def desk2(s, w, h):
    Y = lambda y: h - y  # noqa: E731
    tile = P["kitchen_tile"]
    # splashback tiles: one grout pattern (rows, and joints staggered row by row), a few mint tiles
    s.rect(4, Y(200), 682, 200, "#fbe3c0", r=8, stroke=outline_of("#fbeedb"), lw=1.8, light=False)
    grout = []
    for row in range(1, 6):
        grout.append(f"M6,{Y(200 - row * 36):.1f} H684")
    for row in range(6):
        y0, y1 = Y(200 - row * 36), Y(max(0, 200 - (row + 1) * 36))
        for col in range(18):
            x = 4 + col * 40 + (20 if row % 2 else 0)
            if 8 < x < 682:
                grout.append(f"M{x},{y0:.1f} V{y1:.1f}")
    s.path(" ".join(grout), None, stroke="#f0d2a6", lw=3)
    for col, row in ((1, 0), (5, 1), (9, 0), (3, 3), (12, 2), (15, 4), (7, 4), (11, 5)):
        x = 4 + col * 40 + (20 if row % 2 else 0)
        s.rect(x + 2, Y(200 - row * 36) + 2, 36, 32, P["mint"], r=4, stroke=None, opacity=0.6, light=False)
    # range hood over the hob
    s.path(f"M515,{Y(300)} H615 V{Y(262)} L660,{Y(212)} H470 L515,{Y(262)} Z", "#e9e4dc", lw=LW, light=True)
    s.rect(474, Y(216), 182, 10, P["tomato"], r=5, lw=1.6)
    # the sink's basin, cut into the worktop (its steel front is the sink's own picture)
    s.rect(300, Y(44), 143, 40, "#9fb1bd", r=10, stroke=outline_of(STEEL), lw=1.8, light=False)
    s.rect(306, Y(40), 131, 16, "#b8c4cc", r=8, stroke=None, light=False)
    s.circle(371, Y(12), 4, "#6f7f8a", stroke=None, light=False)
    # worktop
    s.rect(0, Y(22), 690, 24, TOP, r=6, lw=LW)
    s.path(f"M10,{Y(18)} H290 M452,{Y(18)} H680", None, stroke="#ffffff", lw=2.5, opacity=0.6)
    s.rect(300, Y(26), 143, 14, "#9fb1bd", r=6, stroke=outline_of(STEEL), lw=1.4, light=False)


# --- the small counter S_desk2: 160 x 232 ----------------------------------------------------
def desk_small(s, w, h):
    Y = lambda y: h - y  # noqa: E731
    s.rect(2, Y(212), 156, 200, OAK, r=8, lw=LW)
    s.rect(8, Y(14), 144, 14, shade(OAK, 0.62), r=4, lw=1.6, light=False)
    s.rect(6, Y(104), 148, 86, DARK, r=6, stroke=outline_of(OAK), lw=LW, light=False)   # behind the doors
    s.rect(8, Y(200), 144, 86, OAK_L, r=8, lw=1.8)
    wood_grain(s, 8, Y(200), 144, 86, OAK_L, 3)
    s.rect(65, Y(164), 30, 7, P["mustard"], r=3.5, lw=1.4)
    s.rect(0, Y(232), 160, 22, TOP, r=6, lw=LW)


# --- drawer: body 136 x 60, cover 140 x 30, front 140 x 47 -------------------------------------
def drawer_front(s, w, h):
    s.rect(1.5, 1.5, w - 3, h - 3, OAK_L, r=8, lw=LW)
    wood_grain(s, 1.5, 1.5, w - 3, h - 3, OAK_L, 2)
    s.rect(w / 2 - 20, h / 2 - 4, 40, 8, P["tomato"], r=4, lw=1.6)


def drawer_body(s, w, h):
    """The drawer's box, seen over its front when it is pulled out."""
    s.rect(1.5, 1.5, w - 3, h - 3, "#c98f55", r=7, lw=LW)
    s.rect(8, 8, w - 16, h - 20, "#e9c28f", r=5, stroke=outline_of("#e9c28f"), lw=1.4, light=False)
    wood_grain(s, 8, 8, w - 16, h - 20, "#e9c28f", 2)


def drawer_cover(s, w, h):
    """The opening's jambs, in front of what stands in the pulled-out drawer; the middle stays clear."""
    for x in (0.5, w - 7.5):
        s.rect(x, 0.5, 7, h - 1, OAK, r=3, lw=1.4)
    s.rect(0.5, 0.5, w - 1, 6, OAK, r=3, lw=1.4)


# --- dishwasher: body 180 x 125, cover 185 x 42, door 185 x 90 --------------------------------
def dish_door(s, w, h):
    """The door: a control strip with its light at (41.7, 71.2) and a round-cornered window over
    the bubbles (150 x 60 at (90.7, 36.8)) and the dishes inside."""
    win = (16, h - 66.8, 150, 58)
    cutout(s, rr(1.5, 1.5, w - 3, h - 3, 10), [rr(*win, 12)], "#eef1f3", lw=LW)
    s.rect(*win, "#bfe6f2", r=12, stroke=outline_of(STEEL), lw=1.8, opacity=0.28, light=False)
    s.path(f"M{win[0] + 12},{win[1] + 10} L{win[0] + 40},{win[1] + 48}", None, stroke="#ffffff", lw=4, opacity=0.5)
    s.rect(8, 8, w - 16, 16, "#d3dadf", r=6, lw=1.4)
    s.circle(41.7, h - 71.2, 5, "#7a8a95", lw=1.2)                     # the light's place
    for k in range(3):
        s.circle(120 + k * 14, 16, 3.5, P["tomato"] if k == 0 else P["mustard"], lw=1)
    s.rect(w / 2 - 26, h - 9, 52, 5, "#9fb1bd", r=2.5, lw=1.2)


def dish_body(s, w, h):
    """The inside: a steel tub with two wire racks."""
    s.rect(1.5, 1.5, w - 3, h - 3, "#aab8c2", r=8, lw=LW)
    s.rect(8, 8, w - 16, h - 16, "#c7d2d9", r=6, stroke=None, light=False)
    for yy in (h * 0.38, h * 0.8):
        s.line(10, yy, w - 10, yy, "#7d8d98", lw=2.2)
        for k in range(11):
            s.line(16 + k * 15, yy, 16 + k * 15, yy - 12, "#7d8d98", lw=1.3)


def dish_cover(s, w, h):
    """The fixed strip under the worktop: the dishwasher's top with its dials."""
    s.rect(1.5, 1.5, w - 3, h - 3, "#dfe5e9", r=8, lw=LW)
    s.rect(10, 10, 90, 20, "#4a4f57", r=5, lw=1.4)
    for k, c in enumerate(("#8fe388", "#8fe388", "#ffd84d")):
        s.rect(16 + k * 26, 17, 18, 6, c, r=3, stroke=None, light=False)
    for k in range(2):
        s.circle(130 + k * 30, h / 2, 9, "#f6f6f2", lw=1.6)
        s.line(130 + k * 30, h / 2, 130 + k * 30, h / 2 - 7, "#4a4f57", lw=2)


def dish_light(s, w, h):
    """24 x 10: the glow of the running light."""
    s.ellipse(12, 5, 11, 4.4, "#b6ff9c", stroke=None, opacity=0.6, light=False)
    s.ellipse(12, 5, 6, 2.8, "#eaffdc", stroke="#5fbf4a", lw=1, light=False)


def dish_bubbles(s, w, h, i, n):
    """150 x 60, behind the door's window: foam that swells and pops, frame by frame."""
    for k in range(14):
        ph = (i - 1) / n + k * 0.137
        x = 10 + (k * 37) % 130 + 4 * math.sin(ph * 6.28)
        y = h - 8 - ((ph * 60 + k * 13) % (h - 12))
        r = 4 + (k % 4) * 2 + 1.5 * math.sin((i + k) * 1.3)
        bubble(s, x, y, max(2.5, r), opacity=0.85)
    s.rect(4, h - 12, w - 8, 10, "#e8f7ff", r=5, stroke=None, opacity=0.7, light=False)


# --- hob: 228 x 150, pots on its rings at (60, 0) and (170, 0) ---------------------------------
def hob(s, w, h):
    Y = lambda y: h - y  # noqa: E731
    s.rect(2, Y(112), 224, 64, "#ece6dc", r=10, lw=LW)                       # back panel
    s.rect(70, Y(102), 88, 22, "#3b3f45", r=6, lw=1.4)
    for k, dx in enumerate((84, 100, 126, 142)):                            # clock digits as bars
        s.rect(dx - 5, Y(96), 10, 3, "#ff8a5c", r=1.5, stroke=None, light=False)
        s.rect(dx - 5, Y(88), 10, 3, "#ff8a5c", r=1.5, stroke=None, light=False)
    s.circle(113, Y(93), 1.5, "#ff8a5c", stroke=None, light=False)
    for x in (28, 196):
        s.circle(x, Y(84), 12, "#f6f6f2", lw=1.8)
        s.line(x, Y(84), x, Y(94), "#3b3f45", lw=2.2)
    s.rect(0, Y(50), 228, 48, "#3b3f45", r=10, lw=LW)                        # glass top
    for cx in (60.8, 164.8):
        s.ellipse(cx, Y(28), 40, 12, "#2c2f34", stroke="#70757d", lw=2, light=False)
        s.ellipse(cx, Y(28), 24, 7, None, stroke="#70757d", lw=1.4, light=False)
    s.rect(12, Y(46), 80, 4, "#ffffff", r=2, stroke=None, opacity=0.25, light=False)


def hob_light(s, w, h):
    """60 x 16, scaled 1.3 over a ring: the ring glowing red."""
    s.ellipse(30, 8, 29, 7.5, "#ff5a2a", stroke=None, opacity=0.45, light=False)
    s.ellipse(30, 8, 22, 5.6, None, stroke="#ff7a3c", lw=3, light=False)
    s.ellipse(30, 8, 12, 3, None, stroke="#ffb36a", lw=2, light=False)


# --- oven: 101 x 100 on the small counter; door hinge at (50.5, 24) --------------------------
def oven(s, w, h):
    Y = lambda y: h - y  # noqa: E731
    s.rect(1.5, Y(99), 98, 92, P["tomato"], r=12, lw=LW)
    s.rect(6, Y(91), 89, 68, "#3a2a26", r=8, stroke=outline_of(P["tomato"]), lw=1.6, light=False)   # inside
    s.rect(10, Y(86), 81, 8, "#ff9a5c", r=4, stroke=None, opacity=0.45, light=False)                  # element
    s.line(10, Y(35), 91, Y(35), "#9fb1bd", lw=2)                                                     # rack
    s.rect(10, Y(6), 16, 6, "#4a4f57", r=3, lw=1.2)
    s.rect(75, Y(6), 16, 6, "#4a4f57", r=3, lw=1.2)
    for x in (22, 50, 78):                                                                            # dials
        s.circle(x, Y(95.5), 2.6, "#f6ecd6", stroke=None, light=False)


def oven_cover(s, w, h):
    """101 x 24, centred on the oven over what is inside: the rack's front bar and its runners;
    clear between them so the food shows."""
    s.rect(4, h - 9, w - 8, 4, "#d8e2e8", r=2, lw=1.2)
    for x in (3, w - 9):
        s.rect(x, 2, 6, h - 4, shade(P["tomato"], 0.8), r=3, lw=1.2)


def oven_shadow(s, w, h):
    s.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, P["shadow"], stroke=None, opacity=0.25, light=False)


def oven_door_shut(s, w, h):
    """100 x 66 standing on its hinge: a frame round a window, the glow (92 x 62) behind it."""
    cutout(s, rr(1.5, 1.5, w - 3, h - 3, 9), [rr(12, 14, w - 24, h - 28, 7)], "#f3e6cf", lw=LW)
    s.rect(12, 14, w - 24, h - 28, "#2b2230", r=7, stroke=None, opacity=0.35, light=False)
    s.path(f"M18,{h - 18} L34,18", None, stroke="#ffffff", lw=3, opacity=0.4)
    s.rect(w / 2 - 28, 4, 56, 7, "#9fb1bd", r=3.5, lw=1.4)


def oven_door_open(s, w, h):
    """100 x 40 hanging from its hinge: the door folded down, its inside up, the handle below."""
    s.path(f"M4,2 H{w - 4} L{w - 1},{h - 10} Q{w - 1},{h - 2} {w - 9},{h - 2} H9 Q1,{h - 2} 1,{h - 10} Z",
           "#f3e6cf", lw=LW, light=True)
    s.path(f"M14,6 H{w - 14} L{w - 10},{h - 16} H10 Z", "#8a7a70", stroke=None, opacity=0.45)
    s.rect(w / 2 - 28, h - 9, 56, 6, "#9fb1bd", r=3, lw=1.4)


DRAWINGS = {
    "floor1/static/kitchen/desk/1.png": desk1,
    "floor1/static/kitchen/desk/2.png": desk2,
    "floor1/static/desk/2/1.png": desk_small,
    "floor1/static/kitchen/drawer/1.png": drawer_front,
    "floor1/static/kitchen/drawer/2.png": drawer_body,
    "floor1/static/kitchen/drawer/mask.png": drawer_cover,
    "floor1/static/kitchen/dishwasher/1.png": dish_door,
    "floor1/static/kitchen/dishwasher/2.png": dish_body,
    "floor1/static/kitchen/dishwasher/mask.png": dish_cover,
    "floor1/static/kitchen/dishwasher/light.png": dish_light,
    "floor1/static/kitchen/dishwasher/bubble/": dish_bubbles,
    "floor1/static/kitchen/microwaveOven/1.png": hob,
    "floor1/static/kitchen/microwaveOven/light.png": hob_light,
    "floor1/static/kitchen/oven/1.png": oven,
    "floor1/static/kitchen/oven/mask.png": oven_cover,
    "floor1/static/kitchen/oven/5.png": oven_shadow,
    "floor1/static/kitchen/oven/2.png": oven_door_shut,
    "floor1/static/kitchen/oven/3.png": oven_door_open,
}
