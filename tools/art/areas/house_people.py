"""The characters (six body kinds in parts: head, body, hand, leg) and the character bar's icons,
the back button and the popups' close button.

The parts pose by turning at their joints (role_node.cpp): a leg turns about its top middle (the
hip), the head about its bottom middle (the neck), the hands sit over the sleeves' ends at the body's
sides. So a leg's top is a half circle round its hip, the neck is drawn as part of the body's
collar under the head, and the sleeves reach the body's sides where the hands cover them.
"""
from style import P, Svg, eyes, shade, smile, outline_of
from ._common_h25 import rr

# skin, hair, hair style, top, top style, legs (upper, lower), shoes
KINDS = {
    "adult":    dict(skin="skin1", hair="hair1", style="short", top="sofa", cut="shirt",
                     leg=("#4c5a7a", "#4c5a7a"), shoe="walnut"),
    "child":    dict(skin="skin2", hair="hair2", style="bob", top="kids_yellow", cut="tee",
                     leg=("kids_blue", "skin2"), shoe="tomato"),
    "baby":     dict(skin="skin1", hair="hair4", style="tuft", top="kids_pink", cut="onesie",
                     leg=("kids_pink", "kids_pink"), shoe="white"),
    "capsule":  dict(skin="#bfeee0", hair="kids_purple", style="antenna", top="kids_purple", cut="round",
                     leg=("#8fd8c4", "#8fd8c4"), shoe="kids_purple"),
    "lvFather": dict(skin="skin3", hair="hair3", style="father", top="leaf", cut="sweater",
                     leg=("#7a5a3c", "#7a5a3c"), shoe="ink"),
    "lvMother": dict(skin="skin4", hair="hair4", style="long", top="plum", cut="dress",
                     leg=("skin4", "skin4"), shoe="rug"),
}


def face(s: Svg, w, h, k, cx=None, cy=None, scale=1.0):
    """A head in a w x h box (the whole box, or a part of an icon)."""
    cx = w / 2 if cx is None else cx
    cy = h / 2 if cy is None else cy
    rx, ry = w * 0.42 * scale, h * 0.44 * scale
    hair, style = k["hair"], k["style"]
    if style == "long":  # hair falls behind the face
        s.path(f"M{cx - rx * 1.08:.2f},{cy + ry * 0.9:.2f} Q{cx - rx * 1.2:.2f},{cy - ry * 1.1:.2f} {cx:.2f},{cy - ry * 1.08:.2f} "
               f"Q{cx + rx * 1.2:.2f},{cy - ry * 1.1:.2f} {cx + rx * 1.08:.2f},{cy + ry * 0.9:.2f} Z", hair, light=True)
    if style == "antenna":
        s.line(cx, cy - ry * 0.9, cx + rx * 0.25, cy - ry * 1.1, "ink", lw=s.lw)
        s.circle(cx + rx * 0.28, cy - ry * 1.08, rx * 0.14, "kids_yellow")
    s.ellipse(cx, cy + ry * 0.04, rx * 0.98, ry * 0.96, k["skin"])
    # ears
    if style not in ("antenna", "long"):
        for dx in (-1, 1):
            s.ellipse(cx + dx * rx * 0.95, cy + ry * 0.12, rx * 0.14, ry * 0.18, k["skin"])
    # hair on top
    if style == "short":
        s.path(f"M{cx - rx * 0.95:.2f},{cy - ry * 0.05:.2f} Q{cx - rx:.2f},{cy - ry * 1.05:.2f} {cx:.2f},{cy - ry * 0.98:.2f} "
               f"Q{cx + rx:.2f},{cy - ry * 1.05:.2f} {cx + rx * 0.95:.2f},{cy - ry * 0.1:.2f} "
               f"Q{cx + rx * 0.5:.2f},{cy - ry * 0.62:.2f} {cx - rx * 0.2:.2f},{cy - ry * 0.5:.2f} "
               f"Q{cx - rx * 0.7:.2f},{cy - ry * 0.45:.2f} {cx - rx * 0.95:.2f},{cy - ry * 0.05:.2f} Z", hair, light=True)
    elif style == "bob":
        s.path(f"M{cx - rx * 1.02:.2f},{cy + ry * 0.3:.2f} Q{cx - rx * 1.1:.2f},{cy - ry * 1.05:.2f} {cx:.2f},{cy - ry * 1.0:.2f} "
               f"Q{cx + rx * 1.1:.2f},{cy - ry * 1.05:.2f} {cx + rx * 1.02:.2f},{cy + ry * 0.3:.2f} "
               f"L{cx + rx * 0.8:.2f},{cy + ry * 0.3:.2f} Q{cx + rx * 0.7:.2f},{cy - ry * 0.4:.2f} {cx:.2f},{cy - ry * 0.45:.2f} "
               f"Q{cx - rx * 0.7:.2f},{cy - ry * 0.4:.2f} {cx - rx * 0.8:.2f},{cy + ry * 0.3:.2f} Z", hair, light=True)
    elif style == "tuft":
        s.path(f"M{cx - rx * 0.25:.2f},{cy - ry * 0.9:.2f} Q{cx - rx * 0.1:.2f},{cy - ry * 1.2:.2f} {cx + rx * 0.2:.2f},{cy - ry * 1.12:.2f} "
               f"Q{cx:.2f},{cy - ry * 1.02:.2f} {cx + rx * 0.12:.2f},{cy - ry * 0.86:.2f} Z", hair)
    elif style == "father":
        s.path(f"M{cx - rx * 0.96:.2f},{cy - ry * 0.1:.2f} Q{cx - rx * 0.95:.2f},{cy - ry * 1.08:.2f} {cx:.2f},{cy - ry * 1.0:.2f} "
               f"Q{cx + rx * 0.95:.2f},{cy - ry * 1.08:.2f} {cx + rx * 0.96:.2f},{cy - ry * 0.1:.2f} "
               f"Q{cx + rx * 0.6:.2f},{cy - ry * 0.6:.2f} {cx:.2f},{cy - ry * 0.62:.2f} "
               f"Q{cx - rx * 0.6:.2f},{cy - ry * 0.6:.2f} {cx - rx * 0.96:.2f},{cy - ry * 0.1:.2f} Z", hair, light=True)
        # moustache
        s.path(f"M{cx - rx * 0.36:.2f},{cy + ry * 0.42:.2f} Q{cx:.2f},{cy + ry * 0.22:.2f} {cx + rx * 0.36:.2f},{cy + ry * 0.42:.2f} "
               f"Q{cx:.2f},{cy + ry * 0.36:.2f} {cx - rx * 0.36:.2f},{cy + ry * 0.42:.2f} Z", hair)
    elif style == "long":
        s.path(f"M{cx - rx * 0.98:.2f},{cy + ry * 0.1:.2f} Q{cx - rx:.2f},{cy - ry * 1.05:.2f} {cx:.2f},{cy - ry * 1.0:.2f} "
               f"Q{cx + rx:.2f},{cy - ry * 1.05:.2f} {cx + rx * 0.98:.2f},{cy + ry * 0.1:.2f} "
               f"Q{cx + rx * 0.55:.2f},{cy - ry * 0.55:.2f} {cx - rx * 0.1:.2f},{cy - ry * 0.62:.2f} "
               f"Q{cx - rx * 0.7:.2f},{cy - ry * 0.45:.2f} {cx - rx * 0.98:.2f},{cy + ry * 0.1:.2f} Z", hair, light=True)
    elif style == "antenna":
        # a glass visor's shine over the face
        s.path(f"M{cx - rx * 0.7:.2f},{cy - ry * 0.55:.2f} Q{cx:.2f},{cy - ry * 0.95:.2f} {cx + rx * 0.7:.2f},{cy - ry * 0.55:.2f}",
               None, stroke="#ffffff", lw=s.lw * 1.2, opacity=0.7)
    er = rx * (0.17 if style in ("tuft", "antenna") else 0.13)
    eyes(s, cx, cy + ry * 0.05, rx * 0.36, er)
    if style == "father":  # glasses
        for dx in (-1, 1):
            s.circle(cx + dx * rx * 0.36, cy + ry * 0.05, er * 1.9, "#ffffff", stroke="ink", lw=s.lw * 0.6, light=False, opacity=0.35)
        s.line(cx - rx * 0.12, cy, cx + rx * 0.12, cy, "ink", lw=s.lw * 0.6)
    for dx in (-1, 1):
        s.ellipse(cx + dx * rx * 0.58, cy + ry * 0.36, rx * 0.13, ry * 0.08, "kids_pink", stroke=None, light=False, opacity=0.6)
    smile(s, cx, cy + ry * 0.5, rx * 0.42, lw=max(1.0, s.lw * 0.8))


def head(kind):
    def f(s, w, h):
        face(s, w, h, KINDS[kind])
    return f


def body(kind):
    k = KINDS[kind]

    def f(s, w, h):
        top, cut = k["top"], k["cut"]
        lw = s.lw
        if cut == "round":  # the capsule: a round suit with a belly window
            s.ellipse(w / 2, h / 2, w / 2 - lw, h / 2 - lw, top)
            s.rect(0, h * 0.2, w * 0.2, h * 0.42, shade(top, 1.1), r=w * 0.1)
            s.rect(w * 0.8, h * 0.2, w * 0.2, h * 0.42, shade(top, 1.1), r=w * 0.1)
            s.ellipse(w / 2, h * 0.58, w * 0.22, h * 0.18, "kids_yellow")
            s.circle(w / 2, h * 0.58, w * 0.08, "tomato")
            s.highlight(w * 0.25, h * 0.12, w * 0.22, h * 0.12)
            return
        # sleeves at the sides, down to where the hands are
        arm_w = w * 0.22
        for x in (lw / 2, w - arm_w - lw / 2):
            s.rect(x, h * 0.06, arm_w, h * 0.62, shade(top, 0.92), r=arm_w * 0.5)
        if cut == "dress":
            d = (f"M{w * 0.26:.2f},{h * 0.04:.2f} H{w * 0.74:.2f} Q{w * 0.86:.2f},{h * 0.06:.2f} {w * 0.84:.2f},{h * 0.3:.2f} "
                 f"L{w * 0.96:.2f},{h * 0.96:.2f} H{w * 0.04:.2f} L{w * 0.16:.2f},{h * 0.3:.2f} Q{w * 0.14:.2f},{h * 0.06:.2f} {w * 0.26:.2f},{h * 0.04:.2f} Z")
        else:
            d = (f"M{w * 0.24:.2f},{h * 0.04:.2f} H{w * 0.76:.2f} Q{w * 0.86:.2f},{h * 0.06:.2f} {w * 0.84:.2f},{h * 0.3:.2f} "
                 f"L{w * 0.83:.2f},{h * 0.96:.2f} H{w * 0.17:.2f} L{w * 0.16:.2f},{h * 0.3:.2f} Q{w * 0.14:.2f},{h * 0.06:.2f} {w * 0.24:.2f},{h * 0.04:.2f} Z")
        s.path(d, top, light=True)
        # collar / neck
        s.ellipse(w / 2, h * 0.05, w * 0.16, h * 0.06, k["skin"], light=False)
        if cut == "shirt":
            s.path(f"M{w * 0.36:.2f},{h * 0.03:.2f} L{w / 2:.2f},{h * 0.18:.2f} L{w * 0.64:.2f},{h * 0.03:.2f}", "white")
            for i in range(3):
                s.circle(w / 2, h * (0.34 + i * 0.18), max(1.2, w * 0.03), "white", stroke=None, light=False)
            s.rect(w * 0.17, h * 0.84, w * 0.66, h * 0.12, "#4c5a7a", r=h * 0.03)  # belt line of the trousers
        elif cut == "tee":
            sx = w * 0.5
            from ._common_h25 import star
            s.poly(star(sx, h * 0.45, w * 0.15, w * 0.065), "tomato", light=False)
            s.rect(w * 0.17, h * 0.8, w * 0.66, h * 0.16, "kids_blue", r=h * 0.04)
        elif cut == "onesie":
            for i in range(2):
                s.circle(w / 2, h * (0.4 + i * 0.22), max(1.2, w * 0.045), "white", stroke=None, light=False)
            s.ellipse(w / 2, h * 0.18, w * 0.2, h * 0.1, "white", light=False)  # a bib
        elif cut == "sweater":
            for i in range(3):
                y = h * (0.35 + i * 0.14)
                s.path(f"M{w * 0.2:.2f},{y:.2f} L{w * 0.35:.2f},{y + h * 0.06:.2f} L{w / 2:.2f},{y:.2f} L{w * 0.65:.2f},{y + h * 0.06:.2f} L{w * 0.8:.2f},{y:.2f}",
                       None, stroke=shade(top, 1.35), lw=lw * 0.8)
            s.rect(w * 0.17, h * 0.86, w * 0.66, h * 0.1, shade(top, 0.8), r=h * 0.03)
        elif cut == "dress":
            s.rect(w * 0.18, h * 0.42, w * 0.64, h * 0.08, "kids_yellow", r=h * 0.03, light=False)
            for i in range(3):
                s.circle(w * (0.3 + i * 0.2), h * 0.72, w * 0.05, shade(top, 1.4), stroke=None, light=False)
        s.highlight(w * 0.26, h * 0.1, w * 0.16, h * 0.26)
    return f


def hand(kind):
    k = KINDS[kind]

    def f(s, w, h):
        s.circle(w / 2, h / 2, w / 2 - s.lw * 0.6, k["skin"])
        s.path(f"M{w * 0.3:.2f},{h * 0.36:.2f} Q{w * 0.5:.2f},{h * 0.26:.2f} {w * 0.7:.2f},{h * 0.36:.2f}",
               None, stroke=outline_of(P.get(k["skin"], k["skin"])), lw=max(0.8, s.lw * 0.6), opacity=0.7)
    return f


def leg(kind):
    k = KINDS[kind]

    def f(s, w, h):
        up, low = k["leg"]
        lw = s.lw
        r = w / 2 - lw / 2
        shoe_h = max(w * 0.7, h * 0.12)
        # the lower leg (skin or cloth), then the upper part over it with a round hip on top
        top = h * (0.04 if kind == "lvMother" else 0.45)
        s.rect(lw / 2 + w * 0.06, top, w - lw - w * 0.12, h - shoe_h - top + r, low, r=r * 0.8)
        upper_h = h * (0.5 if up != low else 0.86) if kind != "lvMother" else h * 0.12
        s.rect(lw / 2, lw / 2, w - lw, upper_h, up, r=r)
        if kind == "child":
            s.line(lw, upper_h - lw * 0.3, w - lw, upper_h - lw * 0.3, shade(P[up], 0.7), lw=lw * 0.6)
        s.rect(lw / 2, h - shoe_h - lw / 2, w - lw, shoe_h, k["shoe"], r=shoe_h * 0.5)
        s.highlight(w * 0.22, h * 0.06, w * 0.2, h * 0.3)
    return f


def bar_icon(kind):
    k = KINDS[kind]
    ring = {"adult": "sofa", "child": "kids_yellow", "baby": "kids_pink", "capsule": "kids_purple",
            "lvFather": "leaf", "lvMother": "plum"}[kind]

    def f(s, w, h):
        s.circle(w / 2, h / 2, w / 2 - s.lw, shade(P[ring], 1.55))
        # shoulders under the face
        s.path(f"M{w * 0.2:.2f},{h * 0.92:.2f} Q{w * 0.22:.2f},{h * 0.66:.2f} {w / 2:.2f},{h * 0.66:.2f} "
               f"Q{w * 0.78:.2f},{h * 0.66:.2f} {w * 0.8:.2f},{h * 0.92:.2f} Q{w / 2:.2f},{h * 1.0:.2f} {w * 0.2:.2f},{h * 0.92:.2f} Z",
               k["top"], light=True)
        sc = {"baby": 0.72, "child": 0.8, "capsule": 0.78}.get(kind, 0.86)
        face(s, w * 0.62 * sc, h * 0.62 * sc, k, cx=w / 2, cy=h * 0.44)
        s.circle(w / 2, h / 2, w / 2 - s.lw, "none", stroke=outline_of(P[ring]), light=False)
    return f


def back_button(s, w, h):
    s.circle(w / 2, h / 2, w / 2 - s.lw, "kids_green")
    # a rounded arrow pointing left
    s.path(f"M{w * 0.28:.2f},{h * 0.5:.2f} L{w * 0.5:.2f},{h * 0.3:.2f} L{w * 0.5:.2f},{h * 0.42:.2f} "
           f"L{w * 0.72:.2f},{h * 0.42:.2f} L{w * 0.72:.2f},{h * 0.58:.2f} L{w * 0.5:.2f},{h * 0.58:.2f} "
           f"L{w * 0.5:.2f},{h * 0.7:.2f} Z", "white", stroke="#2f7d3a", lw=s.lw * 0.8)
    s.highlight(w * 0.25, h * 0.12, w * 0.3, h * 0.12, r=h * 0.06)


def close_button(s, w, h):
    s.circle(w / 2, h / 2, w / 2 - s.lw, "tomato")
    a, b = w * 0.33, w * 0.67
    s.line(a, a, b, b, "white", lw=w * 0.11)
    s.line(a, b, b, a, "white", lw=w * 0.11)
    s.highlight(w * 0.25, h * 0.12, w * 0.3, h * 0.12, r=h * 0.06)


DRAWINGS = {"common/ui/back.png": back_button, "common/popup/close.png": close_button}
for _k in KINDS:
    DRAWINGS[f"role/{_k}/head.png"] = head(_k)
    DRAWINGS[f"role/{_k}/body.png"] = body(_k)
    DRAWINGS[f"role/{_k}/hand.png"] = hand(_k)
    DRAWINGS[f"role/{_k}/leg.png"] = leg(_k)
    DRAWINGS[f"common/roleBar/{_k}.png"] = bar_icon(_k)
