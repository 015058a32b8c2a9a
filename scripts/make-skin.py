#!/usr/bin/python3
"""Draws the main window's skin as SVG files into data/skin/.

Every picture is written by this script; run it again after changing the drawing:
    /usr/bin/python3 scripts/make-skin.py
Sizes and positions follow the main window's layout (pixels at 96 DPI, relative to the
clock face picture).
"""

import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "skin")
FONT = "DejaVu Sans, Liberation Sans, Arial, sans-serif"

LED_ON = "#ff3a1f"
LED_ON_CORE = "#ffb199"
LED_OFF = "#2a0b08"
LED_GLASS = "#0b0202"

# The round face: the window region is a circle of diameter 367 whose centre lies at
# (189.5, 188.5) in face coordinates; the artwork is centred there.
CX, CY = 189.5, 188.5
R_OUTER = 183.5
R_INNER = 148.0


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'<defs>{defs}</defs>\n{body}\n</svg>\n')


def lin(id_, x1, y1, x2, y2, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return (f'<linearGradient id="{id_}" gradientUnits="objectBoundingBox" '
            f'x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>')


def rad(id_, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    fx = cx if fx is None else fx
    fy = cy if fy is None else fy
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return (f'<radialGradient id="{id_}" gradientUnits="objectBoundingBox" cx="{cx}" cy="{cy}" '
            f'r="{r}" fx="{fx}" fy="{fy}">{s}</radialGradient>')


def poly(points, fill, extra=""):
    pts = " ".join(f"{x:.2f},{y:.2f}" for x, y in points)
    return f'<polygon points="{pts}" fill="{fill}" {extra}/>'


# ---------------------------------------------------------------- seven segments

def segments(x, y, w, h, t):
    """The seven segment polygons a..g of a digit in the box (x, y, w, h), thickness t."""
    g = max(0.6, t * 0.18)  # gap between segments
    l, r = x, x + w
    top, bot = y, y + h
    mid = y + h / 2
    ht = t / 2

    def hseg(cy):
        return [(l + ht + g, cy), (l + t + g, cy - ht), (r - t - g, cy - ht),
                (r - ht - g, cy), (r - t - g, cy + ht), (l + t + g, cy + ht)]

    def vseg(cx, y0, y1):
        return [(cx, y0 + ht + g), (cx + ht, y0 + t + g), (cx + ht, y1 - t - g),
                (cx, y1 - ht - g), (cx - ht, y1 - t - g), (cx - ht, y0 + t + g)]

    return {
        "a": hseg(top + ht),
        "d": hseg(bot - ht),
        "g": hseg(mid),
        "f": vseg(l + ht, top, mid),
        "e": vseg(l + ht, mid, bot),
        "b": vseg(r - ht, top, mid),
        "c": vseg(r - ht, mid, bot),
    }


LIT = {
    0: "abcdef", 1: "bc", 2: "abged", 3: "abgcd", 4: "fgbc",
    5: "afgcd", 6: "afgedc", 7: "abc", 8: "abcdefg", 9: "abcdfg", None: "",
}


def skew(points, x0, y0, h, amount):
    # Slants the digit a little, as LED displays do; bottom stays, top leans right.
    return [(px + (y0 + h - py) / h * amount, py) for px, py in points]


def digit_body(n, x, y, w, h, t, off=LED_OFF, slant=None, glow=True):
    slant = w * 0.09 if slant is None else slant
    segs = segments(x, y, w - slant, h, t)
    out = []
    for name, pts in segs.items():
        pts = skew(pts, x, y, h, slant)
        if name in LIT[n]:
            if glow:
                out.append(poly(pts, LED_ON, f'stroke="{LED_ON}" stroke-width="{t*0.55:.2f}" '
                                'stroke-opacity="0.25" stroke-linejoin="round"'))
            else:
                out.append(poly(pts, LED_ON))
        else:
            out.append(poly(pts, off))
    return "\n".join(out)


def led_digit(n, w, h, t, pad):
    """A digit picture: dark glass background and the segments."""
    body = f'<rect x="0" y="0" width="{w}" height="{h}" fill="{LED_GLASS}"/>'
    body += digit_body(n, pad, pad, w - 2 * pad, h - 2 * pad, t)
    return svg(w, h, body)


# ---------------------------------------------------------------- text helpers

def text(x, y, s, size, fill, anchor="middle", weight="bold", spacing=None, extra=""):
    sp = f' letter-spacing="{spacing}"' if spacing else ""
    return (f'<text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}" font-weight="{weight}" '
            f'fill="{fill}" text-anchor="{anchor}"{sp} {extra}>{s}</text>')


# ---------------------------------------------------------------- buttons

BUTTON_STATES = ("normal", "hover", "down")


def round_button(w, h, state, icon, accent, uid):
    """A round metal push button filling (w, h); icon is a function (cx, cy, r, state) -> svg."""
    cx, cy = w / 2, h / 2
    r = min(w, h) / 2 - 0.5
    if state == "down":
        face = [(0, "#20242b"), (1, "#3a414c")]
    elif state == "hover":
        face = [(0, "#6b7686"), (0.55, "#3b424d"), (1, "#2a2f37")]
    else:
        face = [(0, "#59616e"), (0.55, "#323840"), (1, "#22262c")]
    defs = (lin(f"rim{uid}", 0, 0, 0, 1, [(0, "#9aa3ad"), (0.5, "#3a3f46"), (1, "#111316")])
            + lin(f"face{uid}", 0, 0, 0, 1, face))
    body = [f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#07080a"/>',
            f'<circle cx="{cx}" cy="{cy}" r="{r - 1}" fill="url(#rim{uid})"/>',
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.86}" fill="url(#face{uid})"/>']
    if state == "hover":
        body.append(f'<circle cx="{cx}" cy="{cy}" r="{r * 0.86 + 0.8}" fill="none" '
                    f'stroke="{accent}" stroke-width="1.6" stroke-opacity="0.9"/>')
    if state != "down":
        body.append(f'<ellipse cx="{cx}" cy="{cy - r * 0.45}" rx="{r * 0.55}" ry="{r * 0.28}" '
                    'fill="#ffffff" fill-opacity="0.10"/>')
    shift = 1 if state == "down" else 0
    body.append(icon(cx, cy + shift, r * 0.86, state))
    return svg(w, h, "\n".join(body), defs)


def icon_color(base, state):
    return {"normal": base[0], "hover": base[1], "down": base[2]}[state]


def icon_321(cx, cy, r, state):
    c = icon_color(("#e6e9ee", "#ffffff", "#aab0b8"), state)
    return (text(cx, cy + r * 0.18, "3·2·1", r * 0.42, c) +
            text(cx, cy + r * 0.62, "TIMER", r * 0.2, "#ff9b3d", spacing=0.6))


def icon_set(cx, cy, r, state):
    c = icon_color(("#e6e9ee", "#ffffff", "#aab0b8"), state)
    return (text(cx, cy + r * 0.2, "SET", r * 0.5, c, spacing=1) +
            f'<rect x="{cx - r * 0.38}" y="{cy + r * 0.36}" width="{r * 0.76}" height="{max(2, r * 0.07)}" '
            f'rx="1" fill="#4fb6ff" fill-opacity="{0.9 if state != "down" else 0.5}"/>')


def icon_stop(cx, cy, r, state):
    c = icon_color(("#e8382c", "#ff5a45", "#a3261d"), state)
    s = r * 0.72
    return f'<rect x="{cx - s / 2}" y="{cy - s / 2}" width="{s}" height="{s}" rx="{s * 0.12}" fill="{c}"/>'


def icon_snooze(cx, cy, r, state):
    c = icon_color(("#ffb13b", "#ffd27a", "#b87a1e"), state)
    return (text(cx - r * 0.05, cy + r * 0.3, "Z", r * 1.0, c) +
            text(cx + r * 0.42, cy - r * 0.22, "z", r * 0.45, c) +
            text(cx, cy + r * 0.72, "SNOOZE", r * 0.17, "#cfd4da", spacing=0.8))


def icon_play(cx, cy, r, state):
    c = icon_color(("#3fd07a", "#6cf0a0", "#2a8f54"), state)
    s = r * 0.7
    return poly([(cx - s * 0.38, cy - s * 0.5), (cx + s * 0.55, cy), (cx - s * 0.38, cy + s * 0.5)], c)


def icon_help(cx, cy, r, state):
    c = icon_color(("#d9dde3", "#ffffff", "#9aa0a8"), state)
    return text(cx, cy + r * 0.42, "?", r * 1.2, c)


def icon_minimize(cx, cy, r, state):
    c = icon_color(("#d9dde3", "#ffffff", "#9aa0a8"), state)
    return f'<rect x="{cx - r * 0.5}" y="{cy + r * 0.1}" width="{r}" height="{r * 0.22}" rx="1" fill="{c}"/>'


def icon_quit(cx, cy, r, state):
    c = icon_color(("#ff5a4a", "#ff8a7a", "#b3352a"), state)
    d = r * 0.42
    return (f'<path d="M {cx - d} {cy - d} L {cx + d} {cy + d} M {cx + d} {cy - d} L {cx - d} {cy + d}" '
            f'stroke="{c}" stroke-width="{r * 0.24:.2f}" stroke-linecap="round" fill="none"/>')


def icon_moon(cx, cy, r, state):
    c = icon_color(("#ffe08a", "#fff2c0", "#b89d4f"), state)
    return (f'<circle cx="{cx}" cy="{cy}" r="{r * 0.55}" fill="{c}"/>'
            f'<circle cx="{cx + r * 0.28}" cy="{cy - r * 0.2}" r="{r * 0.45}" fill="#2b3038"/>')


# Big buttons: index, position on the face, size, icon, hover accent.
BIG = [
    (0, (108, 61), (53, 53), icon_321, "#ff9b3d"),
    (1, (758, 89), (3, 3), None, None),
    (2, (240, 136), (76, 75), icon_set, "#4fb6ff"),
    (3, (90, 239), (55, 57), icon_stop, "#ff5a45"),
    (4, (148, 245), (76, 76), icon_snooze, "#ffc35a"),
    (5, (228, 243), (52, 52), icon_play, "#6cf0a0"),
]
SMALL = [
    (0, (176, 9), (20, 20), icon_help, "#9fd4ff"),
    (1, (254, 27), (29, 29), icon_minimize, "#9fd4ff"),
    (2, (314, 88), (29, 28), icon_quit, "#ff8a7a"),
    (3, (9, 175), (20, 20), icon_moon, "#ffe08a"),  # on the window at 8, 174
]


def button_svg(entry, state, prefix):
    i, _pos, (w, h), icon, accent = entry
    if icon is None:  # the cancel-timer button lies off the face: a plain dark dot
        return svg(w, h, f'<rect width="{w}" height="{h}" fill="#202328"/>')
    return round_button(w, h, state, icon, accent, f"{prefix}{i}{state[0]}")


def embed(doc, x, y):
    """Places a whole SVG document inside another at (x, y)."""
    inner = doc.split("\n", 1)[1].rsplit("</svg>", 1)[0]
    return f'<g transform="translate({x},{y})">{inner}</g>'


# ---------------------------------------------------------------- the face

def face():
    defs = (
        rad("bezel", [(0, "#8a929c"), (0.80, "#5d646e"), (0.90, "#3a3f47"), (0.96, "#1c1f24"), (1, "#0a0b0d")],
            fx=0.35, fy=0.25)
        + lin("bezelring", 0, 0, 1, 1, [(0, "#c9cfd6"), (0.45, "#4a5059"), (1, "#15171b")])
        + rad("dial", [(0, "#1f2329"), (0.75, "#14171b"), (1, "#0b0c0e")], fx=0.45, fy=0.35)
        + lin("panel", 0, 0, 0, 1, [(0, "#0d0e10"), (1, "#16181c")])
        + lin("glass", 0, 0, 0, 1, [(0, "#1a0604"), (0.5, LED_GLASS), (1, "#120403")])
        + lin("shine", 0, 0, 0, 1, [(0, "#ffffff"), (1, "#ffffff")])
    )
    b = []
    # Bezel and dial
    b.append(f'<rect width="371" height="371" fill="#000000"/>')
    b.append(f'<circle cx="{CX}" cy="{CY}" r="{R_OUTER + 3}" fill="#0a0b0d"/>')
    b.append(f'<circle cx="{CX}" cy="{CY}" r="{R_OUTER - 2}" fill="url(#bezel)"/>')
    b.append(f'<circle cx="{CX}" cy="{CY}" r="{R_INNER + 5}" fill="url(#bezelring)"/>')
    b.append(f'<circle cx="{CX}" cy="{CY}" r="{R_INNER}" fill="url(#dial)"/>')
    # Minute ticks on the bezel, skipping where the small buttons sit
    for k in range(60):
        a = math.radians(k * 6 - 90)
        major = k % 5 == 0
        r0 = R_INNER + 9
        r1 = r0 + (9 if major else 4)
        x0, y0 = CX + r0 * math.cos(a), CY + r0 * math.sin(a)
        x1, y1 = CX + r1 * math.cos(a), CY + r1 * math.sin(a)
        near_button = any(
            math.hypot(x1 - (bx + bw / 2), y1 - (by + bh / 2)) < max(bw, bh) * 0.8
            for _i, (bx, by), (bw, bh), _ic, _ac in SMALL)
        if near_button:
            continue
        b.append(f'<line x1="{x0:.2f}" y1="{y0:.2f}" x2="{x1:.2f}" y2="{y1:.2f}" '
                 f'stroke="{"#e8ebef" if major else "#1e2126"}" stroke-width="{2 if major else 1}" '
                 f'stroke-linecap="round"/>')
    # A soft highlight on the upper bezel
    b.append(f'<ellipse cx="{CX - 30}" cy="{CY - 120}" rx="120" ry="40" fill="#ffffff" fill-opacity="0.06"/>')
    # Brand
    b.append(text(CX + 14, 53, "SOLVANE", 11, "#c7ccd3", spacing=3.5))

    # Countdown timer window with 00:00
    b.append('<rect x="164" y="65" width="88" height="46" rx="6" fill="#2c3037"/>')
    b.append('<rect x="167" y="68" width="82" height="40" rx="4" fill="url(#glass)"/>')
    for x, w, h, t in ((172, 20, 33, 3.2), (193, 20, 33, 3.2), (221, 12, 21, 2.2), (234, 12, 21, 2.2)):
        b.append(f'<rect x="{x}" y="72" width="{w}" height="{h}" fill="{LED_GLASS}"/>')
        b.append(digit_body(0, x + 1.5, 73.5, w - 3, h - 3, t, glow=False))
    b.append(f'<circle cx="217" cy="80" r="1.3" fill="{LED_ON}"/><circle cx="217" cy="90" r="1.3" fill="{LED_ON}"/>')
    b.append(text(240, 105, "SEC", 6.5, "#7d848d", spacing=0.6))

    # Alarm LED window: four digits with every segment lit, AM and PM marks, WAKE UP AT line
    b.append('<rect x="53" y="133" width="179" height="76" rx="8" fill="#2c3037"/>')
    b.append('<rect x="56" y="136" width="173" height="70" rx="6" fill="url(#glass)"/>')
    b.append('<rect x="58" y="137" width="169" height="8" rx="3" fill="#ffffff" fill-opacity="0.04"/>')
    for x in (63, 92, 131, 160):
        b.append(f'<rect x="{x}" y="144" width="28" height="45" fill="{LED_GLASS}"/>')
        b.append(digit_body(8, x + 2, 145 + 1, 24, 41, 4.2))
    b.append(f'<circle cx="124.5" cy="159" r="2.2" fill="{LED_ON}"/><circle cx="123" cy="174" r="2.2" fill="{LED_ON}"/>')
    b.append(embed(pm_sign("AM"), 193, 145))
    b.append(embed(pm_sign("PM"), 190, 166))
    b.append(text(73, 201, "WAKE UP AT", 9, "#c93a2a", anchor="start", spacing=1))
    b.append(embed(small_sign("AM", 19), 202, 191))
    # Message slot
    b.append('<rect x="62" y="214" width="247" height="26" rx="6" fill="#2c3037"/>')
    b.append('<rect x="65" y="217" width="241" height="20" rx="3" fill="#000000"/>')

    # Buttons as printed on the face
    for entry in BIG:
        if entry[3] is None:
            continue
        (x, y) = entry[1]
        b.append(embed(button_svg(entry, "normal", "fb"), x, y))
    for entry in SMALL:
        (x, y) = entry[1]
        b.append(embed(button_svg(entry, "normal", "fs"), x, y))
    return svg(371, 371, "\n".join(b), defs)


def pm_sign(label, w=28, h=19, lit=True):
    color = LED_ON if lit else LED_OFF
    body = (f'<rect width="{w}" height="{h}" fill="{LED_GLASS}"/>' +
            text(w / 2, h * 0.76, label, h * 0.62, color, spacing=0.5))
    return svg(w, h, body)


def small_sign(label, w, h=10):
    body = (f'<rect width="{w}" height="{h}" fill="#000000"/>' +
            text(w / 2, h * 0.86, label, h * 0.9, "#e83a26"))
    return svg(w, h, body)


def banner():
    w, h = 147, 12
    body = (f'<rect width="{w}" height="{h}" rx="2" fill="#3a0d08"/>' +
            f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="2" fill="none" stroke="#ff3a1f" stroke-width="1"/>' +
            text(w / 2, h * 0.8, "ALARM IS OFF", 9, "#ffd0c4", spacing=2))
    return svg(w, h, body)


def icon():
    w = h = 64
    defs = rad("ic", [(0, "#3a4048"), (1, "#0c0d10")], fx=0.4, fy=0.3)
    body = (f'<circle cx="32" cy="32" r="31" fill="#6b737e"/>'
            f'<circle cx="32" cy="32" r="27" fill="url(#ic)"/>'
            f'<rect x="12" y="22" width="40" height="22" rx="3" fill="{LED_GLASS}"/>' +
            digit_body(7, 14, 24, 9, 18, 2.2) + digit_body(0, 28, 24, 9, 18, 2.2) +
            digit_body(0, 40, 24, 9, 18, 2.2) +
            f'<circle cx="26" cy="29" r="1.1" fill="{LED_ON}"/><circle cx="25.4" cy="37" r="1.1" fill="{LED_ON}"/>')
    return svg(w, h, body, defs)


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {"face.svg": face(), "pm.svg": pm_sign("PM"), "small_am.svg": small_sign("AM", 19),
             "small_pm.svg": small_sign("PM", 18), "banner.svg": banner(), "icon.svg": icon()}
    for n in list(range(10)) + [None]:
        name = "blank" if n is None else str(n)
        files[f"led_{name}.svg"] = led_digit(n, 26, 43, 4.2, 1.5)
        files[f"cled_{name}.svg"] = led_digit(n, 20, 33, 3.2, 1.5)
        files[f"csled_{name}.svg"] = led_digit(n, 12, 21, 2.2, 1.0)
    for entry in BIG:
        for state in BUTTON_STATES:
            files[f"but{entry[0]}_{state}.svg"] = button_svg(entry, state, "b")
    for entry in SMALL:
        for state in BUTTON_STATES:
            files[f"cer{entry[0]}_{state}.svg"] = button_svg(entry, state, "s")
    for name, doc in files.items():
        with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(doc)
    # The pictures are compiled into the program as resources.
    qrc = os.path.join(os.path.dirname(OUT), "..", "src", "shell", "skin.qrc")
    with open(qrc, "w", encoding="utf-8", newline="\n") as f:
        f.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n<qresource prefix="/skin">\n')
        for name in sorted(files):
            f.write(f'  <file alias="{name}">../../data/skin/{name}</file>\n')
        f.write("</qresource>\n</RCC>\n")
    print(f"wrote {len(files)} pictures to {os.path.normpath(OUT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
