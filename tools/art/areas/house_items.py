"""The items a child carries round the house (64 x 64 unless the manifest says more): food,
kitchenware, clothes, toys, stationery, bathroom and bedroom things. Each stands on its picture's
bottom edge (items are set down by their bottom centre) and is opaque over its middle, where a
finger takes it."""
import math

from style import P, shade, eyes, smile, sparkle
from ._common_h25 import star, rr

D = "dynamic/"


def _bottle(body, cap, label=None, wide=0.5, tall=0.8):
    def f(s, w, h):
        bw = w * wide
        x = (w - bw) / 2
        s.rect(x, h * (1 - tall) + 10, bw, h * tall - 12, body, r=bw * 0.3)
        s.rect(w / 2 - bw * 0.22, h * (1 - tall), bw * 0.44, 14, cap, r=4)
        if label:
            s.rect(x + 4, h * 0.55, bw - 8, h * 0.2, label, r=3, light=False)
        s.highlight(x + 4, h * (1 - tall) + 14, bw * 0.2, h * tall * 0.4)
    return f


def fruit(kind):
    def f(s, w, h):
        if kind == "apple":
            s.circle(w / 2, h * 0.58, w * 0.36, "tomato")
            s.line(w / 2, h * 0.26, w * 0.54, h * 0.1, "walnut", lw=3)
            s.ellipse(w * 0.64, h * 0.16, 8, 4, "leaf")
        elif kind == "orange":
            s.circle(w / 2, h * 0.58, w * 0.36, "#f39a2e")
            s.ellipse(w * 0.56, h * 0.22, 7, 4, "leaf")
            for dx, dy in ((-8, -4), (6, 6), (-2, 10)):
                s.circle(w / 2 + dx, h * 0.58 + dy, 1.4, shade("#f39a2e", 0.8), stroke=None, light=False)
        elif kind == "banana":
            s.path(f"M{w * 0.1:.2f},{h * 0.55:.2f} Q{w * 0.5:.2f},{h * 1.05:.2f} {w * 0.92:.2f},{h * 0.3:.2f} "
                   f"Q{w * 0.55:.2f},{h * 0.72:.2f} {w * 0.1:.2f},{h * 0.55:.2f} Z", "sun", light=True)
            s.rect(w * 0.86, h * 0.22, 6, 9, "walnut", r=2)
        elif kind == "pear":
            s.path(f"M{w / 2:.2f},{h * 0.18:.2f} Q{w * 0.66:.2f},{h * 0.2:.2f} {w * 0.64:.2f},{h * 0.45:.2f} "
                   f"Q{w * 0.88:.2f},{h * 0.62:.2f} {w * 0.78:.2f},{h * 0.86:.2f} Q{w / 2:.2f},{h * 1.02:.2f} {w * 0.22:.2f},{h * 0.86:.2f} "
                   f"Q{w * 0.12:.2f},{h * 0.62:.2f} {w * 0.36:.2f},{h * 0.45:.2f} Q{w * 0.34:.2f},{h * 0.2:.2f} {w / 2:.2f},{h * 0.18:.2f} Z",
                   "#b8d94a", light=True)
            s.line(w / 2, h * 0.2, w * 0.5, h * 0.06, "walnut", lw=3)
        elif kind == "grapes":
            for i, (dx, dy) in enumerate(((0, 0), (-10, 0), (10, 0), (-5, 9), (5, 9), (0, 18), (-15, -9), (15, -9), (-5, -9), (5, -9))):
                s.circle(w / 2 + dx, h * 0.55 + dy, 6.5, "kids_purple")
            s.ellipse(w * 0.6, h * 0.18, 9, 5, "leaf")
        elif kind == "watermelon":
            s.path(f"M{w * 0.06:.2f},{h * 0.45:.2f} H{w * 0.94:.2f} Q{w * 0.9:.2f},{h * 0.98:.2f} {w / 2:.2f},{h * 0.96:.2f} "
                   f"Q{w * 0.1:.2f},{h * 0.98:.2f} {w * 0.06:.2f},{h * 0.45:.2f} Z", "leaf")
            s.path(f"M{w * 0.12:.2f},{h * 0.45:.2f} H{w * 0.88:.2f} Q{w * 0.84:.2f},{h * 0.88:.2f} {w / 2:.2f},{h * 0.87:.2f} "
                   f"Q{w * 0.16:.2f},{h * 0.88:.2f} {w * 0.12:.2f},{h * 0.45:.2f} Z", "tomato")
            for x in (0.3, 0.45, 0.6, 0.72):
                s.ellipse(w * x, h * 0.6, 2, 3, "ink", stroke=None, light=False)
        elif kind == "carrot":
            s.path(f"M{w * 0.3:.2f},{h * 0.3:.2f} Q{w / 2:.2f},{h * 0.25:.2f} {w * 0.7:.2f},{h * 0.3:.2f} L{w / 2:.2f},{h - 3:.2f} Z", "#f08a2c", light=True)
            for dx in (-8, 0, 8):
                s.ellipse(w / 2 + dx, h * 0.18, 4, 10, "leaf")
        elif kind == "tomato":
            s.circle(w / 2, h * 0.6, w * 0.34, "tomato")
            s.poly(star(w / 2, h * 0.3, 10, 4), "leaf")
    return f


def cup(c, handle=True, tall=False):
    def f(s, w, h):
        top = h * (0.18 if tall else 0.34)
        if handle:
            s.rect(w * 0.64, top + 8, w * 0.22, h * 0.3, "none", r=8, stroke=shade(P.get(c, c), 0.7), lw=5, light=False)
        s.path(f"M{w * 0.2:.2f},{top:.2f} H{w * 0.72:.2f} L{w * 0.66:.2f},{h - 3:.2f} H{w * 0.26:.2f} Z", c, light=True)
        s.ellipse(w * 0.46, top, w * 0.26, 4, shade(P.get(c, c), 0.7), stroke=None)
        s.rect(w * 0.28, h * 0.6, w * 0.36, 5, "white", r=2, stroke=None, light=False, opacity=0.8)
    return f


def plate(c):
    def f(s, w, h):
        s.ellipse(w / 2, h * 0.72, w * 0.46, h * 0.2, "white")
        s.ellipse(w / 2, h * 0.7, w * 0.3, h * 0.11, c, stroke=None, light=False)
    return f


def pot(c, lid=True):
    def f(s, w, h):
        s.rect(w * 0.12, h * 0.38, w * 0.76, h * 0.58, c, r=10)
        for x in (2, w - 12):
            s.rect(x, h * 0.45, 10, 8, "dark", r=3)
        if lid:
            s.ellipse(w / 2, h * 0.38, w * 0.4, h * 0.07, shade(P.get(c, c), 1.15))
            s.circle(w / 2, h * 0.28, 5, "dark")
    return f


def pan(s, w, h):
    s.ellipse(w * 0.4, h * 0.66, w * 0.34, h * 0.2, "dark")
    s.rect(w * 0.68, h * 0.6, w * 0.3, 8, "walnut", r=4)


def utensil(kind):
    def f(s, w, h):
        s.rect(w / 2 - 4, h * 0.34, 8, h * 0.62, "walnut" if kind != "ladle" else "steel", r=4)
        if kind == "spatula":
            s.rect(w / 2 - 12, 4, 24, h * 0.34, "tomato", r=6)
        elif kind == "ladle":
            s.ellipse(w / 2, h * 0.2, 14, 12, "steel")
        elif kind == "whisk":
            for dx in (-9, -3, 3, 9):
                s.path(f"M{w / 2:.2f},{h * 0.36:.2f} Q{w / 2 + dx * 1.8:.2f},{h * 0.1:.2f} {w / 2:.2f},4", None, stroke="chrome", lw=2)
        else:  # a wooden spoon
            s.ellipse(w / 2, h * 0.18, 10, 14, "oak")
    return f


def shaker(c, cap):
    return _bottle(c, cap, label="white", wide=0.42, tall=0.78)


def clean_tool(kind):
    def f(s, w, h):
        if kind == "sponge":
            s.rect(w * 0.14, h * 0.45, w * 0.72, h * 0.5, "sun", r=8)
            s.rect(w * 0.14, h * 0.45, w * 0.72, h * 0.16, "leaf", r=6)
            for x, y in ((0.3, 0.75), (0.55, 0.82), (0.7, 0.7)):
                s.circle(w * x, h * y, 2.5, shade(P["sun"], 0.8), stroke=None, light=False)
        elif kind == "brush":
            s.rect(w * 0.16, h * 0.6, w * 0.68, h * 0.18, "kids_blue", r=6)
            for i in range(7):
                x = w * 0.2 + i * w * 0.1
                s.line(x, h * 0.78, x, h - 3, "mustard", lw=2.5)
            s.rect(w * 0.3, h * 0.4, w * 0.4, h * 0.22, "kids_blue", r=8)
        else:  # a spray bottle
            s.rect(w * 0.3, h * 0.36, w * 0.4, h * 0.6, "kids_green", r=8)
            s.rect(w * 0.36, h * 0.16, w * 0.28, h * 0.22, "white", r=4)
            s.rect(w * 0.2, h * 0.16, w * 0.2, 6, "white", r=3)
    return f


SHIRT_COLS = ["kids_blue", "kids_pink", "kids_yellow", "kids_green", "kids_purple", "tomato", "sofa", "mint", "mustard"]


def garment(kind, c, hanging=False):
    def f(s, w, h):
        top = 6 if hanging else h * 0.18
        if kind == "shirt":
            s.path(f"M{w * 0.32:.2f},{top:.2f} L{w * 0.06:.2f},{top + h * 0.16:.2f} L{w * 0.16:.2f},{top + h * 0.32:.2f} "
                   f"L{w * 0.24:.2f},{top + h * 0.28:.2f} V{h - 3:.2f} H{w * 0.76:.2f} V{top + h * 0.28:.2f} L{w * 0.84:.2f},{top + h * 0.32:.2f} "
                   f"L{w * 0.94:.2f},{top + h * 0.16:.2f} L{w * 0.68:.2f},{top:.2f} Q{w / 2:.2f},{top + h * 0.1:.2f} {w * 0.32:.2f},{top:.2f} Z", c, light=True)
            s.circle(w / 2, top + h * 0.3, 2.5, "white", stroke=None, light=False)
            s.circle(w / 2, top + h * 0.45, 2.5, "white", stroke=None, light=False)
        elif kind == "dress":
            s.path(f"M{w * 0.36:.2f},{top:.2f} H{w * 0.64:.2f} L{w * 0.68:.2f},{top + h * 0.3:.2f} L{w * 0.92:.2f},{h - 3:.2f} "
                   f"H{w * 0.08:.2f} L{w * 0.32:.2f},{top + h * 0.3:.2f} Z", c, light=True)
            s.rect(w * 0.3, top + h * 0.28, w * 0.4, 6, "white", r=3, light=False)
        elif kind == "trousers":
            s.path(f"M{w * 0.22:.2f},{top:.2f} H{w * 0.78:.2f} L{w * 0.84:.2f},{h - 3:.2f} H{w * 0.56:.2f} L{w / 2:.2f},{top + h * 0.25:.2f} "
                   f"L{w * 0.44:.2f},{h - 3:.2f} H{w * 0.16:.2f} Z", c, light=True)
        elif kind == "sock":
            s.path(f"M{w * 0.36:.2f},{top:.2f} H{w * 0.62:.2f} V{h * 0.7:.2f} Q{w * 0.62:.2f},{h - 3:.2f} {w * 0.4:.2f},{h - 3:.2f} "
                   f"H{w * 0.2:.2f} Q{w * 0.08:.2f},{h - 3:.2f} {w * 0.1:.2f},{h * 0.82:.2f} Q{w * 0.14:.2f},{h * 0.7:.2f} {w * 0.36:.2f},{h * 0.66:.2f} Z", c, light=True)
            s.rect(w * 0.36, top, w * 0.26, 8, "white", r=3, light=False)
        elif kind == "coat":
            s.path(f"M{w * 0.3:.2f},{top:.2f} L{w * 0.08:.2f},{top + h * 0.2:.2f} V{h - 3:.2f} H{w * 0.92:.2f} V{top + h * 0.2:.2f} "
                   f"L{w * 0.7:.2f},{top:.2f} L{w / 2:.2f},{top + h * 0.22:.2f} Z", c, light=True)
            s.line(w / 2, top + h * 0.22, w / 2, h - 4, shade(P.get(c, c), 0.7), lw=2)
            for y in (0.45, 0.62, 0.79):
                s.circle(w * 0.56, h * y, 2.5, "mustard", stroke=None, light=False)
    return f


def toy(kind, c):
    def f(s, w, h):
        if kind == "ball":
            s.circle(w / 2, h * 0.56, w * 0.4, c)
            s.path(f"M{w * 0.12:.2f},{h * 0.56:.2f} Q{w / 2:.2f},{h * 0.4:.2f} {w * 0.88:.2f},{h * 0.56:.2f}", None, stroke="white", lw=4)
        elif kind == "bear":
            for dx in (-1, 1):
                s.circle(w / 2 + dx * w * 0.2, h * 0.16, w * 0.1, c)
            s.ellipse(w / 2, h * 0.72, w * 0.3, h * 0.26, c)
            s.circle(w / 2, h * 0.32, w * 0.24, c)
            s.ellipse(w / 2, h * 0.38, w * 0.1, h * 0.07, shade(P.get(c, c), 1.3), stroke=None, light=False)
            eyes(s, w / 2, h * 0.28, w * 0.09, 2.4)
        elif kind == "duck":
            s.ellipse(w * 0.48, h * 0.72, w * 0.36, h * 0.22, c)
            s.circle(w * 0.62, h * 0.36, w * 0.2, c)
            s.poly([(w * 0.8, h * 0.36), (w * 0.98, h * 0.4), (w * 0.8, h * 0.46)], "#f39a2e")
            s.circle(w * 0.64, h * 0.32, 2.5, "ink", stroke=None, light=False)
        elif kind == "car":
            s.rect(w * 0.06, h * 0.5, w * 0.88, h * 0.28, c, r=8)
            s.rect(w * 0.24, h * 0.3, w * 0.5, h * 0.24, c, r=8)
            s.rect(w * 0.32, h * 0.34, w * 0.16, h * 0.14, "glass", r=3, light=False)
            s.rect(w * 0.52, h * 0.34, w * 0.16, h * 0.14, "glass", r=3, light=False)
            for x in (0.26, 0.74):
                s.circle(w * x, h * 0.8, w * 0.11, "dark")
        elif kind == "blocks":
            for i, (x, y, cc) in enumerate(((0.08, 0.56, "tomato"), (0.52, 0.56, "kids_blue"), (0.3, 0.16, "kids_yellow"))):
                s.rect(w * x, h * y, w * 0.4, h * 0.4, cc, r=5)
                s.circle(w * (x + 0.2), h * (y + 0.2), w * 0.07, shade(P[cc], 1.3), stroke=None, light=False)
        elif kind == "robot":
            s.rect(w * 0.24, h * 0.46, w * 0.52, h * 0.42, c, r=6)
            s.rect(w * 0.3, h * 0.14, w * 0.4, h * 0.3, shade(P.get(c, c), 1.15), r=6)
            s.line(w / 2, h * 0.14, w / 2, 4, "dark", lw=2)
            s.circle(w / 2, 5, 3, "tomato", stroke=None)
            eyes(s, w / 2, h * 0.28, w * 0.08, 2.5)
            s.rect(w * 0.3, h * 0.88, w * 0.14, h * 0.1, "dark", r=2)
            s.rect(w * 0.56, h * 0.88, w * 0.14, h * 0.1, "dark", r=2)
        elif kind == "rocket":
            s.path(f"M{w / 2:.2f},4 Q{w * 0.76:.2f},{h * 0.3:.2f} {w * 0.7:.2f},{h * 0.8:.2f} H{w * 0.3:.2f} Q{w * 0.24:.2f},{h * 0.3:.2f} {w / 2:.2f},4 Z", "white", light=True)
            s.circle(w / 2, h * 0.42, w * 0.1, "kids_blue")
            for sx in (-1, 1):
                s.poly([(w / 2 + sx * w * 0.2, h * 0.6), (w / 2 + sx * w * 0.38, h - 4), (w / 2 + sx * w * 0.2, h * 0.84)], c)
            s.poly([(w * 0.38, h * 0.8), (w / 2, h - 2), (w * 0.62, h * 0.8)], "#f39a2e", stroke=None)
        elif kind == "doll":
            s.path(f"M{w * 0.3:.2f},{h * 0.46:.2f} H{w * 0.7:.2f} L{w * 0.84:.2f},{h - 3:.2f} H{w * 0.16:.2f} Z", c, light=True)
            s.circle(w / 2, h * 0.3, w * 0.2, "skin1")
            s.path(f"M{w * 0.3:.2f},{h * 0.3:.2f} Q{w / 2:.2f},{h * 0.02:.2f} {w * 0.7:.2f},{h * 0.3:.2f} Q{w / 2:.2f},{h * 0.18:.2f} {w * 0.3:.2f},{h * 0.3:.2f} Z", "hair2")
            eyes(s, w / 2, h * 0.32, w * 0.07, 2)
        elif kind == "lion":
            s.circle(w / 2, h * 0.42, w * 0.36, "#e89a3c")
            s.circle(w / 2, h * 0.44, w * 0.24, "mustard")
            eyes(s, w / 2, h * 0.4, w * 0.08, 2.5)
            s.ellipse(w / 2, h * 0.52, 4, 3, "ink", stroke=None, light=False)
            s.rect(w * 0.34, h * 0.76, w * 0.32, h * 0.2, "mustard", r=6)
        elif kind == "tiger":
            s.ellipse(w / 2, h * 0.74, w * 0.36, h * 0.22, "#f39a2e")
            s.circle(w / 2, h * 0.38, w * 0.26, "#f39a2e")
            for dx in (-1, 1):
                s.circle(w / 2 + dx * w * 0.2, h * 0.16, w * 0.08, "#f39a2e")
            for dx in (-6, 0, 6):
                s.line(w / 2 + dx, h * 0.14 + abs(dx), w / 2 + dx, h * 0.24 + abs(dx), "ink", lw=2)
            eyes(s, w / 2, h * 0.38, w * 0.09, 2.4)
        elif kind == "top":
            s.path(f"M{w * 0.14:.2f},{h * 0.44:.2f} Q{w / 2:.2f},{h * 0.26:.2f} {w * 0.86:.2f},{h * 0.44:.2f} L{w / 2:.2f},{h - 3:.2f} Z", c, light=True)
            s.rect(w / 2 - 3, h * 0.14, 6, h * 0.2, "walnut", r=2)
            s.path(f"M{w * 0.2:.2f},{h * 0.5:.2f} Q{w / 2:.2f},{h * 0.62:.2f} {w * 0.8:.2f},{h * 0.5:.2f}", None, stroke="white", lw=3)
        elif kind == "xylophone":
            for i, cc in enumerate(("tomato", "mustard", "kids_green", "kids_blue", "kids_purple")):
                s.rect(w * (0.08 + i * 0.17), h * (0.4 + i * 0.05), w * 0.14, h * (0.5 - i * 0.05), cc, r=3)
        elif kind == "drum":
            s.rect(w * 0.14, h * 0.4, w * 0.72, h * 0.5, c, r=6)
            s.ellipse(w / 2, h * 0.4, w * 0.36, h * 0.1, "white")
            for i in range(4):
                x = w * (0.2 + i * 0.2)
                s.line(x, h * 0.46, x + w * 0.1, h * 0.86, "white", lw=2)
        elif kind == "dino":
            s.ellipse(w * 0.46, h * 0.66, w * 0.32, h * 0.2, c)
            s.path(f"M{w * 0.6:.2f},{h * 0.56:.2f} Q{w * 0.72:.2f},{h * 0.2:.2f} {w * 0.86:.2f},{h * 0.22:.2f} Q{w * 0.96:.2f},{h * 0.28:.2f} {w * 0.76:.2f},{h * 0.36:.2f} L{w * 0.72:.2f},{h * 0.6:.2f} Z", c)
            s.path(f"M{w * 0.16:.2f},{h * 0.62:.2f} L{w * 0.02:.2f},{h * 0.5:.2f} L{w * 0.2:.2f},{h * 0.72:.2f} Z", c)
            for x in (0.3, 0.56):
                s.rect(w * x, h * 0.78, w * 0.1, h * 0.18, c, r=3)
            s.circle(w * 0.84, h * 0.26, 2, "ink", stroke=None, light=False)
        elif kind == "yoyo":
            s.circle(w / 2, h * 0.6, w * 0.34, c)
            s.circle(w / 2, h * 0.6, w * 0.12, "white")
            s.line(w / 2, h * 0.6, w / 2, 4, "ink", lw=1.5)
    return f


TOYS = {1: ("bear", "#c98a56"), 2: ("duck", "sun"), 3: ("car", "tomato"), 4: ("ball", "kids_blue"),
        5: ("blocks", None), 6: ("robot", "steel"), 7: ("top", "kids_pink"), 8: ("yoyo", "kids_green"),
        9: ("rocket", "tomato"), 10: ("doll", "kids_purple"), 11: ("ball", "tomato"), 12: ("car", "kids_blue"),
        13: ("dino", "kids_green"), 15: ("xylophone", None), 21: ("drum", "tomato"), 22: ("robot", "kids_blue"),
        31: ("tiger", None), 32: ("lion", None)}


def book(c):
    def f(s, w, h):
        s.rect(w * 0.14, h * 0.1, w * 0.7, h * 0.86, c, r=5)
        s.rect(w * 0.76, h * 0.14, w * 0.1, h * 0.78, "paper", r=2)
        s.rect(w * 0.26, h * 0.3, w * 0.4, h * 0.16, "white", r=3, light=False)
        s.line(w * 0.2, h * 0.12, w * 0.2, h * 0.94, shade(P.get(c, c), 0.7), lw=2)
    return f


def card(c, suit):
    def f(s, w, h):
        s.rect(w * 0.2, h * 0.1, w * 0.6, h * 0.86, "white", r=6)
        if suit == "heart":
            s.path(f"M{w / 2:.2f},{h * 0.72:.2f} C{w * 0.2:.2f},{h * 0.5:.2f} {w * 0.32:.2f},{h * 0.28:.2f} {w / 2:.2f},{h * 0.42:.2f} "
                   f"C{w * 0.68:.2f},{h * 0.28:.2f} {w * 0.8:.2f},{h * 0.5:.2f} {w / 2:.2f},{h * 0.72:.2f} Z", c)
        elif suit == "star":
            s.poly(star(w / 2, h * 0.53, w * 0.2, w * 0.09), c)
        elif suit == "diamond":
            s.poly([(w / 2, h * 0.3), (w * 0.68, h * 0.53), (w / 2, h * 0.76), (w * 0.32, h * 0.53)], c)
        else:
            s.circle(w / 2, h * 0.53, w * 0.16, c)
    return f


def crayon(c):
    def f(s, w, h):
        with s.group(f"rotate(-35 {w / 2} {h / 2})"):
            s.rect(w * 0.4, h * 0.2, w * 0.2, h * 0.66, c, r=4)
            s.poly([(w * 0.4, h * 0.22), (w / 2, h * 0.04), (w * 0.6, h * 0.22)], c)
            s.rect(w * 0.4, h * 0.42, w * 0.2, h * 0.12, "white", r=0, light=False, opacity=0.7)
    return f


def simple(fn):
    return fn


def pillow_item(c):
    def f(s, w, h):
        s.rect(3, h * 0.3, w - 6, h * 0.66, c, r=h * 0.25)
        s.highlight(w * 0.15, h * 0.36, w * 0.4, h * 0.14, r=h * 0.07)
    return f


def cushion(c, pattern):
    def f(s, w, h):
        s.rect(4, h * 0.2, w - 8, h * 0.76, c, r=h * 0.22)
        if pattern == "star":
            s.poly(star(w / 2, h * 0.58, 12, 5), "white", stroke=None)
        else:
            s.circle(w / 2, h * 0.58, 10, "white", stroke=None, light=False)
    return f


def plant(c_pot, leaf="leaf", flower=None):
    def f(s, w, h):
        s.path(f"M{w * 0.22:.2f},{h * 0.55:.2f} H{w * 0.78:.2f} L{w * 0.7:.2f},{h - 3:.2f} H{w * 0.3:.2f} Z", c_pot, light=True)
        s.rect(w * 0.18, h * 0.52, w * 0.64, 8, shade(P.get(c_pot, c_pot), 0.9), r=3)
        for a in (-40, -10, 20, 50):
            x = w / 2 + math.sin(math.radians(a)) * w * 0.26
            y = h * 0.5 - math.cos(math.radians(a)) * h * 0.3
            s.ellipse(x, y, 7, 12, leaf)
        if flower:
            s.circle(w / 2, h * 0.18, 8, flower)
            s.circle(w / 2, h * 0.18, 3, "sun", stroke=None, light=False)
    return f


def soil(s, w, h):
    s.path(f"M{w * 0.1:.2f},{h - 3:.2f} Q{w * 0.2:.2f},{h * 0.45:.2f} {w / 2:.2f},{h * 0.42:.2f} Q{w * 0.8:.2f},{h * 0.45:.2f} {w * 0.9:.2f},{h - 3:.2f} Z", "soil", light=True)
    for x, y in ((0.35, 0.7), (0.55, 0.6), (0.65, 0.8)):
        s.circle(w * x, h * y, 2.5, shade(P["soil"], 0.7), stroke=None, light=False)


def makeup(kind):
    def f(s, w, h):
        if kind == "lipstick":
            s.rect(w * 0.36, h * 0.5, w * 0.28, h * 0.46, "dark", r=4)
            s.rect(w * 0.4, h * 0.24, w * 0.2, h * 0.28, "tomato", r=5)
        elif kind == "perfume":
            _bottle("#f7b8d0", "mustard", wide=0.5, tall=0.7)(s, w, h)
        elif kind == "powder":
            s.ellipse(w / 2, h * 0.74, w * 0.4, h * 0.18, "kids_pink")
            s.ellipse(w / 2, h * 0.68, w * 0.28, h * 0.09, "#ffe0d0", stroke=None)
        elif kind == "comb":
            s.rect(w * 0.1, h * 0.5, w * 0.8, h * 0.16, "kids_purple", r=5)
            for i in range(9):
                x = w * 0.14 + i * w * 0.08
                s.rect(x, h * 0.64, w * 0.04, h * 0.26, "kids_purple", r=1.5, light=False)
        elif kind == "brush":
            s.rect(w * 0.44, h * 0.5, w * 0.12, h * 0.46, "walnut", r=4)
            s.ellipse(w / 2, h * 0.32, w * 0.18, h * 0.22, "kids_pink")
        elif kind == "nail":
            _bottle("tomato", "dark", wide=0.4, tall=0.6)(s, w, h)
    return f


def clock(s, w, h):
    s.circle(w / 2, h * 0.52, w * 0.42, "tomato")
    s.circle(w / 2, h * 0.52, w * 0.32, "white", light=False)
    s.line(w / 2, h * 0.52, w / 2, h * 0.3, "ink", lw=3)
    s.line(w / 2, h * 0.52, w * 0.66, h * 0.56, "ink", lw=3)
    for dx in (-1, 1):
        s.circle(w / 2 + dx * w * 0.3, h * 0.14, 6, "mustard")


def globe(s, w, h):
    s.rect(w * 0.3, h - 8, w * 0.4, 6, "walnut", r=3)
    s.rect(w / 2 - 2, h * 0.7, 4, h * 0.24, "walnut", r=1)
    s.circle(w / 2, h * 0.44, w * 0.34, "kids_blue")
    s.path(f"M{w * 0.3:.2f},{h * 0.32:.2f} Q{w * 0.44:.2f},{h * 0.22:.2f} {w * 0.52:.2f},{h * 0.36:.2f} Q{w * 0.46:.2f},{h * 0.52:.2f} {w * 0.3:.2f},{h * 0.46:.2f} Z", "grass", stroke=None)
    s.path(f"M{w * 0.58:.2f},{h * 0.5:.2f} Q{w * 0.72:.2f},{h * 0.46:.2f} {w * 0.7:.2f},{h * 0.62:.2f} Q{w * 0.6:.2f},{h * 0.66:.2f} {w * 0.58:.2f},{h * 0.5:.2f} Z", "grass", stroke=None)
    s.path(f"M{w * 0.14:.2f},{h * 0.44:.2f} A{w * 0.36:.2f},{w * 0.36:.2f} 0 0 0 {w * 0.86:.2f},{h * 0.44:.2f}", None, stroke="mustard", lw=3)


def banknote(s, w, h):
    s.rect(3, h * 0.26, w - 6, h * 0.5, "#8fd08a", r=5)
    s.rect(8, h * 0.32, w - 16, h * 0.38, "none", r=3, stroke="#3f8a46", lw=1.5, light=False)
    s.circle(w / 2, h * 0.51, h * 0.13, "#c8ecc0")
    s.circle(w * 0.18, h * 0.51, 3, "#3f8a46", stroke=None, light=False)
    s.circle(w * 0.82, h * 0.51, 3, "#3f8a46", stroke=None, light=False)


def gamepad(c):
    def f(s, w, h):
        s.path(f"M{w * 0.16:.2f},{h * 0.4:.2f} H{w * 0.84:.2f} Q{w:.2f},{h * 0.42:.2f} {w * 0.94:.2f},{h * 0.78:.2f} "
               f"Q{w * 0.86:.2f},{h * 0.9:.2f} {w * 0.7:.2f},{h * 0.72:.2f} H{w * 0.3:.2f} Q{w * 0.14:.2f},{h * 0.9:.2f} {w * 0.06:.2f},{h * 0.78:.2f} "
               f"Q{0:.2f},{h * 0.42:.2f} {w * 0.16:.2f},{h * 0.4:.2f} Z", c, light=True)
        s.rect(w * 0.2, h * 0.52, w * 0.16, 5, "dark", r=1, light=False)
        s.rect(w * 0.255, h * 0.46, 5, w * 0.16, "dark", r=1, light=False)
        s.circle(w * 0.7, h * 0.5, 3.5, "tomato", stroke=None)
        s.circle(w * 0.78, h * 0.58, 3.5, "sun", stroke=None)
    return f


def remote(s, w, h):
    s.rect(w * 0.34, h * 0.12, w * 0.32, h * 0.84, "dark", r=8)
    s.circle(w / 2, h * 0.24, 4, "tomato", stroke=None)
    for i in range(3):
        for j in range(2):
            s.circle(w * (0.43 + j * 0.14), h * (0.44 + i * 0.14), 2.5, "chrome", stroke=None, light=False)


def fan(s, w, h):
    s.rect(w * 0.3, h - 8, w * 0.4, 6, "kids_blue", r=3)
    s.rect(w / 2 - 3, h * 0.56, 6, h * 0.38, "kids_blue", r=2)
    s.circle(w / 2, h * 0.38, w * 0.32, "white")
    for a in (0, 120, 240):
        x = w / 2 + math.cos(math.radians(a)) * w * 0.16
        y = h * 0.38 + math.sin(math.radians(a)) * w * 0.16
        s.ellipse(x, y, 8, 5, "kids_blue", light=False)
    s.circle(w / 2, h * 0.38, 4, "dark", stroke=None)


def pet_bowl(s, w, h):
    s.path(f"M{w * 0.08:.2f},{h * 0.6:.2f} H{w * 0.92:.2f} L{w * 0.8:.2f},{h - 3:.2f} H{w * 0.2:.2f} Z", "kids_pink", light=True)
    s.ellipse(w / 2, h * 0.6, w * 0.42, 5, "#b8864e")
    s.path(f"M{w * 0.4:.2f},{h * 0.8:.2f} a3,3 0 1 1 6,0 a3,3 0 1 1 6,0 l-6,6 Z", "white", stroke=None)


def bird_food(s, w, h):
    s.path(f"M{w * 0.24:.2f},{h * 0.2:.2f} H{w * 0.76:.2f} L{w * 0.82:.2f},{h - 3:.2f} H{w * 0.18:.2f} Z", "#e8c27a", light=True)
    s.rect(w * 0.22, h * 0.12, w * 0.56, h * 0.12, "#d6a85a", r=3)
    for x, y in ((0.4, 0.6), (0.5, 0.68), (0.6, 0.6), (0.5, 0.52)):
        s.ellipse(w * x, h * y, 3, 2, "walnut", stroke=None, light=False)


def parrot(s, w, h):
    s.ellipse(w / 2, h * 0.6, w * 0.22, h * 0.3, "kids_green")
    s.poly([(w * 0.42, h * 0.8), (w * 0.36, h - 2), (w * 0.56, h * 0.84)], "kids_blue")
    s.circle(w / 2, h * 0.28, w * 0.18, "tomato")
    s.poly([(w * 0.64, h * 0.26), (w * 0.8, h * 0.34), (w * 0.62, h * 0.38)], "mustard")
    s.circle(w * 0.56, h * 0.24, 2.5, "ink", stroke=None, light=False)
    s.ellipse(w * 0.42, h * 0.58, w * 0.1, h * 0.18, shade(P["kids_green"], 0.8), light=False)


DRAWINGS = {
    "common/money/banknote_10.png": banknote,
    D + "aromatherapy/1.png": _bottle("#c8b6ef", "white", label="kids_purple", wide=0.56, tall=0.62),
    D + "bamboo/1.png": plant("glass", "leaf"),
    D + "bird_food/1.png": bird_food,
    D + "brush_glass/1.png": cup("bath_blue", handle=False, tall=True),
    D + "clock/1.png": clock,
    D + "fan/1.png": fan,
    D + "globe/1.png": globe,
    D + "pet_bowl/1.png": pet_bowl,
    D + "tree_bird/1.png": parrot,
    D + "tvController/1.png": remote,
    D + "handle/1.png": gamepad("kids_blue"),
    D + "handle/2.png": gamepad("tomato"),
    D + "plant_soil/1.png": soil,
    D + "plant_pot/26.png": plant("terracotta", flower="petal"),
    D + "plant_pot/29.png": plant("kids_blue", flower="kids_yellow"),
    D + "plant_pot3/25.png": plant("mustard"),
    D + "pillow/1.png": pillow_item("white"),
    "floor2/dynamic/pillow/1.png": pillow_item("kids_blue"),
    D + "cusion/1.png": cushion("rug", "star"),
    D + "cusion/2.png": cushion("sofa", "dot"),
}
for t, k in {2: "banana", 4: "apple", 5: "carrot", 7: "tomato", 10: "pear", 12: "orange", 3: "grapes",
             6: "watermelon", 8: "orange", 9: "banana", 11: "grapes"}.items():
    DRAWINGS[D + f"foodFruit/{t}.png"] = fruit(k)
for t, c in {1: "kids_blue", 2: "tomato", 3: "mustard", 4: "white", 5: "kids_green", 6: "kids_pink", 7: "sofa"}.items():
    DRAWINGS[D + f"cup/{t}.png"] = cup(c)
for t, c in {1: "kids_blue", 2: "tomato", 3: "mustard", 4: "kids_green", 5: "kids_pink"}.items():
    DRAWINGS[D + f"plate/{t}.png"] = plate(c)
DRAWINGS[D + "pot/1.png"] = pot("tomato")
DRAWINGS[D + "pot/2.png"] = pot("steel")
DRAWINGS[D + "pot/3.png"] = pan
DRAWINGS[D + "pot/4.png"] = pot("kids_blue", lid=False)
for t, k in {1: "spatula", 2: "ladle", 3: "whisk", 4: "spoon", 5: "spoon"}.items():
    DRAWINGS[D + f"kitchenware/{t}.png"] = utensil(k)
for t, (c, cap) in {1: ("white", "tomato"), 2: ("white", "dark"), 3: ("mustard", "tomato"), 4: ("#8a5a3a", "tomato")}.items():
    DRAWINGS[D + f"seasioning/{t}.png"] = shaker(c, cap)
for t, k in {1: "sponge", 2: "brush", 3: "spray", 4: "sponge", 5: "brush", 6: "spray"}.items():
    DRAWINGS[D + f"clean_tool/{t}.png"] = clean_tool(k)
_kinds = ["shirt", "trousers", "sock", "dress", "shirt", "sock", "trousers", "shirt", "dress"]
for t in range(1, 10):
    DRAWINGS[D + f"clothes/{t}.png"] = garment(_kinds[t - 1], SHIRT_COLS[t - 1])
for t, (k, c) in {50: ("coat", "sofa"), 51: ("dress", "kids_pink"), 52: ("shirt", "kids_yellow"), 53: ("coat", "rug"),
                  54: ("dress", "kids_purple"), 55: ("shirt", "kids_green"), 56: ("trousers", "#4c5a7a"),
                  57: ("dress", "mint")}.items():
    DRAWINGS[D + f"clothes/{t}.png"] = garment(k, c, hanging=True)
for t, (k, c) in TOYS.items():
    DRAWINGS[D + f"toy/{t}.png"] = toy(k, c)
for t, c in {1: "tomato", 2: "kids_blue", 3: "kids_green", 4: "mustard", 5: "kids_purple", 6: "kids_pink"}.items():
    DRAWINGS[D + f"book/{t}.png"] = book(c)
for t, (c, suit) in {1: ("tomato", "heart"), 2: ("kids_blue", "star"), 3: ("kids_green", "diamond"), 4: ("mustard", "dot")}.items():
    DRAWINGS[D + f"card/{t}.png"] = card(c, suit)
for t, c in {1: "tomato", 2: "kids_blue", 3: "kids_yellow", 4: "kids_green"}.items():
    DRAWINGS[D + f"crayon/{t}.png"] = crayon(c)
for t, k in {1: "lipstick", 2: "perfume", 3: "powder", 4: "comb", 5: "brush", 6: "nail"}.items():
    DRAWINGS[D + f"makeup/{t}.png"] = makeup(k)


def _glasses(s, w, h):
    for dx in (-1, 1):
        s.circle(w / 2 + dx * w * 0.2, h * 0.56, w * 0.16, "glass", stroke="dark", lw=3)
    s.path(f"M{w * 0.44:.2f},{h * 0.54:.2f} Q{w / 2:.2f},{h * 0.48:.2f} {w * 0.56:.2f},{h * 0.54:.2f}", None, stroke="dark", lw=3)


def _hairpin(s, w, h):
    s.rect(w * 0.14, h * 0.56, w * 0.72, 6, "chrome", r=3)
    s.poly([(w * 0.3, h * 0.42), (w / 2, h * 0.58), (w * 0.3, h * 0.74)], "kids_pink")
    s.poly([(w * 0.7, h * 0.42), (w / 2, h * 0.58), (w * 0.7, h * 0.74)], "kids_pink")
    s.circle(w / 2, h * 0.58, 5, "kids_yellow")


def _magnifier(s, w, h):
    s.rect(w * 0.58, h * 0.58, 10, h * 0.38, "walnut", r=4)
    s.circle(w * 0.42, h * 0.42, w * 0.26, "glass", stroke="dark", lw=4)
    s.highlight(w * 0.3, h * 0.28, 8, 8, r=4)


def _mask(s, w, h):
    s.path(f"M{w * 0.08:.2f},{h * 0.4:.2f} Q{w / 2:.2f},{h * 0.3:.2f} {w * 0.92:.2f},{h * 0.4:.2f} Q{w * 0.94:.2f},{h * 0.74:.2f} {w * 0.66:.2f},{h * 0.76:.2f} "
           f"Q{w / 2:.2f},{h * 0.6:.2f} {w * 0.34:.2f},{h * 0.76:.2f} Q{w * 0.06:.2f},{h * 0.74:.2f} {w * 0.08:.2f},{h * 0.4:.2f} Z", "kids_purple", light=True)
    for dx in (-1, 1):
        s.ellipse(w / 2 + dx * w * 0.2, h * 0.52, w * 0.1, h * 0.07, "ink", stroke=None, light=False)
    s.poly(star(w * 0.84, h * 0.3, 8, 3.5), "kids_yellow")


def _necklace(s, w, h):
    s.path(f"M{w * 0.2:.2f},{h * 0.2:.2f} Q{w / 2:.2f},{h * 0.95:.2f} {w * 0.8:.2f},{h * 0.2:.2f}", None, stroke="mustard", lw=2)
    for i in range(9):
        t = (i + 1) / 10
        x = (1 - t) ** 2 * 0.2 + 2 * (1 - t) * t * 0.5 + t * t * 0.8
        y = (1 - t) ** 2 * 0.2 + 2 * (1 - t) * t * 0.95 + t * t * 0.2
        s.circle(w * x, h * y, 3.5, "white")
    s.circle(w / 2, h * 0.66, 7, "kids_pink")


def _normal(s, w, h):  # the puzzle box (and the bedroom's specimen box)
    s.rect(w * 0.1, h * 0.34, w * 0.8, h * 0.62, "kids_yellow")
    d = (f"M{w * 0.34:.2f},{h * 0.5:.2f} H{w * 0.44:.2f} a5,5 0 1 1 10,0 H{w * 0.66:.2f} V{h * 0.62:.2f} a5,5 0 1 1 0,10 "
         f"V{h * 0.84:.2f} H{w * 0.34:.2f} Z")
    s.path(d, "kids_blue")


def _note(s, w, h):
    s.rect(w * 0.18, h * 0.2, w * 0.64, h * 0.76, "#fff3a8", r=3)
    for i in range(3):
        s.line(w * 0.28, h * (0.42 + i * 0.15), w * 0.72, h * (0.42 + i * 0.15), "#d8b84a", lw=2)


def _pen(s, w, h):
    with s.group(f"rotate(-40 {w / 2} {h / 2})"):
        s.rect(w * 0.44, h * 0.12, w * 0.12, h * 0.7, "kids_blue", r=4)
        s.poly([(w * 0.44, h * 0.82), (w / 2, h * 0.96), (w * 0.56, h * 0.82)], "dark")
        s.rect(w * 0.41, h * 0.1, w * 0.05, h * 0.26, "chrome", r=2)


def _pencil(s, w, h):
    with s.group(f"rotate(40 {w / 2} {h / 2})"):
        s.rect(w * 0.44, h * 0.14, w * 0.12, h * 0.66, "sun", r=2)
        s.poly([(w * 0.44, h * 0.8), (w / 2, h * 0.96), (w * 0.56, h * 0.8)], "oak_light")
        s.rect(w * 0.44, h * 0.08, w * 0.12, h * 0.08, "kids_pink", r=2)


def _pen_container(s, w, h):
    for i, c in enumerate(("tomato", "kids_blue", "sun")):
        s.rect(w * (0.3 + i * 0.13), h * (0.12 + i * 0.05), 6, h * 0.4, c, r=2)
    s.rect(w * 0.22, h * 0.44, w * 0.56, h * 0.52, "kids_green", r=6)


def _photo(s, w, h):
    s.rect(w * 0.14, h * 0.14, w * 0.72, h * 0.82, "oak", r=5)
    s.rect(w * 0.24, h * 0.24, w * 0.52, h * 0.54, "sky", r=2, light=False)
    s.circle(w * 0.4, h * 0.46, 7, "skin1")
    s.circle(w * 0.6, h * 0.5, 6, "skin3")
    s.rect(w * 0.24, h * 0.64, w * 0.52, h * 0.14, "grass", r=0, stroke=None, light=False)


def _piggy(s, w, h):
    s.ellipse(w / 2, h * 0.62, w * 0.38, h * 0.26, "kids_pink")
    s.ellipse(w * 0.86, h * 0.6, 6, 8, shade(P["kids_pink"], 0.9))
    s.poly([(w * 0.6, h * 0.4), (w * 0.7, h * 0.26), (w * 0.74, h * 0.42)], "kids_pink")
    for x in (0.3, 0.64):
        s.rect(w * x, h * 0.8, 8, h * 0.16, "kids_pink", r=3)
    s.circle(w * 0.72, h * 0.54, 2.4, "ink", stroke=None, light=False)
    s.rect(w * 0.42, h * 0.38, w * 0.16, 3, "ink", r=1.5, stroke=None, light=False)


def _ruler(s, w, h):
    with s.group(f"rotate(-20 {w / 2} {h / 2})"):
        s.rect(4, h * 0.42, w - 8, h * 0.2, "mustard", r=3)
        for i in range(1, 10):
            x = 4 + i * (w - 8) / 10
            s.line(x, h * 0.42, x, h * (0.5 if i % 2 else 0.54), "ink", lw=1.2)


def _scarf(s, w, h):
    s.path(f"M{w * 0.16:.2f},{h * 0.3:.2f} Q{w / 2:.2f},{h * 0.5:.2f} {w * 0.84:.2f},{h * 0.3:.2f} L{w * 0.84:.2f},{h * 0.46:.2f} "
           f"Q{w / 2:.2f},{h * 0.66:.2f} {w * 0.3:.2f},{h * 0.5:.2f} L{w * 0.36:.2f},{h - 3:.2f} H{w * 0.18:.2f} Z", "tomato", light=True)
    for y in (0.7, 0.82):
        s.line(w * 0.2, h * y, w * 0.36, h * y, "white", lw=3)


def _scissors(s, w, h):
    s.line(w * 0.3, h * 0.2, w * 0.62, h * 0.68, "chrome", lw=5)
    s.line(w * 0.7, h * 0.2, w * 0.38, h * 0.68, "chrome", lw=5)
    for x in (0.32, 0.68):
        s.circle(w * x, h * 0.8, w * 0.13, "tomato")
        s.circle(w * x, h * 0.8, w * 0.06, "white", stroke=None, light=False)


def _shovel(s, w, h):
    s.rect(w / 2 - 3, 4, 6, h * 0.5, "walnut", r=3)
    s.rect(w / 2 - 9, 2, 18, 7, "walnut", r=3)
    s.path(f"M{w * 0.3:.2f},{h * 0.52:.2f} H{w * 0.7:.2f} V{h * 0.78:.2f} Q{w / 2:.2f},{h - 2:.2f} {w * 0.3:.2f},{h * 0.78:.2f} Z", "steel", light=True)


def _storage_box(s, w, h):
    s.rect(w * 0.08, h * 0.36, w * 0.84, h * 0.6, "kids_purple")
    s.rect(w * 0.04, h * 0.3, w * 0.92, h * 0.14, shade(P["kids_purple"], 1.2))
    s.rect(w * 0.4, h * 0.56, w * 0.2, 6, "white", r=3, light=False)


def _toothbrush(s, w, h):
    with s.group(f"rotate(-30 {w / 2} {h / 2})"):
        s.rect(w * 0.45, h * 0.24, w * 0.1, h * 0.72, "kids_blue", r=4)
        s.rect(w * 0.43, h * 0.06, w * 0.14, h * 0.2, "white", r=2)


def _toothpaste(s, w, h):
    with s.group(f"rotate(-20 {w / 2} {h / 2})"):
        s.path(f"M{w * 0.3:.2f},{h * 0.1:.2f} H{w * 0.7:.2f} L{w * 0.62:.2f},{h * 0.82:.2f} H{w * 0.38:.2f} Z", "white", light=True)
        s.rect(w * 0.42, h * 0.82, w * 0.16, h * 0.12, "tomato", r=3)
        s.rect(w * 0.36, h * 0.34, w * 0.28, h * 0.16, "bath_blue", r=3, light=False)


def _tissue(s, w, h):  # a tissue standing up out of its box
    s.path(f"M{w * 0.28:.2f},{h - 2:.2f} Q{w * 0.2:.2f},{h * 0.5:.2f} {w * 0.36:.2f},{h * 0.2:.2f} Q{w / 2:.2f},{h * 0.06:.2f} "
           f"{w * 0.64:.2f},{h * 0.2:.2f} Q{w * 0.8:.2f},{h * 0.5:.2f} {w * 0.72:.2f},{h - 2:.2f} Z", "white")
    s.path(f"M{w * 0.46:.2f},{h * 0.24:.2f} Q{w * 0.54:.2f},{h * 0.55:.2f} {w * 0.5:.2f},{h * 0.9:.2f}", None, stroke="#c8d2da", lw=1.5)


def _towel(s, w, h):
    s.rect(w * 0.16, h * 0.2, w * 0.68, h * 0.76, "bath_blue", r=6)
    s.rect(w * 0.16, h * 0.76, w * 0.68, 7, "white", r=2, light=False)
    s.rect(w * 0.16, h * 0.2, w * 0.68, 10, shade(P["bath_blue"], 1.2), r=4, light=False)


for name, fn in {"glasses/1.png": _glasses, "hairpin/1.png": _hairpin, "magnifier/1.png": _magnifier,
                 "mask/1.png": _mask, "necklace/1.png": _necklace, "normal/1.png": _normal, "note/1.png": _note,
                 "pen/1.png": _pen, "pencil/1.png": _pencil, "pen_container/1.png": _pen_container,
                 "photo/1.png": _photo, "piggy_bank/1.png": _piggy, "ruler/1.png": _ruler, "scarf/1.png": _scarf,
                 "scissiors/1.png": _scissors, "shovel/1.png": _shovel, "storage_box/1.png": _storage_box,
                 "toothbrush/1.png": _toothbrush, "toothpaste/1.png": _toothpaste, "towel/1.png": _towel,
                 }.items():
    DRAWINGS[D + name] = fn
DRAWINGS[D + "paper/3.png"] = _tissue
