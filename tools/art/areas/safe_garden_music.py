"""The safe with its door, lock cover, dial and key and what grows or hides in it; the flower bed,
its sprouts, the flowers, seed bag and garden tools; the speaker, the music box's turning key and
the notes; the mirrors (res/manifest/safe_garden_music.json).
"""
import math

from style import P, shade, outline_of, sparkle
from ._common_h26 import rr, ell, cutout, star

LW = 2.2
SAFE = "#6f8f8a"
GOLD = "#f1c24a"

# --- safe: node 105 x 105; the front frame (90 x 96) centred on (50.7, 54.3); its hole is the
# manifest's [2, 32, 76, 60] (from its top left); the door (75 x 60) fills the hole ------------
FRONT_X, FRONT_Y = 50.7 - 45, 105 - 54.3 - 48          # the frame's top left in the node (y down)
HOLE = (FRONT_X + 2, FRONT_Y + 32, 76, 60)


def safe_back(s, w, h):
    """105 x 105, behind what is inside: the body's side and top, the dark inside of the hole."""
    fx, fy = FRONT_X, FRONT_Y
    s.poly([(fx + 88, fy + 3), (w - 1, fy + 9), (w - 1, fy + 96), (fx + 88, fy + 95)], shade(SAFE, 0.72), lw=LW)
    s.poly([(fx + 3, fy + 2), (fx + 88, fy + 2), (w - 1, fy - 4 + 9), (w - 1, fy + 9)], shade(SAFE, 1.15), lw=1.6)
    s.rect(fx, fy, 90, 96, SAFE, r=8, lw=LW)
    x, y, hw, hh = HOLE
    s.rect(x, y, hw, hh, "#2e3436", r=4, stroke=None, light=False)
    s.rect(x + 5, y + 4, hw - 10, hh - 22, "#3d4648", r=3, stroke=None, light=False)
    s.poly([(x, y + hh), (x + hw, y + hh), (x + hw - 8, y + hh - 16), (x + 8, y + hh - 16)], "#4e5a5c",
           stroke=None)
    for fxx in (fx + 10, fx + 74):
        s.rect(fxx, h - 6, 12, 6, "#3b3f45", r=2, lw=1.2)


def safe_front(s, w, h):
    """90 x 96 over the inside: the frame round the opening, the door's seat."""
    x, y, hw, hh = HOLE[0] - FRONT_X, HOLE[1] - FRONT_Y, HOLE[2], HOLE[3]
    cutout(s, rr(1.2, 1.2, w - 2.4, h - 2.4, 8), [rr(x, y, hw, hh, 4)], SAFE, lw=LW)
    s.rect(x - 1, y - 1, hw + 2, hh + 2, None, r=5, stroke=shade(SAFE, 0.6), lw=1.6, light=False)
    for cx, cy in ((6, 6), (w - 6, 6), (6, h - 6), (w - 6, h - 6)):
        s.circle(cx, cy, 2, shade(SAFE, 1.3), lw=0.8)
    s.rect(6, 4, w - 12, 3, "#ffffff", r=1.5, stroke=None, opacity=0.25, light=False)
    s.rect(w - 10, y + 4, 5, hh - 8, shade(SAFE, 0.8), r=2.5, stroke=None, light=False)


def safe_door(s, w, h):
    """75 x 60, hinged on its left: the door with its handle wheel."""
    s.rect(1, 1, w - 2, h - 2, shade(SAFE, 1.08), r=5, lw=LW)
    s.rect(6, 6, w - 12, h - 12, shade(SAFE, 1.0), r=4, stroke=shade(SAFE, 0.7), lw=1.2)
    for y in (12, h - 12):
        s.rect(-1, y - 4, 6, 8, "#9fb1bd", r=2, lw=1)
    c = (w * 0.58, h / 2)
    s.circle(*c, 11, GOLD, lw=1.6)
    for a in (0, 60, 120):
        x1, y1 = c[0] + 13 * math.cos(math.radians(a)), c[1] + 13 * math.sin(math.radians(a))
        s.line(2 * c[0] - x1, 2 * c[1] - y1, x1, y1, shade(GOLD, 0.6), lw=3)
    s.circle(*c, 4, shade(GOLD, 1.2), lw=1.2)


def safe_lock(s, w, h):
    """30 x 16 over the key's blade: the lock plate, its keyhole at the left where the key goes in."""
    s.rect(1, 1.5, w - 2, h - 3, GOLD, r=5, lw=1.4)
    s.circle(7, 6.5, 2.4, "#3b2f2a", stroke=None, light=False)
    s.poly([(6, 7.5), (8, 7.5), (9, 12), (5, 12)], "#3b2f2a", stroke=None)
    s.rect(14, 5, 12, 2, "#ffffff", r=1, stroke=None, opacity=0.5, light=False)


def safe_dial(s, w, h):
    """20 x 20: the dial that spins on a turn."""
    s.circle(10, 10, 9, "#dfe6ea", lw=1.4)
    for k in range(8):
        x1, y1 = 10 + 7.5 * math.cos(k * math.pi / 4), 10 + 7.5 * math.sin(k * math.pi / 4)
        s.line(x1, y1, 10 + 6 * math.cos(k * math.pi / 4), 10 + 6 * math.sin(k * math.pi / 4), "#6f7f8a", lw=0.9)
    s.circle(10, 10, 4.5, GOLD, lw=1)
    s.rect(9, 2, 2, 6, P["tomato"], r=1, stroke=None, light=False)


def key(s, w, h):
    """40 x 16: the key, its bow on the left, the blade to the right (it slides in from the left)."""
    s.circle(8, 8, 6.5, GOLD, lw=1.4)
    s.circle(8, 8, 2.5, "#ffffff", stroke=shade(GOLD, 0.6), lw=1, light=False)
    s.rect(13, 6, 25, 4, GOLD, r=2, lw=1.2)
    s.poly([(28, 10), (28, 14), (31, 14), (31, 10)], GOLD, lw=1)
    s.poly([(33, 10), (33, 13), (36, 13), (36, 10)], GOLD, lw=1)


def coin(s, w, h):
    c = w / 2
    s.circle(c, c, c - 1.5, GOLD, lw=1.6)
    s.circle(c, c, c - 5, shade(GOLD, 1.1), stroke=shade(GOLD, 0.7), lw=1)
    star(s, c, c, 5.5, shade(GOLD, 0.8), stroke=None)


def banknote(s, w, h):
    s.rect(1, 2, w - 2, h - 4, "#9fd9b5", r=3, lw=1.4)
    s.rect(4, 5, w - 8, h - 10, None, r=2, stroke="#4f9a6e", lw=0.9, light=False)
    s.circle(w / 2, h / 2, 5, "#c8efd6", stroke="#4f9a6e", lw=0.9)
    s.circle(8, h / 2, 2, "#4f9a6e", stroke=None, light=False)
    s.circle(w - 8, h / 2, 2, "#4f9a6e", stroke=None, light=False)


def diamond(color):
    def f(s, w, h):
        s.poly([(7, 2), (21, 2), (27, 9), (14, 23), (1, 9)], color, lw=1.4, light=True)
        s.poly([(7, 2), (10, 9), (14, 2)], shade(color, 1.3), stroke=None)
        s.poly([(14, 2), (18, 9), (21, 2)], shade(color, 1.2), stroke=None)
        s.line(1, 9, 27, 9, shade(color, 0.7), lw=1)
        s.poly([(10, 9), (14, 23), (18, 9)], shade(color, 0.85), stroke=None)
        sparkle(s, 22, 5, 3.5)
    return f


# --- flower bed: 204 x 110; its front (204 x 40) at (101.8, 43.8) covers the soil ------------
def bed_scene(s, part):
    Y = lambda y: 110 - y  # noqa: E731
    wood = P["oak"]
    if part == "back":
        for k in range(9):                                          # a little fence behind
            x = 8 + k * 24
            s.path(f"M{x},{Y(60)} V{Y(94)} L{x + 7},{Y(102)} L{x + 14},{Y(94)} V{Y(60)} Z", P["cream"], lw=1.6)
        s.rect(2, Y(86), 200, 6, P["cream"], r=3, lw=1.4)
        s.rect(4, Y(66), 196, 62, shade(wood, 0.9), r=8, lw=LW)
        s.path(f"M6,{Y(58)} Q30,{Y(66)} 52,{Y(59)} Q80,{Y(66)} 102,{Y(59)} Q128,{Y(66)} 152,{Y(59)} "
               f"Q176,{Y(66)} 198,{Y(58)} V{Y(44)} H6 Z", P["soil"], lw=1.6)
        for k in range(14):
            s.circle(14 + k * 13.5, Y(52 + (k % 3) * 2), 1.6, shade(P["soil"], 0.7), stroke=None, light=False)
        for x in (14, 182):
            s.rect(x, Y(8), 10, 10, shade(wood, 0.7), r=2, lw=1.2)
    else:                                                           # the front board
        s.rect(1.5, Y(63), 201, 38, wood, r=8, lw=LW)
        for y in (50, 38):
            s.line(6, Y(y), 198, Y(y), shade(wood, 0.75), lw=1.4)
        s.rect(1.5, Y(63.5), 201, 7, P["oak_light"], r=3.5, lw=1.6)
        for x in (30, 102, 174):
            s.circle(x, Y(44), 2, shade(wood, 0.6), stroke=None, light=False)


def bed_back(s, w, h):
    bed_scene(s, "back")


def bed_front(s, w, h):
    with s.group(f"translate(0,{-(110 - 43.8 - 20):.2f})"):
        bed_scene(s, "front")


def sprout(s, w, h):
    """38 x 30 standing on its bottom middle: a shoot with its bud (the two leaves are separate)."""
    s.path(f"M19,{h} Q17,18 19,9", None, stroke=shade(P["leaf"], 0.7), lw=3.6)
    s.path(f"M19,{h} Q17,18 19,9", None, stroke=P["kids_green"], lw=2)
    s.path("M19,10 Q12,7 11,1 Q18,2 19,10 Z", P["kids_green"], lw=1.2)
    s.path("M19,10 Q26,7 27,1 Q20,2 19,10 Z", P["leaf"], lw=1.2)


def leaf(flip):
    """14 x 8: a seed leaf opening from the shoot's foot (left one hangs from its right end)."""
    def f(s, w, h):
        d = "M1,6 Q6,-1 13,3 Q8,9 1,6 Z" if not flip else "M13,6 Q8,-1 1,3 Q6,9 13,6 Z"
        s.path(d, P["kids_green"], lw=1.1, light=True)
    return f


FLOWERS = [  # petal colour, centre, kind
    ("#ff7fa3", "#ffd23f", "daisy"), ("#ffd84d", "#b5651d", "sun"), ("#e4553b", "#ffd23f", "tulip"),
    ("#b493f0", "#fff1a8", "daisy"), ("#ffffff", "#ffd23f", "daisy"), ("#ff9a3c", "#e4553b", "tulip"),
    ("#6fb7ff", "#ffffff", "bell"), ("#ff5a8a", "#ff9ec0", "rose"), ("#ffd84d", "#ff9a3c", "tulip"),
    ("#c7655b", "#ffd23f", "rose"), ("#7fd3e6", "#ffffff", "daisy"), ("#ff8fb1", "#ffffff", "bell"),
    ("#f1b53c", "#6b4a2a", "sun"),
]


def flower(tag):
    """30 x 56, standing on its bottom middle: flower `tag`."""
    petal, centre, kind = FLOWERS[tag - 1]

    def f(s, w, h):
        cx, cy = 15, 14
        s.path(f"M15,{h} Q13,36 15,{cy + 6}", None, stroke=shade(P["leaf"], 0.7), lw=3.4)
        s.path(f"M15,{h} Q13,36 15,{cy + 6}", None, stroke=P["leaf"], lw=2)
        s.path(f"M14.5,42 Q5,40 4,32 Q12,32 14.5,42 Z", P["leaf"], lw=1.1)
        s.path(f"M15,36 Q25,34 26,26 Q18,26 15,36 Z", P["kids_green"], lw=1.1)
        if kind in ("daisy", "sun"):
            count, pr = (8, 6.0) if kind == "daisy" else (12, 5.0)
            for k in range(count):
                a = 2 * math.pi * k / count
                s.ellipse(cx + 7 * math.cos(a), cy + 7 * math.sin(a), pr * 0.62, pr * 0.62, petal, lw=0.9, light=False)
            s.circle(cx, cy, 4.6 if kind == "daisy" else 5.6, centre, lw=1)
        elif kind == "tulip":
            s.path(f"M{cx - 8},{cy - 6} L{cx - 4},{cy - 2} L{cx},{cy - 8} L{cx + 4},{cy - 2} L{cx + 8},{cy - 6} "
                   f"Q{cx + 9},{cy + 8} {cx},{cy + 8} Q{cx - 9},{cy + 8} {cx - 8},{cy - 6} Z", petal, lw=1.2, light=True)
            s.path(f"M{cx},{cy - 6} V{cy + 6}", None, stroke=centre, lw=1.2, opacity=0.7)
        elif kind == "bell":
            s.path(f"M{cx - 8},{cy + 6} Q{cx - 8},{cy - 8} {cx},{cy - 8} Q{cx + 8},{cy - 8} {cx + 8},{cy + 6} "
                   f"Q{cx + 4},{cy + 3} {cx},{cy + 7} Q{cx - 4},{cy + 3} {cx - 8},{cy + 6} Z", petal, lw=1.2, light=True)
            s.circle(cx, cy + 7, 1.8, centre, lw=0.8)
        else:  # rose
            s.circle(cx, cy, 8.5, petal, lw=1.2)
            s.path(f"M{cx - 5},{cy} Q{cx},{cy - 7} {cx + 5},{cy} Q{cx},{cy + 5} {cx - 3},{cy - 1}", None,
                   stroke=shade(petal, 0.7), lw=1.3)
            s.circle(cx, cy - 1, 2.5, centre, stroke=None, light=False)
    return f


def seed_bag(s, w, h):
    """36 x 46: a packet of seeds with a flower on it."""
    s.path("M3,6 L6,2 H30 L33,6 V42 Q33,44 31,44 H5 Q3,44 3,42 Z", "#f6e2b3", lw=1.6, light=True)
    s.path("M3,8 H33", None, stroke=shade("#f6e2b3", 0.7), lw=1.2)
    for k in range(8):
        s.line(5 + k * 3.6, 3.5, 6 + k * 3.6, 6.5, shade("#f6e2b3", 0.7), lw=0.8)
    s.rect(7, 13, 22, 22, "#ffffff", r=4, stroke=shade("#f6e2b3", 0.7), lw=1, light=False)
    for k in range(5):
        a = 2 * math.pi * k / 5 - math.pi / 2
        s.circle(18 + 4.5 * math.cos(a), 22 + 4.5 * math.sin(a), 3.2, P["petal"], stroke=None, light=False)
    s.circle(18, 22, 2.6, P["sun"], stroke=None, light=False)
    s.line(18, 27, 18, 34, P["leaf"], lw=1.6)
    for k in range(3):
        s.ellipse(11 + k * 7, 39, 1.8, 1.2, P["soil"], stroke=None, light=False)


def sprayer(s, w, h):
    """50 x 40: tool 1, a plant mister."""
    s.rect(10, 14, 22, 25, P["kids_green"], r=6, lw=1.6)
    s.rect(14, 20, 14, 12, "#bfe6f2", r=4, stroke=None, opacity=0.8, light=False)
    s.rect(14, 6, 14, 9, "#f6f6f2", r=3, lw=1.4)
    s.path("M28,8 H44 Q47,8 47,11 H28 Z", "#f6f6f2", lw=1.2)
    s.path("M24,14 Q30,20 34,16 L32,14 Z", "#f6f6f2", lw=1.2)


def watering_can(s, w, h):
    """56 x 44: the watering can (it tilts 30 when it waters)."""
    c = P["kids_blue"]
    s.path("M40,24 L53,10 L55,13 L44,30 Z", c, lw=1.6)
    s.ellipse(53, 10.5, 3.5, 2.2, shade(c, 1.2), lw=1)
    s.path("M12,14 Q12,6 24,6 Q36,6 36,14", None, stroke=shade(c, 0.7), lw=3.4)
    s.rect(6, 16, 36, 26, c, r=7, lw=1.8)
    s.rect(6, 16, 36, 6, shade(c, 1.2), r=3, lw=1.2)
    s.rect(10, 26, 6, 10, "#ffffff", r=3, stroke=None, opacity=0.35, light=False)


# --- music -----------------------------------------------------------------------------------
def speaker(s, w, h):
    """70 x 80: the music speaker on the sill (it pulses while the music plays)."""
    c = P["kids_purple"]
    s.rect(4, 4, 62, 72, c, r=12, lw=LW)
    s.circle(35, 48, 20, "#3b2f2a", lw=1.6, light=False)
    s.circle(35, 48, 13, "#5a4a52", stroke="#2a2024", lw=1.2, light=False)
    s.circle(35, 48, 5, "#8a7a82", lw=1, light=False)
    s.circle(35, 18, 7, "#3b2f2a", lw=1.2, light=False)
    s.circle(35, 18, 3, "#5a4a52", stroke=None, light=False)
    s.circle(14, 14, 3, P["kids_yellow"], lw=0.9)
    s.circle(56, 14, 3, "#7ed98a", lw=0.9)
    s.rect(12, 72, 12, 6, shade(c, 0.7), r=2, lw=1)
    s.rect(46, 72, 12, 6, shade(c, 0.7), r=2, lw=1)


def note(kind):
    """14 x 18, pale so the notes' purple tint shows: a quaver (2) or two tied (3)."""
    def f(s, w, h):
        c, o = "#ffffff", "#b8b0d8"
        if kind == 2:
            s.ellipse(5, 14, 4, 3, c, stroke=o, lw=1, light=False)
            s.rect(7.8, 2, 2, 12, c, r=1, stroke=o, lw=0.8, light=False)
            s.path("M9.5,2 Q14,5 12,10 Q12,6 9.5,5 Z", c, stroke=o, lw=0.8)
        else:
            for x in (3.5, 10.5):
                s.ellipse(x, 14.5, 3, 2.4, c, stroke=o, lw=0.9, light=False)
            s.rect(5.6, 3, 1.8, 11, c, r=0.9, stroke=o, lw=0.7, light=False)
            s.rect(12.4, 1, 1.6, 13, c, r=0.8, stroke=o, lw=0.7, light=False)
            s.poly([(5.6, 3), (14, 1), (14, 4), (5.6, 6)], c, stroke=o, lw=0.7)
    return f


def wind_key(s, w, h, i, n):
    """24 x 30 standing on its bottom middle: the music box's key turning round (frames 1-6)."""
    a = 2 * math.pi * (i - 1) / n
    k = math.cos(a)
    s.rect(10, 16, 4, 14, "#c9a23a", r=2, lw=1.1)
    wing = 10 * abs(k) + 1.5
    col = GOLD if k >= 0 else shade(GOLD, 0.8)
    s.ellipse(12 - wing / 2 - 1, 9, wing / 2 + 0.5, 7, col, lw=1.2)
    s.ellipse(12 + wing / 2 + 1, 9, wing / 2 + 0.5, 7, col, lw=1.2)
    s.circle(12, 9, 3, shade(GOLD, 1.15), lw=1)


# --- mirrors -----------------------------------------------------------------------------------
def mirror_frame(s, w, h):
    """150 x 170: the bathroom mirror's frame; the glass (112 x 113) lies at (19, 16) from its
    bottom left, a lamp on top."""
    Y = lambda y: h - y  # noqa: E731
    s.rect(60, 0, 30, 12, P["kids_yellow"], r=6, lw=1.4)
    s.rect(70, 10, 10, 10, "#9fb1bd", r=2, lw=1)
    s.rect(6, Y(150), 138, 146, P["porcelain"], r=26, lw=LW)
    s.rect(12, Y(144), 126, 134, P["bath_blue"], r=22, lw=1.6)
    s.rect(19, Y(129), 112, 113, "#bfe6f2", r=18, stroke=None, light=False)
    s.rect(2, Y(8), 146, 10, P["porcelain"], r=5, lw=1.6)


def mirror_glass(s, w, h):
    """112 x 113: the glass, which is also the stencil the reflection shows through."""
    s.rect(0, 0, w, h, s.vgrad("#e6f6fb", "#b7dcea"), r=18, stroke=None, light=False)


def mirror_light(s, w, h):
    """The shine on the glass (drawn at opacity 120)."""
    s.path(f"M{w * 0.12},{h * 0.62} L{w * 0.52},{h * 0.1} L{w * 0.66},{h * 0.1} L{w * 0.2},{h * 0.72} Z", "#ffffff",
           stroke=None, opacity=0.8)
    s.path(f"M{w * 0.4},{h * 0.84} L{w * 0.84},{h * 0.3} L{w * 0.88},{h * 0.38} L{w * 0.46},{h * 0.9} Z",
           "#ffffff", stroke=None, opacity=0.6)


def makeup_mirror(s, w, h):
    """127 x 121: the dressing table's round mirror on its stand (its own shape is the stencil)."""
    s.rect(44, h - 10, 40, 8, P["kids_pink"], r=4, lw=1.6)
    s.rect(59, h - 26, 10, 18, P["kids_pink"], r=4, lw=1.4)
    s.ellipse(63.5, 52, 60, 50, P["kids_pink"], lw=LW)
    s.ellipse(63.5, 52, 50, 41, "#d7eef7", stroke=shade(P["kids_pink"], 0.7), lw=1.4, light=False)
    for k in range(8):
        a = 2 * math.pi * k / 8
        s.circle(63.5 + 55 * math.cos(a), 52 + 45.5 * math.sin(a), 2.6, "#fff1a8", lw=0.8)


def makeup_reflection(s, w, h):
    """100 x 96 over the makeup mirror's glass (opacity 180): its shine."""
    s.path(f"M{w * 0.2},{h * 0.7} L{w * 0.5},{h * 0.16} L{w * 0.62},{h * 0.2} L{w * 0.3},{h * 0.76} Z", "#ffffff",
           stroke=None, opacity=0.7)
    s.ellipse(w * 0.72, h * 0.7, 6, 4, "#ffffff", stroke=None, opacity=0.6, light=False)


DRAWINGS = {
    "floor1/static/secret/base1.png": safe_back,
    "floor1/static/secret/base2.png": safe_front,
    "floor1/static/secret/mask.png": safe_lock,
    "floor1/static/secret/knob.png": safe_dial,
    "floor1/static/secret/door.png": safe_door,
    "dynamic/key/1.png": key,
    "dynamic/coin/1.png": coin,
    "dynamic/coin/2.png": banknote,
    "dynamic/diamond/1.png": diamond("#7fd3e6"),
    "dynamic/diamond/2.png": diamond("#ff8fb1"),
    "floor2/static/plantbed/1.png": bed_back,
    "floor2/static/plantbed/2.png": bed_front,
    "common/plant_box/sprout.png": sprout,
    "common/plant_box/sprout1.png": leaf(True),
    "common/plant_box/sprout2.png": leaf(False),
    "dynamic/seed_bag/1.png": seed_bag,
    "dynamic/pout/1.png": sprayer,
    "dynamic/pout/2.png": watering_can,
    "floor2/dynamic/window/sound.png": speaker,
    "particles/note/2.png": note(2),
    "particles/note/3.png": note(3),
    "floor2/static/mirror/master.png": mirror_frame,
    "floor2/static/mirror/glass.png": mirror_glass,
    "floor2/static/mirror/light.png": mirror_light,
    "floor2/static/desk/makeup/mirror.png": makeup_mirror,
    "floor2/static/desk/makeup/reflection.png": makeup_reflection,
    "dynamic/flower/": lambda s, w, h, i, n: flower(i)(s, w, h),
    "nursery/dynamic/sound/bar/": wind_key,
}


# --- what the flower bed grows and the oven bakes -----------------------------------------------
# The bed grows fruit 1-18 (15 is the mushroom); fruit 2-12 are drawn with the house's items
# (house_items), 1 with the racks. The oven shows "<name>_cooked.png" for any of them.
def _more_fruit(kind):
    def f(s, w, h):
        if kind == "strawberry":
            s.path(f"M{w * 0.2},{h * 0.38} Q{w / 2},{h * 0.28} {w * 0.8},{h * 0.38} Q{w * 0.78},{h * 0.72} "
                   f"{w / 2},{h * 0.92} Q{w * 0.22},{h * 0.72} {w * 0.2},{h * 0.38} Z", P["tomato"], light=True)
            for dx, dy in ((-8, 0), (6, 2), (-2, 10), (8, 12), (-6, 16), (0, -4)):
                s.ellipse(w / 2 + dx, h * 0.52 + dy, 1.2, 1.8, P["kids_yellow"], stroke=None, light=False)
            star(s, w / 2, h * 0.33, 11, P["leaf"])
        elif kind == "lemon":
            s.ellipse(w / 2, h * 0.58, w * 0.36, w * 0.26, P["kids_yellow"])
            s.ellipse(w * 0.86, h * 0.58, 4, 3, P["kids_yellow"], light=False)
            s.ellipse(w * 0.6, h * 0.3, 8, 4, P["leaf"])
        elif kind == "mushroom":
            s.rect(w * 0.38, h * 0.48, w * 0.24, h * 0.42, P["cream"], r=6)
            s.path(f"M{w * 0.1},{h * 0.52} Q{w * 0.12},{h * 0.14} {w / 2},{h * 0.14} Q{w * 0.88},{h * 0.14} "
                   f"{w * 0.9},{h * 0.52} Z", P["tomato"], light=True)
            for dx, dy, r in ((-12, -6, 4), (8, -10, 3.5), (14, 2, 3), (-2, 4, 3)):
                s.circle(w / 2 + dx, h * 0.38 + dy, r, "#ffffff", stroke=None, light=False)
        elif kind == "corn":
            s.ellipse(w / 2, h * 0.5, w * 0.18, h * 0.38, P["kids_yellow"])
            for k in range(5):
                s.line(w * 0.36, h * (0.24 + k * 0.11), w * 0.64, h * (0.24 + k * 0.11), shade(P["kids_yellow"], 0.75),
                       lw=1.2)
            s.path(f"M{w / 2},{h * 0.92} Q{w * 0.18},{h * 0.7} {w * 0.22},{h * 0.3} Q{w * 0.36},{h * 0.7} {w / 2},{h * 0.92} Z",
                   P["leaf"])
            s.path(f"M{w / 2},{h * 0.92} Q{w * 0.82},{h * 0.7} {w * 0.78},{h * 0.3} Q{w * 0.64},{h * 0.7} {w / 2},{h * 0.92} Z",
                   P["kids_green"])
        elif kind == "eggplant":
            s.path(f"M{w * 0.42},{h * 0.22} Q{w * 0.62},{h * 0.22} {w * 0.68},{h * 0.5} Q{w * 0.82},{h * 0.9} "
                   f"{w / 2},{h * 0.92} Q{w * 0.2},{h * 0.9} {w * 0.3},{h * 0.55} Q{w * 0.32},{h * 0.24} {w * 0.42},{h * 0.22} Z",
                   P["kids_purple"], light=True)
            star(s, w * 0.47, h * 0.24, 9, P["leaf"], points=4)
            s.line(w * 0.47, h * 0.2, w * 0.5, h * 0.07, P["leaf_dark"], lw=3)
        else:  # cherries
            for dx in (-9, 9):
                s.path(f"M{w / 2 + dx},{h * 0.62} Q{w / 2 + dx * 0.3},{h * 0.3} {w * 0.56},{h * 0.12}", None,
                       stroke=P["leaf_dark"], lw=2.2)
                s.circle(w / 2 + dx, h * 0.68, w * 0.17, "#d6304a")
            s.ellipse(w * 0.66, h * 0.14, 7, 3.5, P["leaf"])
    return f


MORE_FRUIT = {13: "strawberry", 14: "lemon", 15: "mushroom", 16: "corn", 17: "eggplant", 18: "cherry"}

_HEX = __import__("re").compile(r"#[0-9a-fA-F]{6}")


def _roast(text):
    """Colours of a cooked thing: warmer and browner, a little darker."""
    def one(m):
        r, g, b = (int(m.group(0)[k:k + 2], 16) for k in (1, 3, 5))
        mix = 0.42
        r, g, b = (round(c * (1 - mix) + t * mix) for c, t in zip((r, g, b), (150, 86, 40)))
        return "#%02x%02x%02x" % (r, g, b)
    return _HEX.sub(one, text)


def _raw_fruit(tag):
    if tag in MORE_FRUIT:
        return _more_fruit(MORE_FRUIT[tag])
    if tag == 1:
        from .racks import pear
        return pear
    try:  # the house's items draw fruit 2-12
        from .house_items import DRAWINGS as ITEMS
        return ITEMS.get(f"dynamic/foodFruit/{tag}.png")
    except ImportError:
        return None


def cooked(tag):
    def f(s, w, h):
        raw = _raw_fruit(tag)
        if raw is None:
            s.circle(w / 2, h / 2, min(w, h) * 0.38, "#c77a3a")
        else:
            n0, d0 = len(s.body), len(s.defs)
            raw(s, w, h)
            s.body[n0:] = [_roast(b) for b in s.body[n0:]]
            s.defs[d0:] = [_roast(d) for d in s.defs[d0:]]
        for k, x in enumerate((0.35, 0.6)):  # steam rising off it
            x *= w
            s.path(f"M{x},{h * 0.3} q-4,-{h * 0.08} 0,-{h * 0.14} q4,-{h * 0.07} 0,-{h * 0.13}", None,
                   stroke="#ffffff", lw=max(1.4, w * 0.05), opacity=0.8)
    return f


for _t, _k in MORE_FRUIT.items():
    DRAWINGS[f"dynamic/foodFruit/{_t}.png"] = _more_fruit(_k)
for _t in range(1, 19):
    DRAWINGS[f"dynamic/foodFruit/{_t}_cooked.png"] = cooked(_t)
