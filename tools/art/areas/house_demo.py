"""The manifest's own pictures (res/manifest.json): the demo scene's box, ball, floor, character and
spinning frames, and the tap's nine frames, its stream running longer frame by frame."""
import math

from style import P, shade, eyes, smile
from ._common_h25 import star


def box_(s, w, h):
    s.rect(3, 3, w - 6, h - 6, "oak")
    s.rect(3, 3, w - 6, h * 0.2, "oak_light", r=8)
    s.line(w / 2, 3, w / 2, h - 3, shade(P["oak"], 0.75), lw=3)


def ball(s, w, h):
    s.circle(w / 2, h / 2, w / 2 - 3, "tomato")
    s.path(f"M4,{h / 2:.2f} Q{w / 2:.2f},{h * 0.3:.2f} {w - 4:.2f},{h / 2:.2f}", None, stroke="white", lw=5)


def floor(s, w, h):
    s.rect(0, 0, w, h, "oak", r=0, stroke=None, light=False)
    for y in range(0, int(h), 30):
        s.line(0, y + 1, w, y + 1, shade(P["oak"], 0.8), lw=2)


def character(s, w, h):
    s.ellipse(w / 2, h * 0.66, w * 0.4, h * 0.32, "kids_blue")
    s.circle(w / 2, h * 0.26, w * 0.32, "skin1")
    eyes(s, w / 2, h * 0.26, w * 0.1, 3)
    smile(s, w / 2, h * 0.33, w * 0.16)


def spin(s, w, h, i, n):
    a0 = 360 * (i - 1) / n
    cols = ["kids_pink", "kids_yellow", "kids_blue", "kids_green"]
    for k in range(4):
        a = math.radians(a0 + k * 90)
        x1, y1 = w / 2 + math.cos(a) * w * 0.42, h / 2 + math.sin(a) * h * 0.42
        a2 = a + math.radians(50)
        x2, y2 = w / 2 + math.cos(a2) * w * 0.3, h / 2 + math.sin(a2) * h * 0.3
        s.poly([(w / 2, h / 2), (x1, y1), (x2, y2)], cols[k])
    s.circle(w / 2, h / 2, 5, "white")


def tap(s, w, h, i, n):
    t = (i - 1) / (n - 1)
    # the stream grows with the frames, under the spout
    if t > 0:
        s.rect(w * 0.66, h * 0.42, 8, (h * 0.56) * t, "water", r=4, stroke=None, light=False, opacity=0.85)
    s.rect(4, h * 0.14, 14, h * 0.4, "chrome", r=5)
    s.path(f"M14,{h * 0.2:.2f} H{w * 0.62:.2f} Q{w * 0.8:.2f},{h * 0.2:.2f} {w * 0.8:.2f},{h * 0.42:.2f} H{w * 0.58:.2f} "
           f"Q{w * 0.58:.2f},{h * 0.34:.2f} {w * 0.5:.2f},{h * 0.34:.2f} H14 Z", "chrome", light=True)
    # the handle turns as the water runs
    a = math.radians(-90 + 90 * t)
    cx, cy = w * 0.3, h * 0.14
    s.line(cx, cy, cx + math.cos(a) * 14, cy + math.sin(a) * 14 + 6, "bath_blue", lw=6)
    s.circle(cx, cy + 6, 5, "bath_blue")


DRAWINGS = {
    "common/demo/box.png": box_,
    "common/demo/ball.png": ball,
    "common/demo/floor.png": floor,
    "common/demo/character.png": character,
    "common/demo/spin_": spin,
    "floor2/static/tap/": tap,
}
