#!/usr/bin/env python3
"""Draws the art of the garden gate page: the evening garden with the house, the twinkling star,
Mibbet's jump for joy (one complete drawing per frame, built from the kit's cat parts), the
touch area over the cat.

Run from anywhere: python3 tools/page-art/page3000.py; it writes into assets/art/pages/page3000/.
"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svg_out import ART, ROUND, f, write_svg  # noqa: E402

HERE = os.path.join(ART, "pages", "page3000")

KIT = os.path.join(ART, "kit", "mibbet")


def write(name, box, body, comment):
    write_svg(HERE, name, box, body, comment)


# ---------------------------------------------------------------------------------------------
# The kit's cat parts, read from the kit drawings so the cat looks the same as everywhere else.

def kit_part(name, prefix):
    with open(os.path.join(KIT, name + ".svg")) as src:
        text = src.read()
    inner = re.sub(r"^.*?<svg[^>]*>", "", text, flags=re.S)
    inner = inner.replace("</svg>", "").strip()
    inner = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', inner)
    inner = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", inner)
    return inner


EYES_Y = -38.54
HEAD_Y = -77.08
TAIL_AT = (-47.0, -15.04)
EYE_X = 24 * 0.94


def happy_eyes():
    """Eyes squeezed shut with joy: two upturned arcs on the fur."""
    parts = []
    for cx in (-EYE_X, EYE_X):
        parts.append(f'<path d="M {f(cx - 13)} {f(EYES_Y + 4)} Q {f(cx)} {f(EYES_Y - 14)} '
                     f'{f(cx + 13)} {f(EYES_Y + 4)}" fill="none" stroke="#4b434a" '
                     f'stroke-width="5" {ROUND}/>')
    return "\n".join(parts)


def open_mouth():
    """A small open mouth under the nose: the silly sound."""
    return ('<path d="M -7.5 -13 Q 0 -10.5 7.5 -13 Q 7 -2.5 0 -2 Q -7 -2.5 -7.5 -13 Z" '
            f'fill="#b45a70" stroke="#8c4257" stroke-width="2.2" {ROUND}/>'
            '<ellipse cx="0" cy="-5" rx="4.2" ry="2.6" fill="#f5a1b2"/>')


def cat_head(k, joyful, pupils=(0, 0)):
    eyes = ""
    if joyful:
        eyes = happy_eyes()
    else:
        # The kit masks the eyes with its eye shape; here the same ellipses clip them.
        ellipses = "".join(
            f'<ellipse cx="{f(cx)}" cy="{f(EYES_Y)}" rx="{f(18 * 0.94)}" ry="{f(19 * 0.94)}"/>'
            for cx in (-EYE_X, EYE_X))
        eyes = (f'<defs><clipPath id="{k}eyeclip">{ellipses}</clipPath></defs>'
                f'<g clip-path="url(#{k}eyeclip)"><g transform="translate(0 {f(EYES_Y)})">'
                f'{kit_part("eye_whites", k + "ew")}{kit_part("eye_color", k + "ec")}'
                f'<g transform="translate({f(pupils[0])} {f(pupils[1])})">'
                f'{kit_part("pupils", k + "pu")}</g></g></g>'
                f'<g transform="translate(0 {f(EYES_Y)})">{kit_part("eye_rims", k + "er")}</g>')
    mouth = open_mouth() if joyful else ""
    return (kit_part("ears", k + "ea") + kit_part("face", k + "fa") + eyes +
            mouth + kit_part("nose", k + "no") + kit_part("whiskers", k + "wh"))


def cat(k, pose):
    """One complete cat: pose holds rise (up is positive), squash sx/sy about the feet, the body
    (sit or paws-up), the tail's extra turn, the head's drop and tilt, and the face."""
    rise = pose.get("rise", 0)
    sx = pose.get("sx", 1)
    sy = pose.get("sy", 1)
    body = "sit_landing" if pose.get("paws_up") else "sit"
    tail_turn = pose.get("tail", 0)
    head_dy = pose.get("head_dy", 0)
    head_rot = pose.get("head_rot", 0)
    joyful = pose.get("joyful", False)
    # The head keeps its own proportions: it rides on the squashed body but is squashed less.
    hsx = 1 + (sx - 1) * 0.4
    hsy = 1 + (sy - 1) * 0.4
    head_y = HEAD_Y * sy + head_dy
    return (f'<g transform="translate(0 {f(-rise)})">'
            f'<g transform="scale({f(sx)} {f(sy)})">'
            f'{kit_part(body, k + "bo")}'
            f'<g transform="translate({f(TAIL_AT[0])} {f(TAIL_AT[1])}) rotate({f(tail_turn)})">'
            f'{kit_part("tail", k + "ta")}</g>'
            f'{kit_part("hip", k + "hi")}</g>'
            f'<g transform="translate(0 {f(head_y)}) rotate({f(head_rot)}) '
            f'scale({f(hsx)} {f(hsy)})">{cat_head(k, joyful)}</g></g>')


def shadow(rise):
    k = max(0.45, 1 - rise / 320)
    return (f'<ellipse cx="0" cy="2" rx="{f(70 * k)}" ry="{f(12 * k)}" fill="#3b2a45" '
            f'fill-opacity="{f(0.22 * k)}"/>')


def dust(step):
    """Little puffs either side of the feet as the cat lands; step 0 none, then growing, fading."""
    if step <= 0:
        return ""
    out = []
    r = 7 + step * 3
    op = max(0.0, 0.85 - step * 0.22)
    for side in (-1, 1):
        for i, (dx, dy, s) in enumerate(((62, -6, 1.0), (84, -16, 0.75), (100, -2, 0.6))):
            cx = side * (dx + step * 8)
            out.append(f'<circle cx="{f(cx)}" cy="{f(dy - step * 2)}" r="{f(r * s)}" '
                       f'fill="#fffaf0" fill-opacity="{f(op)}" stroke="#c6a274" '
                       f'stroke-opacity="{f(op)}" stroke-width="2.5"/>')
    return "".join(out)


def joy_marks(step, rise):
    """Short joy strokes around the cat's head at the top of the jump."""
    if step <= 0:
        return ""
    out = []
    cy = -120 - rise
    for ang, ln in ((-165, 20), (-135, 16), (-45, 16), (-15, 20)):
        a = math.radians(ang)
        r0 = 96
        x0, y0 = r0 * math.cos(a), cy + r0 * math.sin(a)
        x1, y1 = (r0 + ln) * math.cos(a), cy + (r0 + ln) * math.sin(a)
        out.append(f'<path d="M {f(x0)} {f(y0)} L {f(x1)} {f(y1)}" fill="none" '
                   f'stroke="#ffe08a" stroke-width="6" {ROUND}/>')
    return "".join(out)


# Frame 1 sits still; frames 2.. are the jump: squash, stretch, up with paws in the air, the top,
# down, land with a squash and a puff, settle back to sitting.
JUMP = [
    dict(sy=0.93, sx=1.05, head_dy=4),
    dict(sy=0.82, sx=1.12, head_dy=9, tail=-10),
    dict(sy=1.12, sx=0.92, rise=22, paws_up=True, joyful=True, tail=-25),
    dict(sy=1.1, sx=0.93, rise=72, paws_up=True, joyful=True, tail=-30),
    dict(sy=1.06, sx=0.96, rise=114, paws_up=True, joyful=True, tail=-22, head_rot=-4),
    dict(sy=1.02, sx=0.99, rise=142, paws_up=True, joyful=True, tail=-12, head_rot=-6, joy=1),
    dict(rise=158, paws_up=True, joyful=True, tail=0, head_rot=-4, joy=1),
    dict(rise=163, paws_up=True, joyful=True, tail=8, head_rot=3, joy=1),
    dict(rise=158, paws_up=True, joyful=True, tail=14, head_rot=6, joy=1),
    dict(sy=1.02, sx=0.99, rise=140, paws_up=True, joyful=True, tail=18, head_rot=5),
    dict(sy=1.05, sx=0.97, rise=108, paws_up=True, joyful=True, tail=20, head_rot=3),
    dict(sy=1.08, sx=0.95, rise=64, tail=22, joyful=True),
    dict(sy=1.1, sx=0.94, rise=18, tail=18),
    dict(sy=0.8, sx=1.14, head_dy=10, tail=10, dust=1),
    dict(sy=0.88, sx=1.08, head_dy=6, tail=4, dust=2),
    dict(sy=1.05, sx=0.97, head_dy=-2, tail=-3, dust=3),
    dict(sy=0.98, sx=1.01, head_dy=1, tail=-1),
    dict(),
]


def cat_frames():
    top = -(175 + 165 + 40)
    box = (-130, top, 260, 30 - top)
    frames = [dict()] + JUMP
    for i, pose in enumerate(frames, start=1):
        rise = pose.get("rise", 0)
        body = shadow(rise) + cat(f"f{i}", pose) + joy_marks(pose.get("joy", 0), rise)
        body += dust(pose.get("dust", 0))
        what = "sitting still on the path" if i == 1 else f"jump for joy, frame {i}"
        write(f"mibbet_jump_{i:02d}.svg", box, body,
              f"Mibbet {what}; origin at the middle of her feet on the ground.")
    return len(frames)


# ---------------------------------------------------------------------------------------------
# The evening star: frame 1 still, frames 2.. a twinkle.

def star_path(r_out, r_in, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append((r * math.cos(a), r * math.sin(a)))
    d = f"M {f(pts[0][0])} {f(pts[0][1])} "
    # Rounded points: quadratic bends through each corner.
    d = ""
    n = len(pts)
    for i in range(n):
        p0 = pts[i - 1]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        a = (p1[0] + (p0[0] - p1[0]) * 0.12, p1[1] + (p0[1] - p1[1]) * 0.12)
        b = (p1[0] + (p2[0] - p1[0]) * 0.12, p1[1] + (p2[1] - p1[1]) * 0.12)
        d += ("M" if i == 0 else "L") + f" {f(a[0])} {f(a[1])} Q {f(p1[0])} {f(p1[1])} {f(b[0])} {f(b[1])} "
    return d + "Z"


def sparkle(cx, cy, r, fill="#fffbe6", stroke="#f2c34e"):
    w = r * 0.22
    return (f'<path d="M {f(cx)} {f(cy - r)} Q {f(cx + w)} {f(cy - w)} {f(cx + r)} {f(cy)} '
            f'Q {f(cx + w)} {f(cy + w)} {f(cx)} {f(cy + r)} Q {f(cx - w)} {f(cy + w)} {f(cx - r)} {f(cy)} '
            f'Q {f(cx - w)} {f(cy - w)} {f(cx)} {f(cy - r)} Z" fill="{fill}" stroke="{stroke}" '
            f'stroke-width="2.5" {ROUND}/>')


STAR_DEFS = ('<defs><radialGradient id="starglow" cx="0.5" cy="0.5" r="0.5">'
             '<stop offset="0" stop-color="#fff3b8" stop-opacity="0.8"/>'
             '<stop offset="0.5" stop-color="#ffe9a0" stop-opacity="0.3"/>'
             '<stop offset="1" stop-color="#ffe9a0" stop-opacity="0"/></radialGradient></defs>')


def star_frame(scale, glow, turn, sparks):
    body = STAR_DEFS
    body += f'<circle cx="0" cy="0" r="{f(60 * glow)}" fill="url(#starglow)"/>'
    for (ang, dist, r) in sparks:
        a = math.radians(ang)
        body += sparkle(dist * math.cos(a), dist * math.sin(a), r)
    body += (f'<g transform="rotate({f(turn)}) scale({f(scale)})">'
             f'<path d="{star_path(30, 14)}" fill="#ffd95e" stroke="#e2a634" stroke-width="4.5" {ROUND}/>'
             f'<path d="M -7 -6 Q -5 -13 -1.5 -18" fill="none" stroke="#fff5c4" stroke-width="5" {ROUND}/>'
             f'</g>')
    return body


def star_frames():
    box = (-90, -90, 180, 180)
    write("star_01.svg", box, star_frame(1, 0.85, 0, []),
          "The evening star, still; origin at its centre.")
    # A twinkle: the star swells and turns a little while sparkles pop out around it and fade.
    steps = 10
    for i in range(steps):
        t = i / steps
        pulse = math.sin(math.pi * t)
        scale = 1 + 0.28 * pulse
        glow = 0.85 + 0.45 * pulse
        turn = 10 * math.sin(2 * math.pi * t)
        sparks = []
        for k, base in enumerate((-40, 80, 200)):
            ph = (t + k / 3) % 1
            size = 14 * math.sin(math.pi * ph)
            if size > 2:
                sparks.append((base + 30 * ph, 48 + 18 * ph, size))
        write(f"star_{i + 2:02d}.svg", box, star_frame(scale, glow, turn, sparks),
              f"The evening star twinkling, frame {i + 2}; origin at its centre.")
    return steps + 1


# ---------------------------------------------------------------------------------------------
# The touch area over the sitting cat.

def button():
    write("mibbet_button.svg", (-125, -200, 250, 220),
          '<rect x="-120" y="-195" width="240" height="210" rx="70" fill="#ff8fb0"/>',
          "Where a press counts as a tap on Mibbet (shown at alpha 0); origin at her feet.")



# ---------------------------------------------------------------------------------------------
# The evening garden: the gate at the end of the path, the house with lit windows behind it.

def background():
    o = []
    o.append('<defs>'
             '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
             '<stop offset="0" stop-color="#44427d"/><stop offset="0.3" stop-color="#72609e"/>'
             '<stop offset="0.5" stop-color="#c9849a"/><stop offset="0.62" stop-color="#f3b98c"/>'
             '</linearGradient>'
             '<linearGradient id="lawn" x1="0" y1="0" x2="0" y2="1">'
             '<stop offset="0" stop-color="#86ad6a"/><stop offset="1" stop-color="#6f985a"/>'
             '</linearGradient>'
             '<linearGradient id="path" x1="0" y1="0" x2="0" y2="1">'
             '<stop offset="0" stop-color="#e6c99d"/><stop offset="1" stop-color="#f0d6ab"/>'
             '</linearGradient>'
             '<radialGradient id="lampglow" cx="0.5" cy="0.5" r="0.5">'
             '<stop offset="0" stop-color="#ffe7a3" stop-opacity="0.75"/>'
             '<stop offset="1" stop-color="#ffe7a3" stop-opacity="0"/></radialGradient>'
             '<radialGradient id="moonglow" cx="0.5" cy="0.5" r="0.5">'
             '<stop offset="0" stop-color="#fff6d6" stop-opacity="0.55"/>'
             '<stop offset="1" stop-color="#fff6d6" stop-opacity="0"/></radialGradient>'
             '</defs>')
    o.append('<rect x="0" y="0" width="1152" height="768" fill="url(#sky)"/>')
    # Tiny stars in the upper sky (the big one is its own object).
    for (x, y, r) in ((250, 230, 3), (330, 300, 2.2), (700, 215, 2.6), (790, 290, 2), (1090, 215, 3),
                      (1010, 330, 2.2), (860, 350, 1.8), (60, 330, 2.2), (640, 300, 1.8),
                      (1120, 300, 1.8), (420, 240, 2)):
        o.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#fff6d2" fill-opacity="0.9"/>')
    for (x, y, r) in ((770, 240, 7), (1110, 380, 6), (40, 250, 6)):
        o.append(sparkle(x, y, r, "#fff8dc", "#f2d27a"))
    # The moon, a soft crescent low on the left.
    o.append('<g transform="translate(-50 -22)"><circle cx="150" cy="285" r="70" fill="url(#moonglow)"/>'
             '<path d="M 168 245 A 42 42 0 1 0 190 320 A 34 34 0 1 1 168 245 Z" fill="#fff1c2" '
             f'stroke="#e8c877" stroke-width="4" {ROUND}/></g>')
    # Soft evening clouds.
    for (cx, cy, s) in ((560, 260, 1.0), (1000, 420, 0.8)):
        o.append(f'<g transform="translate({cx} {cy}) scale({s})">'
                 '<path d="M -90 20 Q -100 -6 -70 -10 Q -62 -38 -30 -30 Q -10 -56 22 -36 '
                 'Q 56 -44 62 -14 Q 96 -12 90 20 Z" fill="#f4c7c0" fill-opacity="0.55"/></g>')
    # Far hills.
    o.append('<path d="M 0 440 Q 140 380 300 420 Q 460 455 620 410 Q 800 365 960 410 Q 1070 440 1152 '
             '405 L 1152 560 L 0 560 Z" fill="#8a9f8f" stroke="#74897a" stroke-width="4"/>')
    o.append('<path d="M 0 480 Q 200 440 380 470 Q 600 500 820 455 Q 1000 425 1152 460 L 1152 600 '
             'L 0 600 Z" fill="#7fa27a" stroke="#6b8d67" stroke-width="4"/>')
    # Trees on the left of the garden.
    o.append(tree(250, 360, 78))
    o.append(tree(440, 410, 52))
    # The house, behind the gate.
    o.append(f'<g transform="translate({HX - 450} 0)">{house()}</g>')
    # The fence and the gate.
    o.append(fence_and_gate())
    # Lawn and path.
    o.append('<path d="M 0 540 Q 300 525 560 528 L 680 528 Q 900 525 1152 540 L 1152 768 L 0 768 Z" '
             'fill="url(#lawn)"/>')
    o.append(f'<path d="M {GX - 50} 527 L {GX + 50} 527 Q {GX + 62} 600 {GX - 10} 652 '
             f'Q {GX - 80} 705 {GX + 20} 768 L 300 768 Q 330 690 470 636 Q {GX - 110} 580 {GX - 50} 527 Z" '
             'fill="url(#path)" stroke="#cfae80" stroke-width="4"/>')
    for (x, y, rx, ry) in ((760, 545, 14, 5), (725, 572, 16, 6), (782, 580, 15, 6), (690, 612, 18, 7),
                           (520, 650, 20, 7), (610, 668, 19, 7), (440, 700, 22, 8), (700, 700, 20, 8),
                           (560, 735, 24, 8), (370, 748, 22, 7)):
        o.append(f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="#dcbd8e" stroke="#cfae80" '
                 'stroke-width="2.5"/>')
    # Grass tufts and sleepy flowers.
    for (x, y) in ((70, 600), (200, 660), (140, 730), (300, 600), (950, 600), (1030, 590),
                   (880, 655), (240, 720), (960, 740), (1110, 620), (40, 690)):
        o.append(f'<path d="M {x - 10} {y} Q {x - 8} {y - 16} {x - 14} {y - 24} M {x} {y} Q {x} {y - 18} '
                 f'{x + 2} {y - 28} M {x + 10} {y} Q {x + 8} {y - 14} {x + 16} {y - 22}" fill="none" '
                 f'stroke="#5f8a4f" stroke-width="4" {ROUND}/>')
    for (x, y, c, d) in ((120, 640, "#f3b4c4", "#d68a9e"), (260, 610, "#fff4e0", "#d8c6a8"),
                         (180, 700, "#f6d486", "#d9ae55"), (960, 690, "#f3b4c4", "#d68a9e"),
                         (1010, 650, "#fff4e0", "#d8c6a8"), (60, 740, "#c8b4e6", "#9e88c4"),
                         (880, 600, "#f6d486", "#d9ae55"), (330, 660, "#c8b4e6", "#9e88c4")):
        petals = "".join(
            f'<circle cx="{f(x + 7 * math.cos(math.radians(a)))}" cy="{f(y + 7 * math.sin(math.radians(a)))}" '
            f'r="5.5" fill="{c}" stroke="{d}" stroke-width="2"/>' for a in range(0, 360, 72))
        o.append(petals + f'<circle cx="{x}" cy="{y}" r="4" fill="#f0b44c" stroke="#c98a2a" stroke-width="1.5"/>')
    # Fireflies.
    for (x, y) in ((220, 520), (330, 575), (840, 520), (990, 560), (760, 470), (60, 520), (420, 600)):
        o.append(f'<circle cx="{x}" cy="{y}" r="11" fill="#fff2a0" fill-opacity="0.3"/>'
                 f'<circle cx="{x}" cy="{y}" r="3.5" fill="#fff7c2"/>')
    write("background.svg", (0, 0, 1152, 768), "\n".join(o),
          "An evening at Dorran's house: the garden gate at the end of the path, the house with "
          "warm lit windows behind it, moon and stars in the dusk sky.")


HX = 720  # the house's middle
GX = 745  # the middle of the gateway


def house():
    o = []
    # Chimney.
    o.append('<rect x="528" y="222" width="40" height="70" rx="4" fill="#b56f5f" stroke="#8f5244" stroke-width="4.5"/>')
    o.append('<rect x="522" y="214" width="52" height="16" rx="5" fill="#9d5d4f" stroke="#8f5244" stroke-width="4.5"/>')
    # Wall.
    o.append('<path d="M 300 330 L 600 330 L 600 500 L 300 500 Z" fill="#e8cfb4" stroke="#b99a7e" '
             f'stroke-width="5" {ROUND}/>')
    o.append('<path d="M 300 330 L 600 330 L 600 350 L 300 350 Z" fill="#d6b99c"/>')
    # Roof.
    o.append('<path d="M 268 345 Q 262 338 270 330 L 440 205 Q 450 198 460 205 L 630 330 Q 638 338 '
             f'632 345 Z" fill="#c8675a" stroke="#9c4a40" stroke-width="5" {ROUND}/>')
    for y in (250, 285, 318):
        half = (y - 205) * 170 / 125
        o.append(f'<path d="M {f(450 - half + 18)} {y} Q 450 {y + 8} {f(450 + half - 18)} {y}" fill="none" '
                 f'stroke="#a9544a" stroke-width="3.5" {ROUND}/>')
    # Round attic window, lit.
    o.append('<circle cx="450" cy="282" r="22" fill="#ffd97a" stroke="#9c4a40" stroke-width="5"/>')
    o.append(f'<path d="M 450 260 L 450 304 M 428 282 L 472 282" stroke="#9c4a40" stroke-width="4" {ROUND}/>')
    # Warm light spilling from the windows.
    for cx in (360, 540):
        o.append(f'<circle cx="{cx}" cy="410" r="80" fill="url(#lampglow)"/>')
        o.append(window(cx, 410))
    # Door with its lit fan light, and a lamp beside it.
    o.append('<path d="M 420 500 L 420 420 Q 420 382 450 382 Q 480 382 480 420 L 480 500 Z" fill="#b0714a" '
             f'stroke="#7d4e31" stroke-width="5" {ROUND}/>')
    o.append('<path d="M 430 412 Q 432 392 450 392 Q 468 392 470 412 Z" fill="#ffd97a" stroke="#7d4e31" '
             f'stroke-width="3.5" {ROUND}/>')
    o.append('<circle cx="468" cy="452" r="4.5" fill="#f2c14e" stroke="#b98a2a" stroke-width="2"/>')
    o.append('<rect x="405" y="498" width="90" height="12" rx="5" fill="#b3aaa2" stroke="#8a8079" stroke-width="3.5"/>')
    return "\n".join(o)


def window(cx, cy):
    w, h = 70, 66
    x, y = cx - w / 2, cy - h / 2
    o = [f'<rect x="{f(x - 10)}" y="{f(y - 2)}" width="12" height="{h + 4}" rx="3" fill="#7ea58c" '
         f'stroke="#5d8068" stroke-width="3.5"/>',
         f'<rect x="{f(x + w - 2)}" y="{f(y - 2)}" width="12" height="{h + 4}" rx="3" fill="#7ea58c" '
         f'stroke="#5d8068" stroke-width="3.5"/>',
         f'<rect x="{f(x)}" y="{f(y)}" width="{w}" height="{h}" rx="6" fill="#ffd677" stroke="#8a6140" '
         f'stroke-width="5"/>',
         f'<rect x="{f(x + 6)}" y="{f(y + 6)}" width="{w - 12}" height="{h - 12}" rx="4" fill="#ffe7a0"/>',
         f'<path d="M {f(cx)} {f(y)} L {f(cx)} {f(y + h)} M {f(x)} {f(cy)} L {f(x + w)} {f(cy)}" '
         f'stroke="#8a6140" stroke-width="4.5" {ROUND}/>',
         f'<path d="M {f(x + 10)} {f(y + 24)} L {f(x + 24)} {f(y + 10)}" stroke="#fff6d0" '
         f'stroke-width="4" {ROUND}/>',
         f'<rect x="{f(x - 8)}" y="{f(y + h - 2)}" width="{w + 16}" height="14" rx="4" fill="#a86e48" '
         f'stroke="#7d4e31" stroke-width="3.5"/>']
    for i, c in enumerate(("#f3a0b4", "#fff0d8", "#f6d486", "#f3a0b4")):
        o.append(f'<circle cx="{f(x + 6 + i * 19)}" cy="{f(y + h - 4)}" r="6" fill="{c}" '
                 f'stroke="#b98a7a" stroke-width="2"/>')
    return "\n".join(o)


def tree(cx, cy, r):
    o = [f'<rect x="{cx - 11}" y="{cy + 10}" width="22" height="{r * 1.6:.0f}" rx="8" fill="#7a5a44" '
         'stroke="#5d4332" stroke-width="4"/>',
         f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#6d9a68" stroke="#557f52" stroke-width="5"/>',
         f'<path d="M {f(cx - r * 0.55)} {f(cy - r * 0.38)} Q {f(cx - r * 0.42)} {f(cy - r * 0.7)} '
         f'{f(cx - r * 0.1)} {f(cy - r * 0.76)}" fill="none" stroke="#8fbc86" stroke-width="7" {ROUND}/>']
    for (dx, dy) in ((-0.3, 0.25), (0.35, -0.1), (0.05, 0.6)):
        x, y = cx + dx * r, cy + dy * r
        o.append(f'<path d="M {f(x - 12)} {f(y)} q 6 6 12 0 q 6 6 12 0" fill="none" stroke="#557f52" '
                 f'stroke-width="3.5" {ROUND}/>')
    return "\n".join(o)


def picket(x, top, bottom, w=22):
    return (f'<path d="M {f(x)} {f(bottom)} L {f(x)} {f(top + 10)} L {f(x + w / 2)} {f(top)} L {f(x + w)} '
            f'{f(top + 10)} L {f(x + w)} {f(bottom)} Z" fill="#f1e3d6" stroke="#b9a594" '
            f'stroke-width="3.5" {ROUND}/>')


def fence_and_gate():
    o = []
    top, bottom = 462, 540
    left_post, right_post = GX - 72, GX + 72
    # Rails.
    for y in (482, 518):
        o.append(f'<rect x="-10" y="{y}" width="{left_post + 10}" height="10" rx="4" fill="#e4d3c3" '
                 'stroke="#b9a594" stroke-width="3"/>')
        o.append(f'<rect x="{right_post}" y="{y}" width="{1162 - right_post}" height="10" rx="4" '
                 'fill="#e4d3c3" stroke="#b9a594" stroke-width="3"/>')
    x = 4
    while x < left_post - 26:
        o.append(picket(x, top, bottom))
        x += 34
    x = right_post + 70
    while x < 1152:
        o.append(picket(x, top, bottom))
        x += 34
    # The gate, swung open into the garden on its right-hand post.
    for i in range(4):
        xa = right_post + 6 + i * 16
        o.append(f'<path d="M {xa} {548 + i * 9} L {xa} {478 + i * 6} L {xa + 7} {470 + i * 6} L {xa + 14} '
                 f'{480 + i * 6} L {xa + 14} {550 + i * 9} Z" fill="#f6ebe0" stroke="#b9a594" '
                 f'stroke-width="3.5" {ROUND}/>')
    o.append(f'<path d="M {right_post + 4} 494 L {right_post + 70} 512 M {right_post + 4} 530 '
             f'L {right_post + 70} 556" stroke="#d8c4b1" stroke-width="7" {ROUND}/>')
    # Gate posts with round caps.
    for px in (left_post, right_post):
        o.append(f'<rect x="{px - 12}" y="432" width="24" height="112" rx="5" fill="#f1e3d6" '
                 f'stroke="#b9a594" stroke-width="4"/>')
        o.append(f'<circle cx="{px}" cy="426" r="14" fill="#f1e3d6" stroke="#b9a594" stroke-width="4"/>')
    return "\n".join(o)


if __name__ == "__main__":
    n_cat = cat_frames()
    n_star = star_frames()
    button()
    background()
    print(f"cat frames {n_cat}, star frames {n_star}")
