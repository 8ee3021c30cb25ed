"""The house's furniture: tables, chairs, beds and the ladder, boxes and bins, the wardrobe and
cupboards with their doors and drawers, the bird cage, the folding screen, the stairs and the
slide, the board game's back, and the kinds that only build (bedclothes, carpets, lamps...).

Several pictures are parts of one object drawn at their places by the code: a cover (mask) over
the front of what lies inside, a door's shut and open looks, a drawer's box and its front strip.
Positions below (in the object's own space, y up) are those of the kinds' code."""
import math

from style import P, Svg, shade, outline_of, wood_grain, sparkle, eyes, smile
from ._common_h25 import rr, star, evenodd, box


def Y(h, y):  # the object's y (up from its bottom) in the picture (down from its top)
    return h - y


def panel(s, x, y, w, h, c, inset=None, knob=None):
    s.rect(x, y, w, h, c)
    i = inset if inset is not None else min(w, h) * 0.12
    if i > 0:
        s.rect(x + i, y + i, w - 2 * i, h - 2 * i, shade(c, 1.08), r=min(w, h) * 0.08, stroke=shade(c, 0.8),
               lw=s.lw * 0.6, light=False)
    if knob:
        kx, ky = knob
        s.circle(x + w * kx, y + h * ky, max(2.5, min(w, h) * 0.06), "chrome")


def legs(s, xs, y0, y1, c, lw=None):
    for x in xs:
        s.rect(x - (lw or 8) / 2, y0, lw or 8, y1 - y0, c, r=(lw or 8) * 0.4)


# --- tables ------------------------------------------------------------------------------------
def balcony_table(s, w, h):  # items on top at y 5..55 from its bottom
    legs(s, (w * 0.12, w * 0.88), h * 0.3, h - 2, "white", 10)
    s.rect(2, 2, w - 4, h * 0.34, "white")
    s.rect(2, h * 0.3, w - 4, h * 0.1, shade(P["white"], 0.9), r=3, light=False)
    s.rect(w * 0.1, h * 0.62, w * 0.8, 6, "steel", r=3)


def makeup_table(s, w, h):  # top y 100..140 (the mirror stands above it)
    top = Y(h, 140)
    s.rect(4, top, w - 8, 16, "kids_pink")
    s.rect(10, top + 14, w - 20, h - top - 30, shade(P["kids_pink"], 1.35))
    for i, x in enumerate((16, w / 2 + 3)):
        panel(s, x, top + 22, w / 2 - 19, 36, shade(P["kids_pink"], 1.2), inset=0, knob=(0.5, 0.5))
    legs(s, (20, w - 20), h - 20, h - 1, "kids_pink", 10)


def dining_table(s, w, h):
    c = "oak"
    s.rect(6, h * 0.18, w - 12, h * 0.12, c)  # top edge
    s.rect(0, h * 0.06, w, h * 0.16, shade(P[c], 1.12), r=14)  # top seen from above
    wood_grain(s, 10, h * 0.07, w - 20, h * 0.14, c, 2)
    s.rect(w * 0.06, h * 0.28, w * 0.88, h * 0.09, shade(P[c], 0.85), r=4, light=False)
    legs(s, (w * 0.1, w * 0.9), h * 0.3, h - 4, c, 22)
    legs(s, (w * 0.3, w * 0.7), h * 0.3, h * 0.88, shade(P[c], 0.8), 16)
    # a table cloth runner in the middle
    s.rect(w * 0.38, h * 0.06, w * 0.24, h * 0.3, "white", r=6)
    s.rect(w * 0.38, h * 0.3, w * 0.24, h * 0.06, "tomato", r=3, light=False)


def coffee_table(s, w, h):
    s.ellipse(w / 2, h * 0.26, w / 2 - 3, h * 0.2, "walnut")
    s.ellipse(w / 2, h * 0.24, w / 2 - 14, h * 0.14, shade(P["walnut"], 1.18), stroke=None)
    legs(s, (w * 0.2, w * 0.8), h * 0.38, h - 4, "walnut", 14)
    s.rect(w * 0.16, h * 0.74, w * 0.68, 10, shade(P["walnut"], 0.85), r=5)


def computer_desk(s, w, h):  # a top at y 107 on the left part, the right part lower
    c = "pine"
    top = Y(h, 130)
    s.rect(2, top, w - 4, 18, c)
    s.rect(4, top + 16, 100, h - top - 18, shade(P[c], 0.95))
    for i in range(2):
        panel(s, 10, top + 24 + i * ((h - top - 36) / 2), 88, (h - top - 40) / 2, shade(P[c], 1.1), inset=0, knob=(0.5, 0.5))
    s.rect(w - 40, top + 16, 30, h - top - 18, shade(P[c], 0.9))
    s.rect(104, top + 18, w - 144, 10, shade(P[c], 0.8), r=3, light=False)



# --- chairs ------------------------------------------------------------------------------------
def stool(c):  # the makeup chair: a round padded stool; seat near (49, 83)
    def f(s, w, h):
        seat_y = h * 0.38
        legs(s, (w * 0.22, w * 0.78), seat_y, h - 3, "walnut", max(7, w * 0.07))
        s.rect(w * 0.2, h * 0.74, w * 0.6, 7, "walnut", r=3)
        s.ellipse(w / 2, seat_y, w / 2 - 3, h * 0.13, c)
        s.ellipse(w / 2, seat_y - h * 0.03, w * 0.36, h * 0.06, shade(P.get(c, c), 1.2), stroke=None)
        if w > 120:  # the big one has a low back
            s.rect(w * 0.18, 4, w * 0.64, seat_y - h * 0.06, c)
            s.rect(w * 0.26, 12, w * 0.48, seat_y - h * 0.2, shade(P.get(c, c), 1.15), light=False)
    return f


def chair_shadow(s, w, h):
    s.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, "shadow", stroke=None, light=False, opacity=0.25)


def chair_front(s, w, h):  # dining chair seen from the front
    c = "oak"
    s.rect(w * 0.14, 4, w * 0.72, h * 0.5, c)
    for i in range(3):
        s.rect(w * (0.26 + i * 0.17), h * 0.1, w * 0.1, h * 0.36, shade(P[c], 0.82), r=4, light=False)
    s.rect(w * 0.06, h * 0.5, w * 0.88, h * 0.12, "tomato")
    legs(s, (w * 0.14, w * 0.86), h * 0.6, h - 3, c, 12)


def chair_side(s, w, h):  # side view, the back on the left
    c = "oak"
    s.rect(w * 0.08, 4, w * 0.14, h * 0.62, c)
    s.rect(w * 0.08, h * 0.5, w * 0.84, h * 0.1, "tomato")
    legs(s, (w * 0.15, w * 0.85), h * 0.58, h - 3, c, 12)
    s.rect(w * 0.12, h * 0.8, w * 0.76, 7, shade(P[c], 0.85), r=3)


def study_chair(s, w, h):
    c = "kids_blue"
    s.rect(w * 0.2, 4, w * 0.6, h * 0.44, c, r=w * 0.2)
    s.rect(w * 0.28, 14, w * 0.44, h * 0.28, shade(P[c], 1.2), r=w * 0.14, light=False)
    s.rect(w * 0.46, h * 0.44, w * 0.08, h * 0.12, "dark", r=3)
    s.rect(w * 0.1, h * 0.52, w * 0.8, h * 0.11, c, r=h * 0.05)
    s.rect(w * 0.46, h * 0.62, w * 0.08, h * 0.22, "steel", r=3)
    s.rect(w * 0.12, h * 0.84, w * 0.76, 8, "dark", r=4)
    for x in (w * 0.14, w / 2, w * 0.86):
        s.circle(x, h - 10, 8, "dark")


def office_chair(c):
    def f(s, w, h):
        s.rect(w * 0.18, 4, w * 0.64, h * 0.46, c, r=w * 0.22)
        s.rect(w * 0.46, h * 0.48, w * 0.08, h * 0.1, "dark", r=3)
        s.rect(w * 0.08, h * 0.55, w * 0.84, h * 0.11, c, r=h * 0.05)
        for x in (w * 0.04, w * 0.86):
            s.rect(x, h * 0.42, w * 0.1, h * 0.16, "dark", r=4)
        s.rect(w * 0.46, h * 0.65, w * 0.08, h * 0.2, "chrome", r=3)
        s.rect(w * 0.1, h * 0.85, w * 0.8, 7, "dark", r=3)
        for x in (w * 0.14, w / 2, w * 0.86):
            s.circle(x, h - 9, 7, "dark")
    return f


def storage_room(s, w, h):  # a walk-in closet: frame, dark inside, shelf on top
    s.rect(2, 2, w - 4, h - 4, "walnut", r=8)
    s.rect(16, 16, w - 32, h - 26, "#5d4636", r=4, light=False)
    s.rect(16, 16, w - 32, 40, shade("#5d4636", 1.2), r=4, light=False)
    for i, c in enumerate(("mustard", "tomato", "mint", "sofa")):
        s.rect(24 + i * 46, 24, 36, 28, c, r=4)
    s.rect(16, 56, w - 32, 8, "oak", r=2)
    s.rect(w * 0.5 - 3, 64, 6, 24, "chrome", r=2)
    s.path(f"M{w * 0.5 - 30:.2f},96 L{w * 0.5:.2f},86 L{w * 0.5 + 30:.2f},96", None, stroke="chrome", lw=3)


def ladder(s, w, h):  # its box is the left half; rungs at 45, 105, 170, 235 up
    c = "pine"
    for x in (6, w - 18):
        s.rect(x, 3, 12, h - 6, c, r=6)
    for y in (45, 105, 170, 235):
        s.rect(12, Y(h, y) - 5, w - 24, 10, shade(P[c], 0.9), r=4)


# --- beds --------------------------------------------------------------------------------------
def pillow(c):
    def f(s, w, h):
        s.rect(3, 3, w - 6, h - 6, c, r=h * 0.4)
        s.path(f"M{w * 0.2:.2f},{h * 0.5:.2f} Q{w / 2:.2f},{h * 0.4:.2f} {w * 0.8:.2f},{h * 0.5:.2f}", None,
               stroke=shade(P.get(c, c), 0.85), lw=1.5)
        s.highlight(w * 0.15, h * 0.18, w * 0.4, h * 0.2, r=h * 0.1)
    return f


def blanket(c, dots):
    def f(s, w, h):
        s.rect(3, 8, w - 6, h - 11, c, r=18)
        s.rect(3, 3, w - 6, 22, "white", r=10)
        for i in range(6):
            s.circle(w * (0.12 + i * 0.15), h * 0.62, 7, dots, stroke=None, light=False)
        s.path(f"M10,{h - 14:.2f} Q{w / 2:.2f},{h - 4:.2f} {w - 10:.2f},{h - 14:.2f}", None, stroke=shade(P[c], 0.8), lw=2)
    return f


def kid_bed(s, w, h):
    """Two loft beds side by side over desks, a cabinet column between them (y up from the
    bottom: mattresses at 245..335, desks at 80..110, drawers low at the posts)."""
    wood, trim = "pine", "kids_blue"
    # back panels under the beds, behind desks and drawers
    for x0, x1 in ((40, 460), (540, 960)):
        s.rect(x0, Y(h, 245), x1 - x0, 245, shade(P["kids_wall"], 0.97), r=4, stroke=shade(P["kids_wall"], 0.8))
        # the desk board and its side
        s.rect(x0 + 20, Y(h, 112), x1 - x0 - 40, 18, wood)
        s.rect(x0 + 20, Y(h, 96), 18, 94, shade(P[wood], 0.9))
    # the central column behind the three cabinets
    s.rect(450, Y(h, 262), 120, 262, shade(P[wood], 0.95))
    for x0, x1 in ((10, 490), (510, 990)):
        # the bed's base and mattress
        s.rect(x0, Y(h, 262), x1 - x0, 26, wood)
        s.rect(x0 + 14, Y(h, 292), x1 - x0 - 28, 34, "white", r=12)
        # guard rail with its bars
        s.rect(x0 + 6, Y(h, 380), x1 - x0 - 12, 12, trim)
        for i in range(8):
            x = x0 + 30 + i * (x1 - x0 - 60) / 7
            s.rect(x - 4, Y(h, 370), 8, 80, shade(P[trim], 1.1), r=3)
    # posts
    for x in (8, 470, 510, 972):
        s.rect(x, Y(h, 395), 20, 395, wood, r=8)
        s.circle(x + 10, Y(h, 398), 14, "kids_yellow")


def kid_mask_post(s, w, h):  # mask1 36x100: the front post's lower part
    s.rect(2, 2, w - 4, h - 4, "pine", r=10)
    s.rect(8, 10, 8, h - 20, shade(P["pine"], 1.15), r=4, stroke=None, light=False)


def kid_mask_rail(s, w, h):  # mask2/4 380x24: the mattress's front edge
    s.rect(2, 2, w - 4, h - 4, "pine", r=8)
    s.rect(10, 5, w - 20, 5, shade(P["pine"], 1.2), r=2, stroke=None, light=False)


def kid_mask_step(s, w, h):  # mask3 90x30: the lip of the middle shelf
    s.rect(2, 2, w - 4, h - 4, "kids_blue", r=10)


def kid_mask_drawer(s, w, h):  # mask5 220x40: the low front the bed's drawers slide behind
    s.rect(2, 2, w - 4, h - 4, "pine", r=8)
    s.rect(12, 10, w - 24, h - 20, shade(P["pine"], 1.1), r=6, light=False)


def parent_bed(s, w, h):  # slots at (120, 230) and (280, 230); pillows at y 272
    c = "walnut"
    s.rect(6, 2, w - 12, Y(h, 200), c, r=30)                  # headboard
    s.rect(30, 18, w - 60, Y(h, 230), shade(P[c], 1.2), r=22, light=False)
    s.rect(14, Y(h, 250), w - 28, 210, "white", r=20)        # mattress
    s.rect(4, Y(h, 60), w - 8, 50, c)                       # side rail
    legs(s, (22, w - 22), h - 14, h - 1, c, 16)


def quilt(s, w, h):
    s.rect(3, 3, w - 6, h - 6, "sofa", r=24)
    s.rect(3, 3, w - 6, 28, "white", r=14)
    for i in range(5):
        for j in range(2):
            s.poly(star(w * (0.12 + i * 0.19), h * (0.5 + j * 0.26), 9, 4), shade(P["sofa"], 1.35), stroke=None)


def bed_tail(s, w, h):
    s.rect(3, 3, w - 6, h - 6, "walnut", r=16)
    s.rect(20, 12, w - 40, h - 24, shade(P["walnut"], 1.15), r=10, light=False)


# --- boxes, bins, baskets, sills ---------------------------------------------------------------
def window_sill(s, w, h):  # items on the sill at y 20..27; the sky shows through the glass
    frame = "white"
    evenodd(s, box(8, 0, w - 16, h - 24) + " " + box(24, 14, w / 2 - 30, h - 52) + " " + box(w / 2 + 6, 14, w / 2 - 30, h - 52),
            frame, stroke=True)
    for x in (24, w / 2 + 6):
        s.rect(x, 14, w / 2 - 30, h - 52, "glass", r=2, stroke=None, light=False, opacity=0.25)
        s.line(x + 12, 30, x + 40, 18, "white", lw=4, opacity=0.7)
    s.rect(0, h - 28, w, 26, "oak", r=6)


def window_light(s, w, h):
    s.poly([(w * 0.3, 0), (w * 0.7, 0), (w, h), (0, h)], s.vgrad("#fff6c8", "#fffbe8"), stroke=None, opacity=0.35)


def kitchen_shelf(s, w, h):  # two boards: left at y 47..52 (x < 115), right at 11..16
    c = "oak"
    s.rect(2, 2, w - 4, h - 4, shade(P["kitchen_wall"], 0.95), r=8, stroke=shade(P["kitchen_wall"], 0.75))
    s.rect(2, Y(h, 47), 116, 10, c, r=3)
    s.rect(114, Y(h, 11), w - 116, 10, c, r=3)
    s.rect(112, 2, 8, h - 4, c, r=3)
    s.rect(2, Y(h, 8), 116, 8, c, r=3)


def toy_box(s, w, h):
    c = "kids_blue"
    s.rect(3, h * 0.18, w - 6, h * 0.8, shade(P[c], 0.75))     # the inside
    s.rect(3, 3, w - 6, h * 0.22, "kids_yellow")               # open lid behind
    s.rect(3, h * 0.3, w - 6, h * 0.68, c)


def toy_box_front(s, w, h):
    c = "kids_blue"
    s.rect(3, 3, w - 6, h - 6, c)
    s.poly(star(w * 0.3, h * 0.5, 18, 8), "kids_yellow")
    s.circle(w * 0.55, h * 0.5, 12, "kids_pink")
    s.poly([(w * 0.72, h * 0.66), (w * 0.8, h * 0.32), (w * 0.88, h * 0.66)], "kids_green")
    s.rect(3, 3, w - 6, 10, shade(P[c], 1.2), r=5, light=False)


def wardrobe(s, w, h):  # an open wardrobe: rail with hangers at y 292, floor at 95..110
    c = "pine"
    s.rect(2, 8, w - 4, h - 10, c)
    s.rect(18, 26, w - 36, h - 60, "#6b4f3e", r=6, light=False)
    s.rect(18, Y(h, 300), w - 36, 8, "chrome", r=4)
    s.rect(0, 0, w, 26, shade(P[c], 0.9), r=8)
    legs(s, (20, w - 20), h - 14, h - 1, c, 14)


def wardrobe_mask(s, w, h):  # the low front the drawer slides behind
    c = "pine"
    s.rect(2, 2, w - 4, h - 4, c)
    s.rect(14, 14, w - 28, h - 28, shade(P[c], 1.1), r=8, light=False)
    s.rect(w / 2 - 20, h * 0.45, 40, 8, "chrome", r=4)


def basket_back(s, w, h):
    c = "#d9b27a"
    s.rect(4, 4, w - 8, h - 8, shade(c, 0.85), r=18)
    s.ellipse(w / 2, 14, w / 2 - 6, 10, shade(c, 0.6), stroke=None)


def basket_front(s, w, h):
    c = "#d9b27a"
    s.path(f"M4,10 H{w - 4} L{w - 16},{h - 4} H16 Z", c, light=True)
    for i in range(1, 5):
        y = 10 + i * (h - 14) / 5
        s.line(8 + i * 2.4, y, w - 8 - i * 2.4, y, shade(c, 0.8), lw=2)
    for i in range(1, 8):
        x = w * i / 8
        s.line(x, 12, x + (w / 2 - x) * 0.1, h - 6, shade(c, 0.85), lw=1.5)
    s.rect(2, 4, w - 4, 12, shade(c, 0.9), r=6)


def dustbin(s, w, h):
    c = "kids_green"
    s.path(f"M6,6 H{w - 6} L{w - 12},{h - 3} H12 Z", c, light=True)
    for x in (w * 0.35, w * 0.5, w * 0.65):
        s.line(x, 14, x, h - 10, shade(P[c], 0.8), lw=3)


def dustbin_lid(s, w, h):
    s.rect(2, 4, w - 4, h - 6, shade(P["kids_green"], 0.9), r=(h - 6) / 2)
    s.rect(w / 2 - 8, 0, 16, 6, "dark", r=3)


def tissue_box(s, w, h):
    s.rect(3, 6, w - 6, h - 9, "kids_purple")
    s.ellipse(w / 2, 12, w * 0.26, 5, shade(P["kids_purple"], 0.55), stroke=None)
    for i in range(3):
        s.circle(w * (0.25 + i * 0.25), h * 0.62, 4, "white", stroke=None, light=False)


def tissue(s, w, h):
    s.path(f"M{w * 0.2:.2f},{h - 2:.2f} Q{w * 0.05:.2f},{h * 0.5:.2f} {w * 0.3:.2f},{h * 0.15:.2f} Q{w * 0.5:.2f},2 "
           f"{w * 0.75:.2f},{h * 0.12:.2f} Q{w * 0.95:.2f},{h * 0.5:.2f} {w * 0.8:.2f},{h - 2:.2f} Z", "white")
    s.path(f"M{w * 0.4:.2f},{h * 0.25:.2f} Q{w * 0.5:.2f},{h * 0.55:.2f} {w * 0.45:.2f},{h * 0.85:.2f}", None, stroke="#c8d2da", lw=1.5)


# --- doors, drawers, cabinets ------------------------------------------------------------------
def bed_cabinet(s, w, h):  # a cubby: frame round a dark inside (x 4..104)
    c = "pine"
    evenodd(s, box(0, 0, w, h) + " " + box(8, 8, w - 16, h - 16), c, stroke=True)
    s.rect(8, 8, w - 16, h - 16, "#7a5b44", r=2, stroke=None, light=False)


def cubby_shut(c):
    def f(s, w, h):
        panel(s, 2, 2, w - 4, h - 4, c, knob=(0.85, 0.5))
    return f


def cubby_open(c):
    def f(s, w, h):
        s.rect(2, 2, w - 4, h - 4, shade(P[c], 0.85))
        s.rect(w * 0.3, 8, w * 0.4, h - 16, shade(P[c], 1.1), r=3, light=False)
    return f


def cage_back(s, w, h):
    s.ellipse(w / 2, 26, w * 0.2, 18, "mustard")
    s.rect(10, 30, w - 20, h - 40, "#fff4d6", r=(w - 20) / 2, opacity=0.5, stroke=None, light=False)
    s.rect(w * 0.2, h * 0.55, w * 0.6, 6, "walnut", r=3)  # the perch
    s.rect(4, h - 22, w - 8, 20, "mustard")


def cage_front(s, w, h):
    gold = "mustard"
    s.path(f"M10,{h - 20:.2f} V{h * 0.35:.2f} Q10,24 {w / 2:.2f},24 Q{w - 10:.2f},24 {w - 10:.2f},{h * 0.35:.2f} V{h - 20:.2f}",
           None, stroke=gold, lw=5)
    for i in range(1, 8):
        x = 10 + i * (w - 20) / 8
        top = 24 + (h * 0.35 - 24) * (1 - math.sqrt(max(0, 1 - ((x - w / 2) / (w / 2 - 10)) ** 2)))
        s.line(x, top, x, h - 20, shade(P[gold], 0.85), lw=3)
    s.circle(w / 2, 14, 10, gold)
    s.rect(2, h - 24, w - 4, 22, gold)


def cage_door(open_):
    def f(s, w, h):
        gold = "mustard"
        if open_:
            s.rect(w * 0.35, 4, w * 0.3, h - 8, gold, r=4)
            for y in (h * 0.25, h * 0.5, h * 0.75):
                s.line(w * 0.35, y, w * 0.65, y, shade(P[gold], 0.8), lw=2)
        else:
            s.rect(3, 3, w - 6, h - 6, "none", r=4, stroke=gold, lw=4, light=False)
            for i in range(1, 4):
                s.line(w * i / 4, 5, w * i / 4, h - 5, shade(P[gold], 0.85), lw=2.5)
            s.circle(w - 8, h / 2, 4, "kids_pink")
    return f


def folding_screen(folds):
    def f(s, w, h):
        cols = ["kids_pink", "kids_yellow", "kids_blue"]
        n = 3
        pw = w / n
        for i in range(n):
            x = i * pw
            c = cols[i]
            if folds:
                s.rect(x + 1, 6 + (i % 2) * 4, pw - 2, h - 12 - (i % 2) * 8, shade(P[c], 0.9 + 0.1 * (i % 2)), r=6)
            else:
                s.rect(x + 2, 6, pw - 4, h - 24, c, r=pw * 0.3)
                s.circle(x + pw / 2, h * 0.3, pw * 0.2, shade(P[c], 1.3), stroke=None, light=False)
                legs(s, (x + pw * 0.3, x + pw * 0.7), h - 22, h - 2, "walnut", 6)
    return f


def drawer_box(c):
    def f(s, w, h):
        s.rect(2, 2, w - 4, h - 4, shade(P[c], 0.8))
        s.rect(10, 2, w - 20, h * 0.6, "#7a5b44", r=4, light=False)
    return f


def drawer_front(c):
    def f(s, w, h):
        s.rect(2, 2, w - 4, h - 4, c)
        s.rect(w / 2 - 14, h / 2 - 3, 28, 6, "chrome", r=3)
    return f


def cloth_cabinet(s, w, h):  # a sliding wardrobe: two doors of 190 x 340 over its compartments
    c = "walnut"
    s.rect(2, 2, w - 4, h - 4, c)
    s.rect(20, 30, w - 40, 340, "#6b4f3e", r=6, light=False)
    s.rect(w / 2 - 4, 30, 8, 340, shade(P[c], 0.8), r=2, light=False)
    for i, y in enumerate((130, 230)):
        s.rect(20, y, w - 40, 8, "oak", r=3)
    s.rect(0, 0, w, 24, shade(P[c], 1.1), r=8)
    s.rect(6, h - 44, w - 12, 36, shade(P[c], 0.9), r=6)


def cloth_door(side):
    def f(s, w, h):
        c = "oak"
        s.rect(2, 2, w - 4, h - 4, c, r=10)
        s.rect(16, 16, w - 32, h * 0.48, shade(P[c], 1.12), r=8, light=False)
        s.rect(16, h * 0.54, w - 32, h * 0.4, shade(P[c], 1.12), r=8, light=False)
        s.rect(26, 26, w - 52, h * 0.42 - 4, "glass", r=6, light=False, opacity=0.7)
        kx = w - 22 if side == "left" else 14
        s.rect(kx, h * 0.45, 8, 40, "chrome", r=4)
    return f


def desk2_cabinet(s, w, h):
    panel(s, 2, 2, w - 4, h - 4, "oak_light", knob=(0.8, 0.5))


def counter1(s, w, h):  # a kitchen counter with cupboards
    c = "kitchen_tile"
    s.rect(2, 10, w - 4, h - 12, "oak")
    s.rect(0, 0, w, 16, "mustard", r=6)
    for i in range(2):
        panel(s, 12 + i * (w - 24) / 2, 28, (w - 24) / 2 - 6, h - 44, "oak_light", knob=(0.85 if i == 0 else 0.15, 0.35))


def shower_curtain(c):
    """A shower curtain hanging from its rings along the top; it is squeezed in x when open, so
    its folds are drawn as even bands that stay readable."""
    def f(s, w, h):
        n = max(3, int(w // 30))
        bw = (w - 4) / n
        for i in range(n):
            x = 2 + i * bw
            s.rect(x, 6, bw + 0.5, h - 14, c if i % 2 == 0 else shade(P.get(c, c), 1.25), r=0, stroke=None, light=False)
        d = f"M2,6 H{w - 2:.2f} V{h - 10:.2f}"
        for i in range(n, 0, -1):
            x0, x1 = 2 + i * bw, 2 + (i - 1) * bw
            d += f" Q{(x0 + x1) / 2:.2f},{h - 2:.2f} {x1:.2f},{h - 10:.2f}"
        s.path(d + " Z", None, stroke=outline_of(P.get(c, c)), lw=s.lw)
        for i in range(n):
            s.circle(2 + (i + 0.5) * bw, h * 0.45, min(6, bw * 0.18), "white", stroke=None, light=False, opacity=0.7)
        s.rect(2, 2, w - 4, 10, shade(P.get(c, c), 0.85), r=4)
    return f


def curtain_ring(s, w, h):
    s.circle(w / 2, h / 2, w / 2 - 1.5, "chrome", lw=1.6)
    s.circle(w / 2, h / 2, w * 0.18, "steel", stroke=None, light=False)


# --- floor change -------------------------------------------------------------------------------
def flight(s, w, h):  # the ground floor's stairs: eight steps climbing to the left, up to 271
    c = "walnut"
    n = 8
    sw, sh = (w - 20) / n, (h - 20) / n
    for i in range(n):  # step i from the bottom, the flight climbing leftwards
        x = w - 10 - (i + 1) * sw
        y = h - (i + 1) * sh
        s.rect(x, y, w - 10 - x, sh + 2, shade(P[c], 1 + 0.03 * (i % 2)), r=3)
        s.rect(x, y, sw, 6, "oak_light", r=2, light=False)
    s.path(f"M{w - 6:.2f},{h - 40:.2f} L14,18", None, stroke="oak", lw=6)  # handrail
    for i in range(1, n, 2):
        x = w - 10 - i * sw
        s.line(x, h - i * sh - 40 + 4, x, h - i * sh, "oak", lw=3)


def flight_shadow(s, w, h):
    """The stairwell's ceiling over the top steps, in front of a character going up: the wall's
    colour at the top, fading out downwards."""
    s.defs.append('<linearGradient id="fade" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#d6e2ec"/>'
                  '<stop offset="0.55" stop-color="#d6e2ec" stop-opacity="0.85"/>'
                  '<stop offset="1" stop-color="#d6e2ec" stop-opacity="0"/></linearGradient>')
    s.rect(0, 0, w, h, "url(#fade)", r=min(w, h) * 0.2, stroke=None, light=False)


def landing_door(s, w, h):
    hx, hy, hw, hh = 96, 50, 290, 584
    evenodd(s, box(0, 0, w, h) + " " + box(hx, hy, hw, hh), "living_wall")
    s.rect(hx - 22, hy - 22, hw + 44, 26, "walnut", r=6)
    s.rect(hx - 22, hy - 2, 22, hh + 2, "walnut", r=0)
    s.rect(hx + hw, hy - 2, 22, hh + 2, "walnut", r=0)
    s.rect(0, h - 14, hx - 22, 14, "walnut", r=0, stroke=None, light=False)
    s.rect(hx + hw + 22, h - 14, w - hx - hw - 22, 14, "walnut", r=0, stroke=None, light=False)


def stair_curtain(s, w, h):
    c = "#7fb7a0"
    s.path(f"M2,0 H{w - 2} V{h * 0.7:.2f} Q{w * 0.6:.2f},{h * 0.8:.2f} {w * 0.45:.2f},{h - 2:.2f} "
           f"Q{w * 0.2:.2f},{h * 0.9:.2f} 2,{h * 0.92:.2f} Z", c, light=True)
    for i in range(3):
        x = w * (0.25 + i * 0.22)
        s.path(f"M{x:.2f},4 Q{x + 4:.2f},{h * 0.4:.2f} {x - 6:.2f},{h * 0.8:.2f}", None, stroke=shade(c, 0.8), lw=2)
    s.rect(0, 0, w, 12, "walnut", r=4)


def stair_wall(s, w, h):
    s.rect(0, 0, w, h, "living_wall", r=0, stroke=None)
    for x in range(23, int(w), 46):
        s.rect(x - 7, 0, 14, h, shade(P["living_wall"], 1.12), r=0, stroke=None, light=False)


def stair_window(s, w, h):
    s.rect(3, 3, w - 6, h - 6, "white", r=w * 0.45)
    s.rect(14, 14, w - 28, h - 28, s.vgrad("#9fd4f7", "#e0f4ff"), r=w * 0.35, stroke="#b7c2c8")
    s.line(w / 2, 14, w / 2, h - 14, "white", lw=4)


def handrail(s, w, h):
    s.path(f"M10,{h - 10:.2f} L{w - 10:.2f},14", None, stroke="walnut", lw=10)
    for i in range(1, 6):
        x = 10 + i * (w - 20) / 6
        y = h - 10 - i * (h - 24) / 6
        s.line(x, y, x, h - 4, "oak", lw=5)
    s.circle(w - 10, 14, 9, "walnut")


def landing_floor(s, w, h):
    s.rect(0, 0, w, h, "oak", r=0, stroke=None, light=False)
    for y in range(0, int(h), 30):
        s.line(0, y + 1, w, y + 1, shade(P["oak"], 0.8), lw=2)


def stair_step(s, w, h):
    s.rect(2, 2, w - 4, h - 4, "walnut", r=8)
    s.rect(2, 2, w - 4, 14, "oak_light", r=6, light=False)


def _tube(s, d, width, c):
    s.path(d, None, stroke=outline_of(P.get(c, c)), lw=width + 2 * s.lw)
    s.path(d, None, stroke=c, lw=width)
    s.path(d, None, stroke=shade(P.get(c, c), 1.3), lw=width * 0.18, opacity=0.8)


# The slide hangs from the ceiling; its covers (2.png at (138.7, 104.6) and (194.3, 439.7), 3.png
# at (179.6, 169.9), y up) hide what goes down inside, so the tube passes under them and ends at
# its foot low on the left.
SLIDE_PATH = "M196,0 C196,120 194,150 194,197 C194,300 196,400 182,467 C172,505 150,525 120,560 C90,595 50,612 20,624"


def slide_body(s, w, h):
    tube = "kids_yellow"
    s.rect(150, 0, 92, 20, "steel", r=4)
    _tube(s, SLIDE_PATH, 118, tube)
    for y in (60, 120):
        s.rect(136, y, 118, 12, "kids_pink", r=6)


def slide_cover(c):
    def f(s, w, h):
        # a section of the tube: the same yellow, banded, a little wider than the tube
        s.rect(w * 0.08, 3, w * 0.84, h - 6, "kids_yellow", r=min(w, h) * 0.3)
        for y in (0.22, 0.78):
            s.rect(w * 0.04, h * y - 7, w * 0.92, 14, c, r=7)
        s.highlight(w * 0.2, h * 0.3, w * 0.14, h * 0.4, r=6)
    return f


def slide_entrance(s, w, h):
    s.rect(3, 3, w - 6, h - 6, "kids_pink", r=40)
    s.ellipse(w / 2, h * 0.55, w * 0.34, h * 0.3, "#7a3b52")
    s.rect(w * 0.1, 8, w * 0.8, 20, "kids_yellow", r=10)


# --- the kinds that only build ------------------------------------------------------------------
def carpet_oval(c, c2):
    def f(s, w, h):
        s.ellipse(w / 2, h / 2, w / 2 - 3, h / 2 - 3, c, light=False)
        s.ellipse(w / 2, h / 2, w * 0.38, h * 0.32, c2, light=False, stroke=None)
        s.ellipse(w / 2, h / 2, w * 0.22, h * 0.16, c, light=False, stroke=None)
    return f


def floor_lamp(s, w, h):
    s.path(f"M{w * 0.18:.2f},{h * 0.34:.2f} L{w * 0.3:.2f},4 H{w * 0.7:.2f} L{w * 0.82:.2f},{h * 0.34:.2f} Z", "mustard", light=True)
    s.rect(w / 2 - 4, h * 0.34, 8, h * 0.6, "walnut", r=3)
    s.ellipse(w / 2, h - 8, w * 0.3, 6, "walnut")


def desk_lamp(s, w, h):
    s.ellipse(w / 2, h - 7, w * 0.3, 5, "kids_blue")
    s.path(f"M{w / 2:.2f},{h - 8:.2f} L{w * 0.4:.2f},{h * 0.45:.2f} L{w * 0.65:.2f},{h * 0.25:.2f}", None, stroke="kids_blue", lw=5)
    s.path(f"M{w * 0.45:.2f},{h * 0.2:.2f} L{w * 0.85:.2f},6 L{w - 4:.2f},{h * 0.42:.2f} Z", "kids_blue", light=True)
    s.circle(w * 0.8, h * 0.4, 6, "sun", stroke=None)


def newton_pendulum(s, w, h):
    s.rect(4, h - 10, w - 8, 8, "dark", r=3)
    for x in (10, w - 10):
        s.line(x, 6, x, h - 8, "chrome", lw=3)
    s.line(10, 6, w - 10, 6, "chrome", lw=3)
    for i in range(5):
        x = w * 0.28 + i * w * 0.11
        s.line(x, 6, x, h * 0.65, "steel", lw=1)
        s.circle(x, h * 0.7, w * 0.055, "chrome")


def board_game_back(s, w, h):
    s.rect(0, 0, w, h, "#4f9a6a", r=0, stroke=None)
    s.rect(112, 84, 800, 600, "cream", r=24)
    cols = ["tomato", "mustard", "kids_blue", "kids_green", "kids_purple", "kids_pink"]
    n = 8
    cw, ch = 800 / n, 600 / 6
    k = 0
    for i in range(n):
        for j in (0, 5):
            s.rect(112 + i * cw + 3, 84 + j * ch + 3, cw - 6, ch - 6, cols[k % 6], r=10)
            k += 1
    for j in range(1, 5):
        for i in (0, n - 1):
            s.rect(112 + i * cw + 3, 84 + j * ch + 3, cw - 6, ch - 6, cols[k % 6], r=10)
            k += 1
    s.poly(star(w / 2, h / 2, 90, 40), "sun")


def init_screen(floor, screen):
    """The other floor's screen, shown only when the build step has left none: its room's wall
    over its floor."""
    rooms = {1: ["kitchen", "kitchen", "living", "living", "kids"], 2: ["living", "living", "bath", "kids", "kids"]}
    walls = {"kitchen": "#eee0c6", "living": "#eee2d0", "bath": "#c8e2e6", "kids": "#eee6be"}

    def f(s, w, h):
        room = rooms[floor][screen - 1]
        s.rect(0, 0, w, h * 0.52, walls[room], r=0, stroke=None, light=False)
        for x in range(23, int(w), 46):
            s.rect(x - 7, 0, 14, h * 0.52, shade(walls[room], 1.1), r=0, stroke=None, light=False)
        s.rect(0, h * 0.52 - 16, w, 16, "walnut", r=0, stroke=None, light=False)
        fl = "#bfe0f0" if room == "bath" else "#c6a074"
        s.rect(0, h * 0.52, w, h * 0.48, fl, r=0, stroke=None, light=False)
        for y in range(int(h * 0.52), int(h), 60):
            s.line(0, y + 1, w, y + 1, shade(fl, 0.82), lw=2)
    return f


DRAWINGS = {
    "floor2/static/desk/balcony/master.png": balcony_table,
    "floor2/static/desk/makeup/master.png": makeup_table,
    "floor1/static/desk/3/1.png": dining_table,
    "floor1/static/desk/4/1.png": coffee_table,
    "floor1/static/desk/5/1.png": computer_desk,

    "floor2/static/chair/1.png": stool("kids_pink"),
    "floor2/static/chair/2.png": stool("kids_purple"),
    "floor2/static/chair/3.png": stool("kids_green"),
    "floor2/static/chair/shadow.png": chair_shadow,
    "floor1/static/chair/1.png": chair_front,
    "floor1/static/chair/2.png": chair_side,
    "floor1/static/chair/4.png": study_chair,
    "floor1/static/grocery/1.png": storage_room,
    "floor2/static/bed/kid/master.png": kid_bed,
    "floor2/static/bed/kid/mask1.png": kid_mask_post,
    "floor2/static/bed/kid/mask2.png": kid_mask_rail,
    "floor2/static/bed/kid/mask3.png": kid_mask_step,
    "floor2/static/bed/kid/mask4.png": kid_mask_rail,
    "floor2/static/bed/kid/mask5.png": kid_mask_drawer,
    "floor2/static/bed/parent/master.png": parent_bed,
    "floor2/static/bed/parent/quilt.png": quilt,
    "floor2/static/bed/parent/tail.png": bed_tail,
    "floor2/static/ladder/1.png": ladder,
    "floor1/static/desk/2/2.png": desk2_cabinet,
    "floor1/static/desk/1/1.png": counter1,

    "floor2/static/window/window.png": window_sill,
    "floor2/static/window/light.png": window_light,
    "floor1/static/kitchen/shelf.png": kitchen_shelf,
    "floor2/static/toybox/1.png": toy_box,
    "floor2/static/toybox/1_1.png": toy_box_front,
    "floor2/static/wardrobe/master.png": wardrobe,
    "floor2/static/wardrobe/mask.png": wardrobe_mask,
    "floor2/static/clothbasket/front.png": basket_front,
    "floor2/static/clothbasket/back.png": basket_back,
    "floor1/static/dustbin/1.png": dustbin,
    "floor1/static/dustbin/2.png": dustbin_lid,
    "floor2/static/tissuebox/1.png": tissue_box,
    "common/paper/3.png": tissue,

    "floor2/static/bed/kid/cabinet.png": bed_cabinet,
    "floor2/static/bed/kid/door/1_1.png": cubby_shut("kids_pink"),
    "floor2/static/bed/kid/door/1_2.png": cubby_open("kids_pink"),
    "floor2/static/bed/kid/door/2_1.png": cubby_shut("kids_green"),
    "floor2/static/bed/kid/door/2_2.png": cubby_open("kids_green"),
    "floor2/static/bed/kid/door/3_1.png": cubby_shut("kids_blue"),
    "floor2/static/bed/kid/door/3_2.png": cubby_open("kids_blue"),
    "floor2/static/curtain/1.png": shower_curtain("bath_blue"),
    "floor2/static/curtain/2.png": curtain_ring,
    "floor2/static/curtain/3.png": shower_curtain("aqua"),
    "floor2/static/curtain/4.png": curtain_ring,
    "floor2/static/cage/front.png": cage_front,
    "floor2/static/cage/back.png": cage_back,
    "floor2/static/cage/1.png": cage_door(False),
    "floor2/static/cage/2.png": cage_door(True),
    "floor2/static/screen/1.png": folding_screen(False),
    "floor2/static/screen/2.png": folding_screen(True),
    "floor2/static/drawer/1_1.png": drawer_box("pine"),
    "floor2/static/drawer/1_2.png": drawer_front("pine"),
    "floor2/static/drawer/2_1.png": drawer_box("pine"),
    "floor2/static/drawer/2_2.png": drawer_front("kids_yellow"),
    "floor2/static/clothcabinet/master.png": cloth_cabinet,
    "floor2/static/clothcabinet/leftdoor.png": cloth_door("left"),
    "floor2/static/clothcabinet/rightdoor.png": cloth_door("right"),

    "floor1/static/stairs/1.png": flight,
    "floor1/static/stairs/shadow.png": flight_shadow,
    "floor2/static/stairs/door.png": landing_door,
    "floor2/static/stairs/curtain1.png": stair_curtain,
    "floor2/static/stairs/curtain2.png": stair_curtain,
    "floor2/static/stairs/wall1.png": stair_wall,
    "floor2/static/stairs/window.png": stair_window,
    "floor2/static/stairs/handrail.png": handrail,
    "floor2/static/stairs/floor.png": landing_floor,
    "floor2/static/stairs/step.png": stair_step,
    "floor1/static/slide/1.png": slide_body,
    "floor1/static/slide/2.png": slide_cover("kids_pink"),
    "floor1/static/slide/3.png": slide_cover("kids_blue"),
    "floor2/static/slide/1.png": slide_entrance,
    "floor2/static/slide/2.png": slide_cover("kids_yellow"),

    "floor2/static/popup/monopoly/back.png": board_game_back,
    "floor2/static/bedclothes/3.png": pillow("white"),
    "floor2/static/bedclothes/4.png": pillow("kids_pink"),
    "floor2/static/bedclothes/5.png": pillow("white"),
    "floor2/static/bedclothes/6.png": pillow("kids_blue"),
    "floor2/static/bedclothes/8.png": blanket("kids_pink", "white"),
    "floor2/static/bedclothes/9.png": blanket("kids_blue", "kids_yellow"),
    "floor2/static/carpet/1.png": carpet_oval("rug", "mustard"),
    "floor2/static/carpet/2.png": carpet_oval("kids_blue", "kids_yellow"),
    "floor2/static/lamp/1/1.png": floor_lamp,
    "floor2/static/lamp/2/1.png": desk_lamp,
    "floor2/static/newton_pendulum/1.png": newton_pendulum,
    "floor2/static/office_chair/1.png": office_chair("sofa"),
    "floor2/static/office_chair/2.png": office_chair("plum"),
}
for _f in (1, 2):
    for _s in range(1, 6):
        DRAWINGS[f"init/{_f}_{_s}.png"] = init_screen(_f, _s)
