"""Water fixtures (res/manifest/water.json): the bathtub with its bamboo tap and shower, the toilet,
the wash basin and its tap, the kitchen sink with its tap and drain pipe, bath outfits, dirt and
cup water. Blue and white bathroom; the kitchen sink in steel.

Multi-piece objects are drawn once in their parent's space (y down here, converted from the
code's y-up points) and each piece shows its own window (`piece`), so the tub's front, edge
cover and back, or the toilet's lid, ring and bowl, meet where the code lays them.
"""
import math

from style import P, shade, outline_of
from ._common_h26 import piece, rr, ell, cutout, wave_path, drop, bubble

LW = 2.4          # one outline for all pieces of a fixture
TUB_BODY = "#8cc8ec"
TUB_RIM = P["porcelain"]
CHROME = P["chrome"]

# --- bathtub: 290 x 330, pieces at the code's points (y up) ------------------------------------
TH = 330.0


def Y(y):  # tub y-up -> picture y-down
    return TH - y


def tub_outer(s):
    """Everything in front of the water: feet, front wall, front rim and the raised head end."""
    for fx in (38, 252):
        s.path(f"M{fx - 16},{Y(16)} Q{fx},{Y(-2)} {fx + 16},{Y(16)} Z", "#e8eef2", lw=LW)
        s.ellipse(fx, Y(6), 9, 7, "#e8eef2", lw=LW, light=False)
    body = (f"M4,{Y(124)} H286 V{Y(70)} Q286,{Y(12)} 232,{Y(12)} H58 Q4,{Y(12)} 4,{Y(70)} Z")
    s.path(body, TUB_BODY, lw=LW)
    s.path(f"M24,{Y(40)} Q145,{Y(26)} 266,{Y(40)}", None, stroke=shade(TUB_BODY, 1.25), lw=5, opacity=0.6)
    # the raised head end on the left (hidden items and water behind it; the edge cover shows it)
    head = (f"M4,{Y(70)} V{Y(128)} Q6,{Y(141)} 22,{Y(140)} Q48,{Y(139)} 60,{Y(128)} "
            f"Q66,{Y(122)} 80,{Y(122)} V{Y(70)} Z")
    s.path(head, TUB_BODY, stroke=None)
    s.path(f"M4,{Y(118)} V{Y(128)} Q6,{Y(141)} 22,{Y(140)} Q48,{Y(139)} 60,{Y(128)} Q66,{Y(122)} 80,{Y(122)}",
           None, stroke=outline_of(TUB_BODY), lw=LW)
    # rim: a white roll along the front, up over the head end
    rim = (f"M2,{Y(116)} Q2,{Y(140)} 22,{Y(140)} Q48,{Y(140)} 60,{Y(128)} Q68,{Y(122)} 84,{Y(122)} "
           f"H280 Q289,{Y(122)} 289,{Y(116)} Q289,{Y(110)} 280,{Y(110)} H84 Q66,{Y(110)} 58,{Y(118)} "
           f"Q46,{Y(128)} 22,{Y(128)} Q12,{Y(128)} 12,{Y(114)} Z")
    s.path(rim, TUB_RIM, lw=LW)
    s.path(f"M92,{Y(119)} H270", None, stroke="#ffffff", lw=2.2, opacity=0.9)


def tub_inside(s):
    """The back: the tub's far wall and inside, the far rim, the body behind the front."""
    s.path(f"M4,{Y(124)} H286 V{Y(70)} Q286,{Y(12)} 232,{Y(12)} H58 Q4,{Y(12)} 4,{Y(70)} Z",
           TUB_BODY, lw=LW)
    # inside of the tub, seen over the front rim
    s.path(f"M10,{Y(122)} V{Y(168)} Q10,{Y(178)} 24,{Y(178)} H266 Q280,{Y(178)} 280,{Y(168)} V{Y(122)} Z",
           s.vgrad("#f2f9fd", "#c9e3f1"), stroke=outline_of("#d8ecf6"), lw=LW)
    s.path(f"M22,{Y(128)} Q30,{Y(168)} 62,{Y(170)} H254 Q270,{Y(168)} 272,{Y(128)}", None,
           stroke="#b5d6e8", lw=1.6, opacity=0.8)
    # far rim
    s.rect(4, Y(188), 282, 14, TUB_RIM, r=7, lw=LW)
    s.path(f"M16,{Y(184)} H270", None, stroke="#ffffff", lw=2, opacity=0.9)


def tub_back(s, w, h):
    tub_inside(s)
    tub_outer(s)


tub_front = piece(lambda s: tub_outer(s), TH, 144.8, 62.9, 290, 126)
tub_mask = piece(lambda s: tub_outer(s), TH, 38.9, 90.8, 60, 100)


def tub_water(s, w, h, i, n):
    """250 x 70 at (142.4, 137.7): the water between the front rim and the far wall, waving."""
    ph = 2 * math.pi * (i - 1) / n
    top = 26
    d = wave_path(0, w - 12, top + 4, 2.2, 3, ph, h)
    # the right end meets the tub's curve: round it off instead of ending square
    d = d.replace(f" L{w - 12:.2f},{h:.2f} Z", f" Q{w - 2:.2f},{top + 5:.2f} {w - 1:.2f},{top + 18:.2f} V{h:.2f} Z")
    s.path(d, s.vgrad("#8fd6f4", "#4fb0e0"), stroke="#3f94c4", lw=1.6, opacity=0.92)
    s.path(wave_path(6, w - 6, top + 9, 1.6, 5, -ph * 2, top + 12), "#c8efff", stroke=None, opacity=0.55)
    for k in range(4):  # glints drifting along the surface
        x = (k * 67 + (i - 1) * 250 / n) % (w - 30) + 15
        s.rect(x, top + 6 + (k % 2) * 5, 14, 2.4, "#ffffff", r=1.2, stroke=None, opacity=0.8, light=False)
    for k in range(3):  # bubbles rising near the tap
        yb = top + 30 - ((i * 3 + k * 11) % 26)
        bubble(s, 150 + k * 12, yb, 2.5 + k * 0.6, opacity=0.8)


# bath tap: 44 x 56 at (174, 132.9) on the tub, behind the front rim; a bamboo spout on a post
def _tap_scene(s, handle_deg, flow, i=0):
    # in the tap's own box (y down, 44 x 56); the front rim hides it below about y 33
    s.rect(29, 12, 11, 44, "#7cb85a", r=5, lw=1.6)                          # post
    for yy in (24, 38):
        s.line(29, yy, 40, yy, "#4e8a35", lw=1.4)
    # the wheel that turns the water on
    cx, cy = 34.5, 9
    s.circle(cx, cy, 7.5, "#e06b5b", lw=1.5)
    for a in (0, 90):
        x1 = cx + 8.5 * math.cos(math.radians(a + handle_deg))
        y1 = cy + 8.5 * math.sin(math.radians(a + handle_deg))
        s.line(2 * cx - x1, 2 * cy - y1, x1, y1, "#a8402f", lw=2.4)
    s.circle(cx, cy, 2.2, "#ffd0c4", stroke=None, light=False)
    # bamboo spout angled down to the left
    s.path("M42,15 L7,20 Q2,21 2,25 L3,29 Q4,32 8,31 L42,27 Z", "#9ccf6a", lw=1.6, light=True)
    for x in (16, 29):
        s.line(x, 18.5, x + 0.6, 29.5, "#5f9a3f", lw=1.4)
    s.ellipse(4.5, 26, 3.2, 4.6, "#4e7a30", stroke=None, light=False)          # the mouth
    if flow > 0:
        wdt = 1.5 + 4.5 * flow
        y_end = 29 + 27 * min(1.0, flow * 1.6)
        s.rect(4.5 - wdt / 2, 27, wdt, y_end - 27, "#8fd6f4", r=wdt / 2, stroke="#3f94c4", lw=0.9, opacity=0.95,
               light=False)
        if flow >= 1:  # bands running down the stream
            for k in range(3):
                yy = 29 + ((i * 2.6 + k * 7.5) % 22)
                s.rect(4.5 - wdt / 2 + 1, yy, wdt - 2, 2.2, "#ffffff", r=1, stroke=None, opacity=0.8, light=False)
            drop(s, 11 + (i % 3), 44 - (i % 4) * 2.5, 1.4, fill="#8fd6f4", opacity=0.9)
            drop(s, 0.5 + (i % 2), 42 - (i % 3) * 2, 1.2, fill="#8fd6f4", opacity=0.9)


def bath_start(s, w, h, i, n):
    """Frames 1-6: the wheel turns and the first water comes (played backwards to stop)."""
    t = (i - 1) / (n - 1)
    _tap_scene(s, 90 * t, max(0.0, (t - 0.3) / 0.7))


def bath_bamboo(s, w, h, i, n):
    """Frames 1-9, looping while the water runs."""
    _tap_scene(s, 90, 1.0, i)


def shower(s, w, h):
    """90 x 120, hung from its wall plate at (78.3, 8.4) (anchor 0.87, 0.07); the head at the
    lower left sprays into the tub."""
    s.rect(68, 104, 22, 13, "#e8eef2", r=5, lw=1.8)                        # wall plate
    s.path("M78,110 V34 Q78,8 54,8 H40 Q24,8 24,26 V70", None, stroke=shade(CHROME, 0.62), lw=10)
    s.path("M78,110 V34 Q78,8 54,8 H40 Q24,8 24,26 V70", None, stroke=CHROME, lw=6.5)
    s.path("M76,104 V36", None, stroke="#ffffff", lw=1.6, opacity=0.8)
    s.path("M12,96 L17,72 H31 L36,96 Z", "#d8e2e8", lw=2, light=True)         # the head
    s.ellipse(24, 96, 12.5, 4, "#9fb1bd", lw=1.6, light=False)
    for k in range(5):
        s.circle(15 + k * 4.5, 96, 0.9, "#4a6a80", stroke=None, light=False)
    s.rect(20, 66, 8, 8, P["bath_blue"], r=3, lw=1.4)


# --- toilet: node 108 x 170 (pieces reach 204 high); a front view -------------------------------
OH = 210.0


def oy(y):
    return OH - y


def toilet_scene(s, part):
    white, line = P["porcelain"], outline_of("#e9f1f5")
    if part == "tank":
        s.rect(4, oy(202), 96, 88, white, r=12, lw=LW)
        s.rect(0.5, oy(205), 103, 12, "#e9f1f5", r=6, lw=LW)
        s.rect(14, oy(180), 76, 4, P["bath_tile"], r=2, stroke=None, light=False)
    elif part == "lid_up":
        s.ellipse(52.3, oy(157), 45, 44, "#eef5f9", lw=LW)
        s.ellipse(52.3, oy(157), 36, 35, "#f9fcfd", stroke="#d6e3ea", lw=1.5)
        s.rect(30, oy(118), 45, 7, P["bath_blue"], r=3, lw=1.4)
    elif part == "ring":
        cutout(s, ell(53.3, oy(99), 47, 14.2), [ell(53.3, oy(99.5), 31, 7.5)], P["bath_blue"], lw=LW)
        s.path(f"M18,{oy(106)} Q53,{oy(114)} 88,{oy(106)}", None, stroke="#ffffff", lw=2, opacity=0.6)
    elif part == "bowl":
        s.ellipse(52.7, oy(100), 44, 26, white, lw=LW, light=False)
        s.ellipse(52.7, oy(99.5), 33, 10, "#cfe4ef", stroke=line, lw=1.4, light=False)
        s.ellipse(52.7, oy(98.5), 24, 6.5, P["water"], stroke=None, light=False)
        s.ellipse(47, oy(100), 8, 1.6, "#ffffff", stroke=None, opacity=0.7, light=False)
        s.rect(9, oy(90), 88, 14, white, r=5, stroke=None, light=False)
    elif part == "lid_down":
        s.ellipse(52.6, oy(78), 47, 15, "#eef5f9", lw=LW)
        s.path(f"M10,{oy(80)} Q52.6,{oy(70)} 95,{oy(80)}", None, stroke=P["bath_blue"], lw=3)
        s.ellipse(40, oy(86), 14, 3, "#ffffff", stroke=None, opacity=0.8, light=False)
    elif part == "front":
        d = (f"M2,{oy(77)} H103 Q101,{oy(52)} 80,{oy(40)} Q74,{oy(36)} 74,{oy(28)} L78,{oy(9)} "
             f"H27 L31,{oy(28)} Q31,{oy(36)} 25,{oy(40)} Q4,{oy(52)} 2,{oy(77)} Z")
        s.path(d, white, lw=LW, light=True)
        s.path(f"M12,{oy(70)} Q52,{oy(62)} 94,{oy(70)}", None, stroke="#d6e3ea", lw=1.6)
        s.rect(25, oy(12), 55, 5, "#dfe9ee", r=2.5, lw=1.4)


def toilet_piece(part, cx, cy, w, h, ax, ay):
    return piece(lambda s: toilet_scene(s, part), OH, cx, cy, w, h, ax, ay)


def toilet_switch(s, w, h, i, n):
    """24 x 12, turning about (0.34, 0.6): a chrome lever on the cistern's side."""
    px, py = 8.2, 4.8
    ang = (i - 1) * 12
    with s.group(f"rotate({ang} {px} {py})"):
        s.rect(px, py - 2.2, 15, 4.4, CHROME, r=2.2, lw=1.2)
        s.circle(px + 14.5, py, 2.8, CHROME, lw=1.1)
    s.circle(px, py, 4, P["steel"], lw=1.2)


TOILET = {
    "1.png": toilet_piece("front", 52.61, 7.82, 104, 70, 0.5, 0),
    "2.png": toilet_piece("ring", 53.3, 114.0, 96, 30, 0.5, 1),
    "3.png": toilet_piece("bowl", 52.7, 72.3, 90, 60, 0.5, 0),
    "cover/1.png": toilet_piece("lid_up", 52.3, 201.9, 96, 90, 0.5, 1),
    "cover/2.png": toilet_piece("lid_down", 52.6, 53.2, 96, 40, 0.5, 0),
    "water_tank.png": toilet_piece("tank", 52.4, 113.7, 100, 90, 0.5, 0),
}

# --- wash basin: 200 x 170 ------------------------------------------------------------------
BH = 170.0


def by(y):
    return BH - y


BASIN_BOWL = (130.0, 156.0, 41.0, 8.0)   # the bowl's opening: centre and radii (y up)


def basin_bowl_front(s):
    """The bowl's front wall: below the front arc of its opening."""
    cx, cy, rx, ry = BASIN_BOWL
    d = (f"M{cx - rx},{by(cy)} A{rx},{ry} 0 0 0 {cx + rx},{by(cy)} "
         f"Q{cx + rx},{by(120)} {cx + 16},{by(112)} H{cx - 16} Q{cx - rx},{by(120)} {cx - rx},{by(cy)} Z")
    s.path(d, P["porcelain"], lw=LW, light=True)
    s.path(f"M{cx - 30},{by(140)} Q{cx - 26},{by(122)} {cx - 10},{by(118)}", None, stroke="#ffffff", lw=2.5,
           opacity=0.9)
    s.path(f"M{cx - rx + 3},{by(cy - 3)} A{rx - 3},{ry - 2} 0 0 0 {cx + rx - 3},{by(cy - 3)}", None,
           stroke=P["bath_blue"], lw=2.5, opacity=0.7)


def basin_apron(s):
    """The front board under the counter, over what stands on the low shelf."""
    s.rect(52, by(97), 118, 46, "#ffffff", r=8, lw=LW)
    s.rect(62, by(90), 98, 32, P["bath_tile"], r=6, stroke=outline_of(P["bath_tile"]), lw=1.4)
    s.rect(100, by(80), 22, 5, CHROME, r=2.5, lw=1.2)
    s.rect(8, by(54), 184, 4, CHROME, r=2, lw=1, light=False)   # towel rail under the board


def basin_master(s, w, h):
    # the stand: sides, back of the low shelf, plinth
    s.rect(8, by(100), 184, 96, P["porcelain"], r=10, lw=LW)
    s.rect(18, by(96), 164, 68, "#cfe6f2", r=6, stroke=outline_of("#cfe6f2"), lw=1.4, light=False)
    s.rect(18, by(30), 164, 8, "#e9f3f8", r=3, stroke=outline_of("#e9f3f8"), lw=1.2, light=False)
    s.rect(14, by(10), 172, 8, P["bath_blue"], r=4, lw=1.6)
    basin_apron(s)
    # counter top, the small shelf on the left
    s.rect(4, by(112), 192, 16, P["bath_blue"], r=7, lw=LW)
    s.path(f"M14,{by(108)} H186", None, stroke="#ffffff", lw=2, opacity=0.5)
    s.rect(12, by(108), 74, 6, "#ffffff", r=3, stroke=None, opacity=0.35, light=False)
    # the bowl: its inside (shown over the rim) and front
    cx, cy, rx, ry = BASIN_BOWL
    s.ellipse(cx, by(cy), rx, ry, "#e3f0f7", lw=LW, light=False)
    s.ellipse(cx, by(cy - 1.5), rx - 5, ry - 3, "#bcd9e8", stroke=None, light=False)
    s.circle(cx + 4, by(cy - 2), 2.2, P["steel"], stroke=None, light=False)
    basin_bowl_front(s)


basin_mask1 = piece(lambda s: basin_apron(s), BH, 110.9, 72.2, 110, 50)
basin_mask2 = piece(lambda s: basin_bowl_front(s), BH, 129.7, 140.0, 80, 30)


def basin_water(s, w, h):
    """120 x 20, scaled 0.8 wide and rising from its bottom: the water in the bowl."""
    s.path(f"M14,20 V7 Q14,5 20,4.6 Q60,3 100,4.6 Q106,5 106,7 V20 Z", s.vgrad("#a5e0f6", "#5ab8e6"),
           stroke="#3f94c4", lw=1.2, opacity=0.85)
    s.rect(26, 5.4, 68, 1.6, "#ffffff", r=0.8, stroke=None, opacity=0.7, light=False)


def basin_tap(s, w, h):
    """46 x 40 at (163.8, 137.3), behind the basin: a chrome mixer beside the bowl."""
    s.rect(26, 12, 12, 28, CHROME, r=5, lw=1.6)
    s.path("M30,14 Q30,4 20,4 H6 Q2,4 2,8 V12 H8 V10 H20 Q24,10 24,14 Z", CHROME, lw=1.6, light=True)
    s.rect(28, 2, 16, 6, P["bath_blue"], r=3, lw=1.4)
    s.rect(29, 16, 3, 20, "#ffffff", r=1.5, stroke=None, opacity=0.7, light=False)


def stream(s, w, h, i, n, frac, spout_top=True):
    """A stream of water in a tall narrow frame; the water fills the lower `frac` of the frame.
    Frames 1-3 start it, 3-8 run, 8-10 thin it out."""
    ww = w * (0.35 + 0.45 * min(1.0, (i - 0.5) / 3)) if i <= 3 else w * (0.8 - 0.12 * max(0, i - 8))
    top = h * (1 - frac)
    bot = h if i > 1 else h * (1 - frac * 0.5)
    x = (w - ww) / 2
    s.rect(x, top, ww, bot - top, "#9bdcf7", r=ww / 2, stroke="#3f94c4", lw=0.8, opacity=0.9, light=False)
    for k in range(2):
        yy = top + ((i * 0.23 + k * 0.5) % 1.0) * (bot - top - 4)
        s.rect(x + ww * 0.2, yy, ww * 0.6, 3, "#ffffff", r=1.5, stroke=None, opacity=0.85, light=False)


def basin_stream(s, w, h, i, n):
    stream(s, w, h, i, n, 0.45)


def splash(s, w, h, i, n):
    """A ring of splashes where the stream meets the water: it opens and settles, frame by frame."""
    t = (i - 1) / max(1, n - 1)
    cx, cy = w / 2, h * 0.72
    s.ellipse(cx, cy, w * (0.22 + 0.22 * t), h * (0.14 + 0.1 * t), "#c8efff", stroke="#3f94c4", lw=0.8,
              opacity=0.8 - 0.3 * t, light=False)
    for k, dx in enumerate((-1, 1)):
        r = 1.2 + 0.6 * ((i + k) % 2)
        drop(s, cx + dx * w * (0.12 + 0.25 * t), cy - h * (0.25 + 0.3 * math.sin(math.pi * t)), r,
             fill="#9bdcf7", opacity=0.95)
    drop(s, cx + (-1) ** i * w * 0.05, cy - h * 0.5 * (1 - t) - 1, 1.1, fill="#9bdcf7")


# --- kitchen sink: 151 x 130 node, no picture of its own (the counter behind draws the basin) --
def sink_front(s, w, h):
    """151 x 60 at (75.8, 21), over the water: the steel apron and the rims' front edges."""
    steel = "#c9d5dc"
    d = ("M1,10 Q1,4 7,4 H14 V32 H137 V4 H144 Q150,4 150,10 V52 Q150,59 143,59 H8 Q1,59 1,52 Z")
    s.path(d, steel, lw=LW, light=True)
    s.rect(10, 28, 131, 7, "#e3eaee", r=3.5, lw=1.6)
    s.path("M20,46 H131", None, stroke="#ffffff", lw=2, opacity=0.6)
    s.rect(5, 1, 10, 6, "#e3eaee", r=3, stroke=outline_of(steel), lw=1.2)
    s.rect(136, 1, 10, 6, "#e3eaee", r=3, stroke=outline_of(steel), lw=1.2)


def sink_water(s, w, h):
    """120 x 20, scaled 1.3 wide: the water filling the basin."""
    s.path("M12,20 V6 Q12,4 18,3.6 Q60,2.4 102,3.6 Q108,4 108,6 V20 Z", s.vgrad("#b7e6f6", "#6cc4ee"),
           stroke="#3f94c4", lw=1.0, opacity=0.8)
    s.rect(24, 4.2, 72, 1.4, "#ffffff", r=0.7, stroke=None, opacity=0.7, light=False)


def kitchen_tap(s, w, h):
    """44 x 60 at (94.4, 100) on the sink: a mixer column, its spout facing us; the stream leaves
    the spout at the middle (22, 22 up) and the lever (handle.png) sits on top at (22, 54)."""
    s.ellipse(22, 56, 15, 3.8, "#9fb1bd", lw=1.4, light=False)             # base plate
    s.rect(15, 8, 14, 48, CHROME, r=7, lw=1.8)                               # column
    s.rect(17.5, 12, 3, 40, "#ffffff", r=1.5, stroke=None, opacity=0.7, light=False)
    s.rect(12, 26, 20, 10, CHROME, r=5, lw=1.6)                              # spout, towards us
    s.ellipse(22, 36.5, 6, 2.6, "#6f7f8a", lw=1.1, light=False)              # its mouth
    s.rect(17, 4, 10, 7, P["steel"], r=3, lw=1.2)                            # the lever's seat


def kitchen_handle(s, w, h):
    """30 x 10, turning about (0.1, 0.5): the mixer's lever."""
    s.circle(4, 5, 4, P["steel"], lw=1.2)
    s.rect(3, 2.8, 25, 4.4, CHROME, r=2.2, lw=1.2)
    s.circle(27, 5, 2.6, P["tomato"], lw=1)


def kitchen_stream(s, w, h, i, n):
    stream(s, w, h, i, n, 1.0)


def sewer_top(s, w, h):
    """60 x 30 under the sink: the waste fitting the drain pipe hangs from."""
    s.rect(4, 2, 52, 10, "#b8c4cc", r=4, lw=1.6)
    s.rect(44, 10, 12, 18, "#cfd8de", r=4, lw=1.6)
    s.rect(16, 5, 26, 3, "#ffffff", r=1.5, stroke=None, opacity=0.5, light=False)


def sewer_pipe(s, w, h):
    """40 x 60, a trap: down on the left, the bend at the bottom, up and out to the right (the
    drop runs (3.9, 47.2) to (30.2, 23.7) in it)."""
    d = "M4,-2 V40 Q4,50 14,50 Q24,50 24,40 V34 H38"
    s.path(d, None, stroke=shade("#b8c4cc", 0.6), lw=9)
    s.path(d, None, stroke="#cfd8de", lw=6)
    s.path("M2.8,0 V38", None, stroke="#ffffff", lw=1.2, opacity=0.7)
    s.rect(0, 14, 9, 5, "#9fb1bd", r=2, lw=1)


def sewer_drop(s, w, h):
    drop(s, w / 2, h * 0.68, w * 0.36, fill="#8fd6f4")


# --- items ------------------------------------------------------------------------------------
def bath_outfit(color, trim):
    """70 x 80: a bathrobe to wear in the tub (tag 39 pink, 40 blue)."""
    def f(s, w, h):
        d = "M22,6 Q35,14 48,6 L62,16 Q68,20 66,28 L58,34 L56,76 Q35,80 14,76 L12,34 L4,28 Q2,20 8,16 Z"
        s.path(d, color, lw=2.2, light=True)
        s.path("M22,6 L35,40 L48,6", None, stroke=trim, lw=4)
        s.rect(13, 44, 44, 6, trim, r=3, lw=1.4)
        s.path("M35,40 V76", None, stroke=shade(color, 0.8), lw=1.4)
        for k in range(3):
            s.circle(20 + k * 4, 62 + (k % 2) * 6, 1.6, "#ffffff", stroke=None, opacity=0.8, light=False)
    return f


def dirt(s, w, h):
    """40 x 30 ellipse: a mud smudge laid over a dirty item."""
    s.ellipse(20, 16, 17, 11, "#8a6a4a", stroke=None, opacity=0.85, light=False)
    for cx, cy, r in ((9, 9, 5), (30, 10, 4.5), (33, 22, 4), (8, 22, 3.5), (20, 6, 4)):
        s.circle(cx, cy, r, "#7a5a3c", stroke=None, light=False)
    s.circle(15, 14, 3, "#a5845f", stroke=None, opacity=0.8, light=False)


def cup_water(s, w, h):
    """30 x 20: the water showing in a filled cup."""
    s.ellipse(15, 8, 13, 5.5, "#8fd6f4", stroke="#3f94c4", lw=1, light=False)
    s.rect(4, 8, 22, 10, "#6cc4ee", r=4, stroke=None, opacity=0.8, light=False)
    s.ellipse(11, 6.8, 5, 1.4, "#ffffff", stroke=None, opacity=0.8, light=False)


DRAWINGS = {
    "floor2/static/bathtub/back.png": tub_back,
    "floor2/static/bathtub/front.png": tub_front,
    "floor2/static/bathtub/mask.png": tub_mask,
    "floor2/static/bathtub/shower.png": shower,
    "floor2/static/bathtub/start/": bath_start,
    "floor2/static/bathtub/bamboo/": bath_bamboo,
    "floor2/static/bathtub/water/": tub_water,
    "floor2/static/washbasin/master.png": basin_master,
    "floor2/static/washbasin/mask1.png": basin_mask1,
    "floor2/static/washbasin/mask2.png": basin_mask2,
    "floor2/static/washbasin/water.png": basin_water,
    "floor2/static/washbasin/watertap.png": basin_tap,
    "floor2/static/washbasin/tap/": basin_stream,
    "floor2/static/washbasin/waterflower/": splash,
    "floor1/static/kitchen/sink/1.png": sink_front,
    "floor1/static/kitchen/sink/water.png": sink_water,
    "floor1/static/kitchen/sink/tap.png": kitchen_tap,
    "floor1/static/kitchen/sink/handle.png": kitchen_handle,
    "floor1/static/kitchen/sink/water/": kitchen_stream,
    "floor1/static/kitchen/sink/waterflower/": splash,
    "floor1/static/kitchen/sewer/1.png": sewer_top,
    "floor1/static/kitchen/sewer/2.png": sewer_pipe,
    "floor1/static/kitchen/sewer/3.png": sewer_drop,
    "dynamic/clothes/39.png": bath_outfit(P["kids_pink"], "#ffffff"),
    "dynamic/clothes/40.png": bath_outfit(P["kids_blue"], "#ffffff"),
    "common/dirt.png": dirt,
    "common/cup/water.png": cup_water,
}
for folder in ("floor2/static/closestool/", "common/closestool/"):
    for name, fn in TOILET.items():
        DRAWINGS[folder + name] = fn
    DRAWINGS[folder + "switch/"] = toilet_switch
