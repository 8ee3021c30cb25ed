"""The screens (res/manifest/screens.json): the advertising screen on its TV cabinet with the disc
drawer and the discs, the upper floor's TV with its programmes and flight, the computer.

Every programme is a little cartoon drawn frame by frame, so it plainly moves: the advertising
screen's juice ad, fish, the disc's dancing star and the disc's car; the TV's sailing boat, a
hopping bunny and the flight (a plane between columns under drifting clouds, moved by the code).
The power frames switch a screen on like an old tube: black, a line, a flash, the picture.
"""
import math

from style import P, shade, outline_of, sparkle
from ._common_h26 import rr, cutout, star, screen_bg

LW = 2.4
BEZEL = "#3d4148"


# --- power frames: 1 black (off) ... 11 almost clear; 12 is the manifest's 2 x 2 clear dot -----
def power(s, w, h, i, n):
    black = "#15171b"
    if i >= n:
        return
    if i == 1:
        s.rect(0, 0, w, h, black, r=6, stroke=None, light=False)
        s.ellipse(w * 0.3, h * 0.3, w * 0.18, h * 0.1, "#ffffff", stroke=None, opacity=0.08, light=False)
        return
    if i <= 4:       # a dot, then a line across
        s.rect(0, 0, w, h, black, r=6, stroke=None, light=False)
        lw_ = w * (0.06 + 0.3 * (i - 1))
        s.rect((w - lw_) / 2, h / 2 - 1.5, lw_, 3, "#eaf6ff", r=1.5, stroke=None, light=False)
        return
    if i <= 7:       # the line opens into a bright picture
        s.rect(0, 0, w, h, black, r=6, stroke=None, light=False)
        hh = h * (0.1 + 0.28 * (i - 4))
        s.rect(2, (h - hh) / 2, w - 4, hh, "#eaf6ff", r=4, stroke=None, light=False)
        return
    # 8-11: the black border draws back to the edge and the flash fades, the programme shows
    t = (i - 7) / (n - 7)
    m = max(1.0, 18 * (1 - t))
    cutout(s, rr(0, 0, w, h, 6), [rr(m * w / h, m, w - 2 * m * w / h, h - 2 * m, 6)], black, stroke=None,
           light=False)
    s.rect(0, 0, w, h, "#eaf6ff", r=6, stroke=None, opacity=0.7 * (1 - t), light=False)


def clear_dot(s, w, h):
    """The last power frame: the screen is on, the programme shows through."""
    s.rect(0, 0, w, h, "#ffffff", r=0, stroke=None, opacity=0.0, light=False)


# --- sets and glass -------------------------------------------------------------------------
def glass(s, w, h):
    """A screen's glass (drawn at opacity 100 to 120): a sheen across, clear elsewhere."""
    s.path(f"M{w * 0.08},{h} L{w * 0.42},0 H{w * 0.6} L{w * 0.26},{h} Z", "#ffffff", stroke=None, opacity=0.55)
    s.path(f"M{w * 0.66},{h} L{w * 0.86},0 H{w * 0.92} L{w * 0.72},{h} Z", "#ffffff", stroke=None, opacity=0.4)


def ad_set(s, w, h):
    """156 x 117: the advertising screen; its picture (136 x 96) is centred on (75.4, 59.9)."""
    sx, sy = 75.4 - 68, h - 59.9 - 48
    s.rect(60, h - 12, 36, 10, BEZEL, r=4, lw=1.6)
    s.rect(40, h - 5, 76, 5, shade(BEZEL, 0.8), r=2.5, lw=1.2)
    s.rect(1.5, 1.5, w - 3, h - 12, BEZEL, r=10, lw=LW)
    s.rect(sx, sy, 136, 96, "#1d2126", r=4, stroke="#23262b", lw=1.2, light=False)
    s.circle(w - 7, h - 17, 2, "#8fe388", stroke=None, light=False)


def tv_set(s, w, h):
    """163 x 105: the TV; the screen (145 x 89) at (9, 8) is the clip's stencil."""
    s.rect(1.5, 1.5, w - 3, h - 3, BEZEL, r=9, lw=LW)
    s.rect(9, 8, 145, 89, "#1d2126", r=6, stroke="#23262b", lw=1.2, light=False)
    s.rect(3.5, 3, 40, 2.5, "#ffffff", r=1.2, stroke=None, opacity=0.25, light=False)
    s.circle(w / 2, h - 4, 1.4, "#ff7a5c", stroke=None, light=False)


def tv_clip(s, w, h):
    """145 x 89: the stencil the programmes show through: the screen's own shape."""
    s.rect(0, 0, w, h, "#1d2126", r=6, stroke=None, light=False)


def computer_base(s, w, h):
    """200 x 143: monitor (its screen, 150 x 90, centred on (81.8, 95.6)), keyboard, mouse and a
    pen pot."""
    sx, sy = 81.8 - 75, h - 95.6 - 45
    s.rect(70, sy + 96, 24, 18, "#c7d2d9", r=4, lw=1.6)                           # neck
    s.rect(50, sy + 110, 64, 7, "#9fb1bd", r=3.5, lw=1.4)
    s.rect(sx - 5, sy - 4, 160, 100, "#e9edf0", r=9, lw=LW)                       # monitor
    s.rect(sx, sy, 150, 90, "#1d2126", r=4, stroke="#23262b", lw=1.2, light=False)
    s.rect(10, h - 20, 140, 16, "#dfe5e9", r=5, lw=1.8)                          # keyboard
    keys = " ".join(f"M{16 + k * 11},{h - 15 + row * 6} h8" for row in range(2) for k in range(12))
    s.path(keys, None, stroke="#ffffff", lw=4)
    s.ellipse(166, h - 12, 9, 7, "#dfe5e9", lw=1.6)                                # mouse
    s.line(166, h - 19, 166, h - 14, "#9fb1bd", lw=1)
    s.rect(176, sy + 48, 20, 30, P["tomato"], r=5, lw=1.6)                        # pen pot
    for k, c in enumerate((P["kids_yellow"], P["kids_blue"], P["kids_green"])):
        s.rect(179 + k * 5, sy + 34 + k * 3, 3.5, 16, c, r=1.5, lw=0.8)


# --- the TV cabinet and the discs -------------------------------------------------------------
def tv_cabinet(s, w, h):
    """282 x 100: a low cabinet, the screen on its top; the disc drawer slides out of the middle."""
    wal = P["walnut"]
    s.rect(4, 12, w - 8, h - 18, wal, r=10, lw=LW)
    s.rect(0, 2, w, 14, shade(wal, 1.15), r=6, lw=LW)                              # top board
    s.rect(58, h - 52, 166, 48, "#3a2a26", r=6, stroke=outline_of(wal), lw=1.8, light=False)  # opening
    for x0 in (12, 230):
        s.rect(x0, 24, 40, 66, shade(wal, 1.1), r=7, lw=1.6)
        s.circle(x0 + (32 if x0 < 100 else 8), 57, 3.5, P["mustard"], lw=1)
    s.rect(14, h - 6, 16, 6, shade(wal, 0.7), r=2, lw=1.2)
    s.rect(w - 30, h - 6, 16, 6, shade(wal, 0.7), r=2, lw=1.2)


def tv_drawer(s, w, h):
    """160 x 50: the disc drawer, its tray on top (a disc lies in it at (102.6, 38))."""
    s.rect(2, h - 34, w - 4, 32, "#2f3338", r=6, lw=LW)
    s.rect(10, h - 26, 50, 6, "#8fe388", r=3, stroke=None, opacity=0.9, light=False)
    for k in range(3):
        s.circle(124 + k * 10, h - 18, 3, "#9fb1bd", lw=0.8)
    s.path(f"M8,{h - 34} L20,4 H{w - 20} L{w - 8},{h - 34} Z", "#4a4f57", lw=1.8)
    s.ellipse(102.6, h - 38 - 4, 28, 6, "#2b2e33", stroke="#6f7f8a", lw=1.2, light=False)


def tv_drawer_cover(s, w, h):
    """180 x 26, over the drawer's back: the cabinet's rail the drawer slides under."""
    wal = P["walnut"]
    s.rect(1, 1, w - 2, h - 2, shade(wal, 1.05), r=6, lw=1.8)
    s.rect(6, 4, w - 12, 3, "#ffffff", r=1.5, stroke=None, opacity=0.25, light=False)


def disc(label, mark):
    """44 x 44: a disc, its label by programme (3 the dancing star, 4 the car)."""
    def f(s, w, h):
        c = w / 2
        s.circle(c, c, 20.5, "#dfe6ea", lw=1.6)
        s.path(f"M{c - 15},{c - 8} A17,17 0 0 1 {c + 6},{c - 16}", None, stroke="#b6f0ff", lw=3, opacity=0.8)
        s.path(f"M{c + 15},{c + 8} A17,17 0 0 1 {c - 6},{c + 16}", None, stroke="#ffc3e6", lw=3, opacity=0.8)
        s.circle(c, c, 10, label, lw=1.2)
        mark(s, c, c)
        s.circle(c, c, 2.8, "#ffffff", stroke="#9fb1bd", lw=0.8, light=False)
    return f


def _mark_star(s, cx, cy):
    star(s, cx, cy - 0.5, 7, P["kids_yellow"], stroke=None)


def _mark_car(s, cx, cy):
    s.rect(cx - 7, cy - 3, 14, 5, P["tomato"], r=2, stroke=None, light=False)
    s.circle(cx - 4, cy + 3, 1.8, P["ink"], stroke=None, light=False)
    s.circle(cx + 4, cy + 3, 1.8, P["ink"], stroke=None, light=False)


def disc_flat(label):
    """50 x 12: the disc lying in the drawer's tray, seen from the front."""
    def f(s, w, h):
        s.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, "#dfe6ea", lw=1.2)
        s.ellipse(w / 2, h / 2, 11, 2.8, label, stroke=None, light=False)
        s.ellipse(w / 2 - 12, h / 2 - 1.5, 8, 1.2, "#ffffff", stroke=None, opacity=0.7, light=False)
    return f


# --- advertising screen programmes: 136 x 96, 6 frames each ---------------------------------
def ad_juice(s, w, h, i, n):
    """1: a juice ad, the orange hops and the glass fills."""
    screen_bg(s, 0, 0, w, h, "#fff1c9", "#ffd27a")
    for k in range(6):
        a = k * 60 + i * 15
        x1, y1 = 34 + 70 * math.cos(math.radians(a)), 40 + 70 * math.sin(math.radians(a))
        s.path(f"M34,40 L{x1:.1f},{y1:.1f} L{34 + 70 * math.cos(math.radians(a + 20)):.1f},"
               f"{40 + 70 * math.sin(math.radians(a + 20)):.1f} Z", "#ffffff", stroke=None, opacity=0.35)
    hop = abs(math.sin(math.pi * (i - 1) / 5)) * 16
    s.ellipse(40, 72, 16, 4, "#e0a040", stroke=None, opacity=0.5, light=False)
    s.circle(40, 52 - hop, 16, "#ffa12b", lw=1.8)
    s.path(f"M40,{36 - hop} q4,-6 10,-4 q-4,5 -10,4 Z", P["leaf"], lw=1)
    for dx in (-5, 5):
        s.circle(40 + dx, 49 - hop, 2, P["ink"], stroke=None, light=False)
    s.path(f"M34,{56 - hop} Q40,{61 - hop} 46,{56 - hop}", None, stroke=P["ink"], lw=1.6)
    level = 0.25 + 0.13 * (i - 1)
    s.path("M84,26 H116 L112,80 H88 Z", "#ffffff", stroke="#c9a86a", lw=1.8, opacity=0.9)
    top = 80 - 52 * level
    s.path(f"M{88 - (80 - top) * 0.075:.1f},{top:.1f} H{112 + (80 - top) * 0.075:.1f} L112,80 H88 Z", "#ff9a1f",
           stroke=None, light=False)
    s.line(104, 18, 98, 60, "#ff5a8a", lw=3)
    sparkle(s, 120, 16 + (i % 2) * 4, 6, "#ffffff")


def ad_fish(s, w, h, i, n):
    """2: a fish swims across the sea, bubbles rising."""
    screen_bg(s, 0, 0, w, h, "#7fd3f2", "#2f86c4")
    for k in range(3):
        s.path(f"M{-10 + k * 55 + i * 3},{h} q8,-22 0,-40 q10,18 6,40 Z", P["leaf"], stroke=None, opacity=0.8)
    x = 12 + (i - 1) * 22
    y = 44 + 6 * math.sin(i * 1.3)
    s.path(f"M{x - 16},{y} L{x - 26},{y - 9} L{x - 26},{y + 9} Z", "#ff8a3c", lw=1.4)
    s.ellipse(x, y, 17, 11, "#ffb347", lw=1.6)
    s.circle(x + 9, y - 3, 2.2, P["ink"], stroke=None, light=False)
    for k in range(3):
        by_ = 80 - ((i * 12 + k * 25) % 70)
        s.circle(x + 20 + k * 6, by_, 2.5 + k, "#e8f8ff", stroke="#ffffff", lw=0.8, opacity=0.8, light=False)
    s.rect(0, h - 8, w, 8, "#f2d49b", r=0, stroke=None, light=False)


def ad_star(s, w, h, i, n):
    """3 (disc 3): a star dances on a stage, the sound bars jump."""
    screen_bg(s, 0, 0, w, h, "#4b2a86", "#1e1444")
    for k in range(10):
        bh = 8 + 30 * abs(math.sin(i * 0.9 + k * 1.7))
        s.rect(6 + k * 13, h - 6 - bh, 9, bh, ("#ff8fb1", "#ffd84d", "#7ed98a")[k % 3], r=2, stroke=None,
               opacity=0.85, light=False)
    tilt = 14 * math.sin(i * math.pi / 3)
    lift = 6 * abs(math.sin(i * math.pi / 3))
    with s.group(f"rotate({tilt:.1f} 68 {44 - lift:.1f})"):
        star(s, 68, 44 - lift, 24, P["kids_yellow"], lw=1.8, light=False)
        for dx in (-6, 6):
            s.circle(68 + dx, 40 - lift, 2.4, P["ink"], stroke=None, light=False)
        s.path(f"M62,{48 - lift} Q68,{54 - lift} 74,{48 - lift}", None, stroke=P["ink"], lw=1.6)
    for k in range(3):
        sparkle(s, 20 + k * 48 + (i % 2) * 6, 14 + (k % 2) * 8, 5, "#ffffff")


def ad_car(s, w, h, i, n):
    """4 (disc 4): a car drives past hills; the road's stripes run and the wheels turn."""
    screen_bg(s, 0, 0, w, h, "#bfe7ff", "#e8f7ff")
    s.circle(112, 18, 10, P["sun"], lw=1.2)
    for k in range(3):
        x = (k * 60 - i * 6) % 180 - 20
        s.ellipse(x, 62, 36, 20, P["grass"], stroke=outline_of(P["grass"]), lw=1.2, light=False)
    s.rect(0, 62, w, 34, "#6a6f78", r=0, stroke=None, light=False)
    for k in range(6):
        x = (k * 30 - i * 10) % 180 - 20
        s.rect(x, 78, 16, 3, "#ffffff", r=1.5, stroke=None, light=False)
    bob = (i % 2) * 1.5
    s.path(f"M40,{70 - bob} V{58 - bob} Q44,{48 - bob} 56,{48 - bob} H78 Q88,{48 - bob} 92,{58 - bob} H100 "
           f"Q104,{58 - bob} 104,{64 - bob} V{70 - bob} Z", P["tomato"], lw=1.6, light=True)
    s.rect(56, 51 - bob, 14, 7, "#bfe6f2", r=2, stroke=None, light=False)
    s.rect(73, 51 - bob, 13, 7, "#bfe6f2", r=2, stroke=None, light=False)
    for cx in (52, 92):
        s.circle(cx, 71, 7, P["ink"], lw=1)
        a = math.radians(i * 50)
        s.line(cx - 5 * math.cos(a), 71 - 5 * math.sin(a), cx + 5 * math.cos(a), 71 + 5 * math.sin(a), "#dfe6ea",
               lw=1.6)
    for k in range(2):
        s.circle(34 - k * 8 - (i % 3) * 2, 66 - k * 3, 3 + k, "#ffffff", stroke="#c7d2d9", lw=0.8, light=False)


# --- TV programmes: 145 x 89 -------------------------------------------------------------------
def tv_boat(s, w, h, i, n):
    """1 (20 frames at 0.5 s): a boat sails across the sea, the sun climbs, gulls fly."""
    t = (i - 1) / n
    screen_bg(s, 0, 0, w, h * 0.62, "#ffd7a8", "#bfe7ff")
    s.circle(30 + 80 * t, 42 - 24 * math.sin(math.pi * t), 11, P["sun"], lw=1.2)
    s.rect(0, h * 0.58, w, h * 0.42, s.vgrad("#5fb7e6", "#2f86c4"), r=0, stroke=None, light=False)
    for k in range(4):
        y = h * 0.66 + k * 7
        ph = i * 0.8 + k
        s.path(f"M0,{y:.1f} " + " ".join(f"Q{x + 9:.1f},{y - 2.5 * math.sin(ph):.1f} {x + 18:.1f},{y:.1f}"
                                          for x in range(0, 145, 18)), None, stroke="#ffffff", lw=1.2, opacity=0.5)
    bx = -20 + (w + 40) * t
    rock = 4 * math.sin(i * 1.1)
    with s.group(f"rotate({rock:.1f} {bx:.1f} 58)"):
        s.path(f"M{bx - 20},52 H{bx + 20} L{bx + 13},62 H{bx - 13} Z", P["walnut"], lw=1.4)
        s.line(bx, 52, bx, 22, P["ink"], lw=1.6)
        s.poly([(bx + 1, 24), (bx + 1, 49), (bx + 20, 49)], "#ffffff", lw=1.2)
        s.poly([(bx - 1, 28), (bx - 1, 49), (bx - 15, 49)], P["tomato"], lw=1.2)
    for k in range(2):
        gx = (30 + k * 50 + i * 5) % (w + 20) - 10
        gy = 16 + k * 8 + 2 * math.sin(i + k)
        flap = 4 if (i + k) % 2 else -2
        s.path(f"M{gx - 6},{gy} q3,{-flap} 6,0 q3,{-flap} 6,0", None, stroke=P["ink"], lw=1.3)


def tv_bunny(s, w, h, i, n):
    """2 (17 frames at 0.18 s): a bunny hops after a carrot over the meadow."""
    t = (i - 1) / n
    screen_bg(s, 0, 0, w, h, "#c6ecff", "#e9f8ff")
    s.rect(0, 64, w, 25, P["grass"], r=0, stroke=None, light=False)
    for k in range(5):
        fx = (k * 34 - i * 4) % 170 - 10
        s.circle(fx, 70 + (k % 2) * 6, 2.4, P["petal"] if k % 2 else P["kids_yellow"], stroke=None, light=False)
    hop = abs(math.sin(math.pi * (i - 1) / 4)) * 20
    x = 24 + 90 * t
    y = 62 - hop
    squash = 1.0 if hop > 2 else 0.85
    s.ellipse(x, 64, 12, 3, "#3e7a33", stroke=None, opacity=0.4, light=False)
    with s.group(f"translate({x:.1f},{y:.1f}) scale(1,{squash})"):
        s.ellipse(0, -10, 12, 10, "#ffffff", lw=1.4, light=False)
        s.circle(-11, -10, 3.5, "#ffffff", lw=1.2, light=False)
        s.circle(9, -20, 7.5, "#ffffff", lw=1.4, light=False)
        for dx, a in ((6, -10), (11, 8)):
            s.ellipse(dx, -33, 2.6, 8, "#ffffff", lw=1.2, light=False)
            s.ellipse(dx, -33, 1.2, 5, "#ffc3d6", stroke=None, light=False)
        s.circle(12, -21, 1.5, P["ink"], stroke=None, light=False)
        s.circle(16, -18, 1.3, P["kids_pink"], stroke=None, light=False)
    cx = min(w - 12, x + 34)
    s.path(f"M{cx - 3},52 L{cx + 3},52 L{cx},66 Z", "#ff8a3c", lw=1)
    s.path(f"M{cx},52 q-4,-6 -2,-8 M{cx},52 q4,-6 2,-8", None, stroke=P["leaf"], lw=1.6)


def tv_sky(s, w, h):
    """Programme 3, still: the sky the plane flies through (columns and clouds move over it)."""
    screen_bg(s, 0, 0, w, h, "#8fd0ff", "#e6f6ff")
    s.rect(0, h - 9, w, 9, P["grass"], r=0, stroke=None, light=False)
    for k in range(4):
        s.ellipse(18 + k * 38, h - 9, 22, 8, P["leaf"], stroke=None, light=False)


def plane(s, w, h):
    """40 x 24: a little plane flying right."""
    s.path("M3,12 Q4,7 12,7 H30 Q38,8 38,12 Q38,16 30,16 H12 Q4,16 3,12 Z", P["tomato"], lw=1.4, light=True)
    s.poly([(14, 11), (24, 11), (18, 2), (14, 2)], P["kids_yellow"], lw=1.1)
    s.poly([(14, 14), (24, 14), (18, 22), (14, 22)], P["kids_yellow"], lw=1.1)
    s.poly([(4, 11), (2, 4), (8, 4), (10, 9)], P["kids_yellow"], lw=1)
    s.ellipse(31, 10.5, 4, 2.2, "#bfe6f2", stroke=None, light=False)
    s.rect(38, 6, 1.5, 12, "#9fb1bd", r=0.7, stroke=None, light=False)


def column(s, w, h):
    """16 x 60: a striped column the plane weaves between."""
    s.rect(2, 4, 12, h - 8, P["kids_green"], r=3, lw=1.4)
    s.rect(0.5, 0.5, 15, 7, shade(P["kids_green"], 0.85), r=2.5, lw=1.2)
    s.rect(0.5, h - 7.5, 15, 7, shade(P["kids_green"], 0.85), r=2.5, lw=1.2)
    s.rect(4, 9, 3, h - 18, "#ffffff", r=1.5, stroke=None, opacity=0.5, light=False)


def cloud(s, w, h):
    """40 x 22: a cloud."""
    for cx, cy, r in ((12, 14, 8), (21, 10, 9.5), (30, 14, 7.5)):
        s.circle(cx, cy, r, "#ffffff", stroke="#c6d8e6", lw=1.2, light=False)
    s.rect(6, 13, 30, 8, "#ffffff", r=4, stroke=None, light=False)


# --- computer screens: 150 x 90 -------------------------------------------------------------
def comp_desktop(s, w, h):
    """1: the desktop, a picture behind a few icons."""
    screen_bg(s, 0, 0, w, h, "#6fb7ff", "#b493f0")
    s.circle(110, 30, 16, P["sun"], stroke=None, light=False)
    s.ellipse(40, h, 70, 26, P["grass"], stroke=None, light=False)
    s.ellipse(120, h, 60, 20, P["leaf"], stroke=None, light=False)
    for k, c in enumerate((P["mustard"], P["tomato"], P["kids_green"])):
        s.rect(8, 8 + k * 22, 16, 14, c, r=3, lw=1)
    s.rect(0, h - 10, w, 10, "#2d3a40", r=0, stroke=None, opacity=0.85, light=False)
    s.rect(3, h - 8, 16, 6, P["kids_green"], r=2, stroke=None, light=False)


def comp_paint(s, w, h):
    """2: a painting program with a house being painted."""
    s.rect(0, 0, w, h, "#f2f2f2", r=0, stroke=None, light=False)
    s.rect(0, 0, w, 10, "#6fb7ff", r=0, stroke=None, light=False)
    for k, c in enumerate(("#e4553b", "#f1b53c", "#7ed98a", "#6fb7ff", "#b493f0", "#3b2f2a")):
        s.rect(4, 14 + k * 12, 10, 10, c, r=2, stroke="#9a9a9a", lw=0.6, light=False)
    s.rect(20, 14, 124, 72, "#ffffff", r=2, stroke="#c9c9c9", lw=0.8, light=False)
    s.poly([(60, 44), (82, 26), (104, 44)], P["tomato"], lw=1.2)
    s.rect(64, 44, 36, 30, P["kids_yellow"], r=1, lw=1.2)
    s.rect(77, 58, 10, 16, P["walnut"], r=1, lw=1)
    s.path("M26,80 Q60,70 138,80", None, stroke=P["grass"], lw=4)
    s.path("M118,30 l8,-8", None, stroke=P["ink"], lw=2)


def comp_game(s, w, h):
    """3: a game: a cat jumps for stars."""
    screen_bg(s, 0, 0, w, h, "#2a2466", "#51409c")
    for k in range(6):
        star(s, 14 + k * 24, 14 + (k % 3) * 10, 4.5, P["kids_yellow"], stroke=None)
    for x in (10, 70, 118):
        s.rect(x, 68, 30, 8, P["kids_green"], r=3, lw=1)
    cx, cy = 82, 52
    s.ellipse(cx, cy + 4, 10, 7, P["mustard"], lw=1.2)
    s.circle(cx + 8, cy - 4, 7, P["mustard"], lw=1.2)
    s.poly([(cx + 3, cy - 9), (cx + 5, cy - 15), (cx + 8, cy - 10)], P["mustard"], lw=1)
    s.poly([(cx + 9, cy - 10), (cx + 13, cy - 15), (cx + 14, cy - 8)], P["mustard"], lw=1)
    s.circle(cx + 10, cy - 5, 1.3, P["ink"], stroke=None, light=False)
    for k in range(3):
        s.rect(8 + k * 10, 4, 7, 7, P["kids_pink"], r=3.5, stroke=None, light=False)


DRAWINGS = {
    "floor1/static/adScreen/1.png": ad_set,
    "floor1/static/adScreen/2.png": glass,
    "floor2/static/tv/master.png": tv_set,
    "floor2/static/tv/clip.png": tv_clip,
    "floor2/static/tv/light.png": glass,
    "floor2/static/tv/anim/3/1.png": tv_sky,
    "floor2/static/tv/anim/3/plane.png": plane,
    "floor2/static/tv/anim/3/column.png": column,
    "floor2/static/tv/anim/3/cloud.png": cloud,
    "floor1/static/computer/base.png": computer_base,
    "floor1/static/computer/mask.png": glass,
    "floor1/static/computer/screen/1.png": comp_desktop,
    "floor1/static/computer/screen/2.png": comp_paint,
    "floor1/static/computer/screen/3.png": comp_game,
    "floor1/static/cabinet/3/1.png": tv_cabinet,
    "floor1/static/cabinet/3/2.png": tv_drawer,
    "floor1/static/cabinet/3/3.png": tv_drawer_cover,
    "dynamic/cd/3.png": disc(P["kids_pink"], _mark_star),
    "dynamic/cd/4.png": disc(P["kids_blue"], _mark_car),
    "dynamic/cd/player/3.png": disc_flat(P["kids_pink"]),
    "dynamic/cd/player/4.png": disc_flat(P["kids_blue"]),
    "floor1/static/adScreen/1/1_": ad_juice,
    "floor1/static/adScreen/2/2_": ad_fish,
    "floor1/static/adScreen/3/3_": ad_star,
    "floor1/static/adScreen/4/4_": ad_car,
    "floor1/static/adScreen/open/1_": power,
    "floor2/static/tv/anim/1/": tv_boat,
    "floor2/static/tv/anim/2/": tv_bunny,
    "floor2/static/tv/open/1_": power,
    # after the power frames: their last frame is a 2 x 2 clear dot in the manifest
    "floor1/static/adScreen/open/1_12.png": clear_dot,
    "floor2/static/tv/open/1_12.png": clear_dot,
}
