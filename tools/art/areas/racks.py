"""The display cabinet and its shelf lips, the hook racks and stands, the nail, towel rail and soap
dish, the craft-paper stack and the items they hold (res/manifest/racks.json).
"""
from style import P, shade, outline_of, wood_grain
from ._common_h26 import rr, cutout, star

LW = 2.4
WAL = P["walnut"]
WAL_IN = "#6e4630"

# --- display cabinet: 315 x 334, anchored bottom left; compartments (y up, from the bottom left)
CH = 334.0
COMPARTMENTS = [  # x, y (y up), w, h: where the front frame is open (its holes)
    (26, 5, 263, 105), (9, 117, 126, 85), (137, 111, 140, 175), (9, 208, 126, 90)]


def cabinet_back(s, w, h):
    """The cabinet's back and the insides of its four compartments, their floors going back."""
    s.rect(0, 0, w, h, WAL, r=0, stroke=None, light=False)
    for x, y, cw, chh in COMPARTMENTS:
        top = CH - y - chh
        s.rect(x, top, cw, chh, WAL_IN, r=0, stroke=None, light=False)
        s.rect(x + 6, top + 4, cw - 12, chh * 0.7, shade(WAL_IN, 1.12), r=6, stroke=None, light=False)
        # the floor of the compartment, going back (the item corners are 5 up in front, ~21 behind)
        s.poly([(x, CH - y), (x + cw, CH - y), (x + cw - 16, CH - y - 22), (x + 16, CH - y - 22)],
               shade(WAL_IN, 1.35), stroke=None)
    s.rect(1, 1, w - 2, h - 2, None, r=10, stroke=outline_of(WAL), lw=LW, light=False)


def cabinet_front(s, w, h):
    """The front frame, opaque to its edges, open over the compartments (the manifest's holes)."""
    holes = [rr(x, CH - y - chh, cw, chh, 6) for x, y, cw, chh in COMPARTMENTS]
    outer = f"M0,0 H{w} V{h} H0 Z"
    cutout(s, outer, holes, WAL, stroke=None)
    for x, y, cw, chh in COMPARTMENTS:
        s.rect(x, CH - y - chh, cw, chh, None, r=6, stroke=outline_of(WAL), lw=LW, light=False)
    s.rect(1.2, 1.2, w - 2.4, h - 2.4, None, r=0, stroke=outline_of(WAL), lw=LW, light=False)
    s.rect(4, 2, w - 8, 4, "#ffffff", r=2, stroke=None, opacity=0.25, light=False)
    for x in (60, 250):  # feet shown on the plinth
        s.rect(x, h - 4, 14, 4, shade(WAL, 0.7), r=1, stroke=None, light=False)


def shelf_lip(s, w, h):
    """A shelf board's front edge, over the compartment below and behind the one on it."""
    s.rect(0.5, 0.5, w - 1, h - 1, shade(WAL, 1.1), r=min(3, h / 2), lw=1.2)
    s.rect(3, 1.5, w - 6, 1.4, "#ffffff", r=0.7, stroke=None, opacity=0.3, light=False)


# --- hook racks --------------------------------------------------------------------------------
def chili_string(s, w, h):
    """44 x 123 hanging from its top (node 60 wide, the picture centred): a braided string with
    five hooks, fruit hang on them at y 92, 75, 54, 33, 10 (up)."""
    ox = -8  # node x -> picture x
    hooks = [(29.6, 92.2), (26.8, 74.6), (25.8, 54.4), (25.4, 32.9), (23, 10.5)]
    pts = [(22, 2)] + [(x + ox, h - y) for x, y in hooks] + [(22, h - 2)]
    d = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts)
    s.path(d, None, stroke="#8a5a3a", lw=5)
    s.path(d, None, stroke="#d8a86a", lw=2.5)
    s.circle(22, 4, 3.5, None, stroke="#8a5a3a", lw=2, light=False)
    for x, y in hooks:
        px, py = x + ox, h - y
        s.path(f"M{px},{py} q5,0 5,4 q0,3 -3,3", None, stroke="#9fb1bd", lw=1.6)
    for k, dx in enumerate((-5, 0, 5)):  # a tassel of little chilies at the bottom
        s.path(f"M{22 + dx},{h - 12} q{dx * 0.5},8 {dx * 0.2 + 1},11 q-3,-2 -3,-10 Z", P["tomato"], lw=1)


def hook_shelf(s, w, h):
    """108 x 100 (drawn at (55, 55) in its 108.5 x 110 node): a peg board with three hooks at
    y 53 of the node, a little shelf on top."""
    Y = lambda y: h - (y - 5)  # noqa: E731  node y -> picture y
    s.rect(4, Y(92), 100, 44, P["oak"], r=8, lw=LW)
    wood_grain(s, 4, Y(92), 100, 44, P["oak"], 2)
    s.rect(0, Y(104), 108, 12, P["oak_light"], r=5, lw=LW)
    for x in (14, 46.8, 82.1):
        s.rect(x - 4 + 1, Y(66), 6, 14, "#c7d2d9", r=3, lw=1.4)
        s.circle(x + 1, Y(84), 3, "#9fb1bd", lw=1)
    for x in (20, 88):
        s.circle(x, Y(98), 2, "#6f7f8a", stroke=None, light=False)


def hook_tip(s, w, h):
    """10 x 10 at each hook, over what hangs there: the hook's round end."""
    s.circle(5, 5, 4, "#c7d2d9", lw=1.2)
    s.circle(4, 4, 1.3, "#ffffff", stroke=None, light=False)


def bucket_back(s, w, h):
    """56 x 80: the umbrella stand's back board and the inside of its pot (umbrellas stand in it at
    y 36 and lean on the board)."""
    s.rect(12, 2, 32, 62, P["walnut"], r=12, lw=LW)
    s.rect(18, 8, 20, 50, shade(P["walnut"], 1.2), r=8, stroke=None, light=False)
    s.ellipse(28, h - 22, 26, 9, "#4a3a34", stroke=outline_of(P["terracotta"]), lw=LW, light=False)
    s.rect(2, h - 22, 52, 20, P["terracotta"], r=6, lw=LW)


def bucket_front(s, w, h):
    """56 x 44, over the umbrellas' feet: the pot's front."""
    d = f"M2,8 Q28,18 54,8 L50,{h - 6} Q28,{h + 1} 6,{h - 6} Z"
    s.path(d, P["terracotta"], lw=LW, light=True)
    s.path(f"M4,10 Q28,20 52,10", None, stroke=P["cream"], lw=3)
    s.path(f"M8,{h * 0.6} Q28,{h * 0.6 + 8} 48,{h * 0.6}", None, stroke=shade(P["terracotta"], 0.8), lw=2)


def nail(s, w, h):
    """12 x 14: a nail in the wall (the lion hangs from (4.5, 6.9))."""
    s.rect(4, 5, 3, 8, "#9fb1bd", r=1.5, stroke=None, light=False)
    s.circle(5.5, 5, 4.2, "#c7d2d9", lw=1.1)
    s.circle(4.5, 4, 1.2, "#ffffff", stroke=None, light=False)


def rail_back(s, w, h):
    """98 x 30: the towel rail's wall board and brackets; the towel hangs from (48.8, 14.3)."""
    s.rect(6, 1.5, 86, 13, P["porcelain"], r=5, lw=1.8)                 # little shelf on top
    s.rect(4, 1.5, 90, 4, P["bath_blue"], r=2, lw=1.2)
    for x in (3, 87):
        s.rect(x, 4, 8, 24, "#c7d2d9", r=4, lw=1.6)
    s.rect(8, 13, 82, 5, "#dfe6ea", r=2.5, lw=1.2)


def rail_front(s, w, h):
    """96 x 10 at (47.8, 5.6), over the towel's fold: the bar."""
    s.rect(1, 2.5, w - 2, 5, "#dfe6ea", r=2.5, lw=1.4)
    s.rect(4, 3.3, w - 8, 1.2, "#ffffff", r=0.6, stroke=None, light=False)
    for x in (1, w - 9):
        s.circle(x + 4, 5, 4, "#c7d2d9", lw=1.2)


def soap_dish(s, w, h):
    """56 x 20: a shell-shaped soap dish, the soap lies at (28, 8.8)."""
    s.path(f"M2,6 Q28,14 54,6 Q52,18 28,18 Q4,18 2,6 Z", P["aqua"], lw=1.8, light=True)
    s.path("M4,6 Q28,11 52,6", None, stroke="#ffffff", lw=1.6, opacity=0.8)
    for x in (16, 28, 40):
        s.line(x, 11, x, 16, shade(P["aqua"], 0.75), lw=1.1)


def paper_stack(s, w, h):
    """80 x 60: the stack of craft paper (turned 45 in the layout)."""
    cols = ("#ffffff", P["kids_yellow"], P["kids_blue"], P["kids_pink"], P["kids_green"])
    for k, c in enumerate(cols[::-1]):
        s.rect(6 + k * 1.5, 10 - k * 1.6 + 4, 66, 40, c, r=4, lw=1.4)
    s.path("M22,36 L34,24 L46,36 Z", P["kids_purple"], lw=1.2, light=False)


# --- items -----------------------------------------------------------------------------------
def pear(s, w, h):
    """26 x 40: fruit 1, a pear."""
    s.path("M13,8 Q19,8 18,18 Q25,24 24,31 Q23,39 13,39 Q3,39 2,31 Q1,24 8,18 Q7,8 13,8 Z", "#b5d94f", lw=1.6,
           light=True)
    s.path("M13,9 Q14,4 16,1", None, stroke="#6b4a2a", lw=1.8)
    s.path("M15,5 Q21,1 24,5 Q19,8 15,5 Z", P["leaf"], lw=1)
    s.ellipse(8, 27, 2.5, 4, "#ffffff", stroke=None, opacity=0.35, light=False)


def handbag(s, w, h):
    """50 x 46, hung from (0.5, 0.9): a handbag with its strap up."""
    s.path("M15,20 Q15,3 25,3 Q35,3 35,20", None, stroke=shade(P["plum"], 0.6), lw=4)
    s.path("M6,18 H44 Q48,18 47,24 L44,40 Q43,44 38,44 H12 Q7,44 6,40 L3,24 Q2,18 6,18 Z", P["plum"], lw=1.8,
           light=True)
    s.path("M4,26 Q25,32 46,26", None, stroke=shade(P["plum"], 0.75), lw=1.4)
    s.rect(21, 25, 8, 6, P["mustard"], r=2, lw=1)


def umbrella_folded(color):
    """22 x 84: a folded umbrella, the hook handle at the top, the tip at the bottom."""
    def f(s, w, h):
        s.path("M11,14 V8 Q11,2 16,2 Q20,2 20,6", None, stroke=P["walnut"], lw=3)
        s.path(f"M11,14 Q19,26 17,62 L11,{h - 8} L5,62 Q3,26 11,14 Z", color, lw=1.6, light=True)
        s.path(f"M11,16 L11,{h - 10}", None, stroke=shade(color, 0.75), lw=1.2)
        s.rect(5, 40, 12, 4, shade(color, 0.7), r=2, lw=0.8)
        s.line(11, h - 8, 11, h - 2, "#9fb1bd", lw=2)
    return f


def umbrella_open(color, trim):
    """84 x 70: an open umbrella, its canopy up, the handle hooked below."""
    def f(s, w, h):
        s.line(42, 8, 42, 58, "#9fb1bd", lw=2.4)
        s.path("M42,58 Q42,66 36,66 Q31,66 31,61", None, stroke=P["walnut"], lw=3)
        d = "M2,36 Q6,6 42,4 Q78,6 82,36 Q75,30 68,36 Q61,30 55,36 Q48,30 42,36 Q36,30 29,36 Q22,30 16,36 Q9,30 2,36 Z"
        s.path(d, color, lw=1.8, light=True)
        for x in (16, 29, 55, 68):
            s.path(f"M42,5 Q{(42 + x) / 2},{14} {x},34", None, stroke=trim, lw=1.4, opacity=0.9)
        s.circle(42, 4, 2.5, "#9fb1bd", lw=1)
    return f


def towel_folded(s, w, h):
    """60 x 40: towel 2, folded."""
    c = P["aqua"]
    s.rect(3, 8, 54, 28, c, r=7, lw=1.8)
    s.rect(3, 8, 54, 10, shade(c, 1.15), r=6, lw=1.4)
    s.rect(3, 26, 54, 3, "#ffffff", r=1.5, stroke=None, opacity=0.8, light=False)


def towel_hung(s, w, h):
    """50 x 70, hung from its top middle over the rail."""
    c = P["aqua"]
    s.rect(5, 2, 40, 62, c, r=6, lw=1.8)
    s.rect(5, 2, 40, 12, shade(c, 0.85), r=5, lw=1.4)
    for y in (50, 55):
        s.rect(7, y, 36, 2, "#ffffff", r=1, stroke=None, opacity=0.8, light=False)
    s.path("M8,64 v4 M14,64 v4 M20,64 v4 M26,64 v4 M32,64 v4 M38,64 v4 M42,64 v4", None, stroke=c, lw=1.4)


def soap(s, w, h):
    """26 x 14: a bar of soap."""
    s.rect(1.5, 2, 23, 10, "#ffc3d6", r=5, lw=1.2)
    s.ellipse(9, 5, 4, 1.4, "#ffffff", stroke=None, opacity=0.8, light=False)


# origami shapes, pale so that the colour tint shows
def _paper():
    return "#fbfaf6"


def origami(tag):
    def f(s, w, h):
        c, fold = _paper(), "#a8a29a"
        if tag == 1:    # boat
            s.poly([(2, 17), (34, 17), (27, 27), (9, 27)], c, stroke=fold, lw=1.2)
            s.poly([(18, 2), (18, 17), (8, 17)], c, stroke=fold, lw=1.2)
            s.poly([(18, 5), (28, 17), (18, 17)], c, stroke=fold, lw=1.2)
        elif tag == 2:  # plane
            s.poly([(2, 14), (34, 4), (20, 26)], c, stroke=fold, lw=1.2)
            s.poly([(2, 14), (34, 4), (16, 18)], c, stroke=fold, lw=1.2)
        elif tag == 3:  # crane
            s.poly([(4, 20), (18, 8), (32, 20), (18, 24)], c, stroke=fold, lw=1.2)
            s.poly([(18, 8), (8, 2), (14, 14)], c, stroke=fold, lw=1.2)
            s.poly([(30, 19), (34, 6), (31, 6)], c, stroke=fold, lw=1.1)
            s.line(18, 8, 18, 24, fold, lw=1)
        elif tag == 4:  # star
            star(s, 18, 16, 13, c, stroke=fold, lw=1.2)
            s.line(18, 3, 18, 16, fold, lw=0.8)
        else:           # heart
            s.path("M18,27 Q3,17 4,10 Q5,3 11,3 Q16,3 18,9 Q20,3 25,3 Q31,3 32,10 Q33,17 18,27 Z", c,
                   stroke=fold, lw=1.2)
            s.line(18, 9, 18, 26, fold, lw=0.8)
    return f


DRAWINGS = {
    "floor1/static/cabinet/4/1.png": cabinet_back,
    "floor1/static/cabinet/4/mask1.png": cabinet_front,
    "floor1/static/cabinet/4/mask2.png": shelf_lip,
    "floor1/static/cabinet/4/mask3.png": shelf_lip,
    "floor1/static/cabinet/4/mask4.png": shelf_lip,
    "floor1/static/cabinet/4/mask5.png": shelf_lip,
    "floor1/static/chili/1.png": chili_string,
    "floor1/static/shelf1/1.png": hook_shelf,
    "floor1/static/shelf1/2.png": hook_tip,
    "floor1/static/bucket/1.png": bucket_back,
    "floor1/static/bucket/2.png": bucket_front,
    "floor2/static/bed/kid/dot.png": nail,
    "floor2/static/rack/back.png": rail_back,
    "floor2/static/rack/front.png": rail_front,
    "floor2/static/soapbox/1.png": soap_dish,
    "floor2/static/cutpaper/paper.png": paper_stack,
    "dynamic/foodFruit/1.png": pear,
    "dynamic/handbag/1.png": handbag,
    "dynamic/umbrella/1.png": umbrella_folded(P["mustard"]),
    "dynamic/umbrella/2.png": umbrella_folded(P["kids_blue"]),
    "dynamic/umbrella/open1.png": umbrella_open(P["mustard"], "#ffffff"),
    "dynamic/umbrella/open2.png": umbrella_open(P["kids_blue"], "#ffffff"),
    "dynamic/towel/2.png": towel_folded,
    "dynamic/towel/hang2.png": towel_hung,
    "dynamic/soap/1.png": soap,
}
for _t in range(1, 6):
    DRAWINGS[f"dynamic/origami/{_t}.png"] = origami(_t)
