#!/usr/bin/env python3
"""Draws the art of the tickle page: the cosy living room at home in the evening, the shining
spot over Dorran's tummy.

Run from anywhere: python3 tools/page-art/page3100.py; it writes into assets/art/pages/page3100/.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svg_out import ART, ROUND, f, write_svg  # noqa: E402

HERE = os.path.join(ART, "pages", "page3100")


def write(name, box, body, comment):
    write_svg(HERE, name, box, body, comment)


def sparkle(cx, cy, r, fill="#fffbe6", stroke="#f0b43c", width=3):
    w = r * 0.22
    return (f'<path d="M {f(cx)} {f(cy - r)} Q {f(cx + w)} {f(cy - w)} {f(cx + r)} {f(cy)} '
            f'Q {f(cx + w)} {f(cy + w)} {f(cx)} {f(cy + r)} Q {f(cx - w)} {f(cy + w)} {f(cx - r)} {f(cy)} '
            f'Q {f(cx - w)} {f(cy - w)} {f(cx)} {f(cy - r)} Z" fill="{fill}" stroke="{stroke}" '
            f'stroke-width="{width}" {ROUND}/>')


# ---------------------------------------------------------------------------------------------
# The shining spot: a round burst with a ring of sparkles, the same from every side, so it looks
# right at whatever angle the page turns it.

def highlighter():
    o = ['<defs><radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">'
         '<stop offset="0" stop-color="#fff3b0" stop-opacity="0.95"/>'
         '<stop offset="0.5" stop-color="#ffd966" stop-opacity="0.6"/>'
         '<stop offset="1" stop-color="#ffd966" stop-opacity="0"/></radialGradient></defs>',
         '<circle cx="0" cy="0" r="78" fill="url(#glow)"/>']
    # Soft rays, twelve of them.
    rays = ""
    for i in range(12):
        a = math.radians(i * 30)
        b1, b2 = a - math.radians(5), a + math.radians(5)
        rays += (f"M {f(26 * math.cos(b1))} {f(26 * math.sin(b1))} L {f(72 * math.cos(a))} "
                 f"{f(72 * math.sin(a))} L {f(26 * math.cos(b2))} {f(26 * math.sin(b2))} Z ")
    o.append(f'<path d="{rays}" fill="#fff8d0" fill-opacity="0.7"/>')
    # The ring.
    o.append(f'<circle cx="0" cy="0" r="48" fill="none" stroke="#eeaa2e" stroke-width="10" '
             f'stroke-opacity="0.5" {ROUND}/>')
    o.append(f'<circle cx="0" cy="0" r="48" fill="none" stroke="#fff6c4" stroke-width="5" {ROUND}/>')
    # Sparkles round the ring, big and small by turns.
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        x, y = 48 * math.cos(a), 48 * math.sin(a)
        if i % 2 == 0:
            o.append(sparkle(x, y, 15))
        else:
            o.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="6" fill="#ffffff" stroke="#f0b43c" '
                     f'stroke-width="2.5"/>')
    # The bright heart of the spot.
    o.append('<circle cx="0" cy="0" r="22" fill="#fff8d2" fill-opacity="0.9" stroke="#f3c24e" '
             'stroke-width="3.5"/>')
    o.append(sparkle(0, 0, 19, "#ffffff", "#f0b43c", 3))
    write("highlighter.svg", (-80, -80, 160, 160), "\n".join(o),
          "The shining spot to tap on Dorran's tummy; round, origin at its centre.")



# ---------------------------------------------------------------------------------------------
# The living room.

FLOOR = 540


def background():
    o = ['<defs>'
         '<linearGradient id="wall" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="#e9c9a6"/><stop offset="1" stop-color="#f4dcbd"/></linearGradient>'
         '<linearGradient id="night" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="#3f4179"/><stop offset="1" stop-color="#8a6ea6"/></linearGradient>'
         '<linearGradient id="floor" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="#c08a5c"/><stop offset="1" stop-color="#d39e6c"/></linearGradient>'
         '<radialGradient id="lamplight" cx="0.5" cy="0.5" r="0.5">'
         '<stop offset="0" stop-color="#fff0b8" stop-opacity="0.8"/>'
         '<stop offset="0.45" stop-color="#ffe39a" stop-opacity="0.35"/>'
         '<stop offset="1" stop-color="#ffe39a" stop-opacity="0"/></radialGradient>'
         '</defs>']
    # Wall with soft wallpaper stripes and little dots.
    o.append(f'<rect x="0" y="0" width="1152" height="{FLOOR}" fill="url(#wall)"/>')
    for x in range(0, 1152, 64):
        o.append(f'<rect x="{x + 24}" y="0" width="16" height="{FLOOR}" fill="#e0bb95" fill-opacity="0.35"/>')
    for x in range(0, 1152, 64):
        for y in range(210, FLOOR - 20, 64):
            o.append(f'<circle cx="{x}" cy="{y + (16 if (x // 64) % 2 else 48)}" r="3.5" fill="#d9a97f" '
                     'fill-opacity="0.5"/>')
    # The lamp's warm light on the wall.
    o.append('<circle cx="1000" cy="330" r="260" fill="url(#lamplight)"/>')
    # Picture rail and skirting board.
    o.append('<rect x="-10" y="196" width="1172" height="12" rx="4" fill="#c99a6e" stroke="#a57a52" stroke-width="3"/>')
    o.append(f'<rect x="-10" y="{FLOOR - 22}" width="1172" height="26" rx="4" fill="#f6ead8" '
             'stroke="#cdb293" stroke-width="4"/>')
    # Floor boards.
    o.append(f'<rect x="0" y="{FLOOR}" width="1152" height="{768 - FLOOR}" fill="url(#floor)"/>')
    y = FLOOR + 34
    gap = 34
    while y < 768:
        o.append(f'<path d="M 0 {y} L 1152 {y}" stroke="#a8754b" stroke-width="3"/>')
        gap += 8
        y += gap
    for (x, y1, y2) in ((180, 540, 574), (620, 540, 574), (1000, 540, 574), (380, 574, 616), (860, 574, 616),
                        (120, 616, 666), (560, 616, 666), (980, 616, 666), (300, 666, 724), (760, 666, 724)):
        o.append(f'<path d="M {x} {y1} L {x} {y2}" stroke="#a8754b" stroke-width="3"/>')
    o.append(window(70, 224, 230, 170))
    o.append(frames_on_wall())
    o.append(sofa())
    o.append(side_table(880))
    o.append(floor_lamp(1000))
    o.append(rug())
    write("background.svg", (0, 0, 1152, 768), "\n".join(o),
          "Evening inside Dorran's home: a cosy living room with the sofa, a rug, a lit floor lamp "
          "and the night at the window.")


def window(x, y, w, h):
    o = [f'<rect x="{x - 10}" y="{y - 10}" width="{w + 20}" height="{h + 20}" rx="12" fill="#f7ecdd" '
         'stroke="#c9a57e" stroke-width="5"/>',
         f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="6" fill="url(#night)" stroke="#b38d66" '
         'stroke-width="4"/>']
    # Moon and stars outside.
    mx, my = x + w * 0.72, y + h * 0.32
    o.append(f'<path d="M {f(mx + 6)} {f(my - 26)} A 27 27 0 1 0 {f(mx + 22)} {f(my + 18)} '
             f'A 22 22 0 1 1 {f(mx + 6)} {f(my - 26)} Z" fill="#fff1c2" stroke="#e8c877" stroke-width="3" {ROUND}/>')
    for (dx, dy, r) in ((0.18, 0.2, 2.5), (0.35, 0.55, 2), (0.12, 0.7, 2.2), (0.55, 0.15, 2), (0.85, 0.8, 2.2)):
        o.append(f'<circle cx="{f(x + w * dx)}" cy="{f(y + h * dy)}" r="{r}" fill="#fff6d2"/>')
    o.append(sparkle(x + w * 0.3, y + h * 0.35, 7, "#fff8dc", "#f2d27a", 2))
    # A dark garden hedge at the bottom of the view.
    o.append(f'<path d="M {x} {y + h} L {x} {y + h - 28} Q {x + 30} {y + h - 48} {x + 60} {y + h - 30} '
             f'Q {x + 100} {y + h - 54} {x + 140} {y + h - 30} Q {x + 180} {y + h - 50} {x + w} {y + h - 32} '
             f'L {x + w} {y + h} Z" fill="#4f6a5e"/>')
    # Frame bars.
    o.append(f'<path d="M {x + w / 2} {y} L {x + w / 2} {y + h} M {x} {y + h / 2} L {x + w} {y + h / 2}" '
             f'stroke="#f7ecdd" stroke-width="9" {ROUND}/>')
    o.append(f'<rect x="{x - 18}" y="{y + h + 6}" width="{w + 36}" height="14" rx="5" fill="#f7ecdd" '
             'stroke="#c9a57e" stroke-width="4"/>')
    # Curtains, tied back at the middle of the window.
    for side in (-1, 1):
        edge = x if side < 0 else x + w          # the window's side
        out = edge - side * 44                    # the curtain's outer edge
        top_in = edge + side * 26                 # its inner edge at the top
        pinch = edge - side * 10                  # where the tie gathers it
        foot_in = edge + side * 14                # its inner edge at the bottom
        ty, bottom = y + 104, y + h + 64
        o.append(f'<path d="M {out} {y - 24} L {top_in} {y - 24} Q {top_in} {ty - 50} {pinch} {ty} '
                 f'Q {foot_in} {ty + 60} {foot_in} {bottom} L {out} {bottom} Q {out - side * 4} {ty} {out} {y - 24} Z" '
                 f'fill="#d97a6c" stroke="#b0584c" stroke-width="4" {ROUND}/>')
        for k in (0.33, 0.66):
            fx = out + (pinch - out) * k
            o.append(f'<path d="M {f(fx)} {y - 14} Q {f(fx + side * 3)} {ty - 40} {f(fx)} {ty - 8}" fill="none" '
                     f'stroke="#c0655a" stroke-width="3" {ROUND}/>')
        o.append(f'<path d="M {out + side * 2} {ty - 4} Q {(out + pinch) / 2} {ty + 10} {pinch - side * 2} {ty}" '
                 f'fill="none" stroke="#f2c14e" stroke-width="8" {ROUND}/>')
    o.append(f'<rect x="{x - 60}" y="{y - 30}" width="{w + 120}" height="12" rx="6" fill="#9d7250" '
             'stroke="#7a553a" stroke-width="3"/>')
    return "\n".join(o)


def frames_on_wall():
    o = []
    # A picture of the garden gate and a little one of a cat.
    o.append('<rect x="560" y="236" width="132" height="100" rx="8" fill="#c48a52" stroke="#946338" stroke-width="4"/>')
    o.append('<rect x="572" y="248" width="108" height="76" rx="4" fill="#bfe1ea"/>')
    o.append('<path d="M 572 300 Q 610 284 640 296 Q 662 290 680 298 L 680 324 L 572 324 Z" fill="#9ccc72"/>')
    o.append('<circle cx="656" cy="266" r="9" fill="#ffd86e"/>')
    o.append('<path d="M 596 306 L 596 286 L 612 274 L 628 286 L 628 306 Z" fill="#f3dfc4" stroke="#c8675a" stroke-width="3" stroke-linejoin="round"/>')
    o.append('<rect x="726" y="256" width="76" height="76" rx="38" fill="#b5836a" stroke="#8a5e48" stroke-width="4"/>')
    o.append('<circle cx="764" cy="294" r="28" fill="#f6e7d3"/>')
    o.append('<path d="M 748 306 Q 748 288 754 282 L 752 270 L 762 278 Q 764 277 766 278 L 776 270 L 774 282 '
             'Q 780 288 780 306 Z" fill="#b2abb0" stroke="#5c535a" stroke-width="2.5" stroke-linejoin="round"/>')
    return "\n".join(o)


def sofa():
    o = []
    x0, x1 = 60, 520
    # Back.
    o.append(f'<path d="M {x0 + 20} 470 L {x0 + 20} 398 Q {x0 + 20} 366 {x0 + 56} 366 L {x1 - 56} 366 '
             f'Q {x1 - 20} 366 {x1 - 20} 398 L {x1 - 20} 470 Z" fill="#6f9fb0" stroke="#4f7c8c" stroke-width="5" {ROUND}/>')
    # Cushions on the back.
    mid = (x0 + x1) / 2
    for cx in (mid - 110, mid + 110):
        o.append(f'<path d="M {cx - 100} 470 L {cx - 100} 404 Q {cx - 100} 384 {cx - 80} 384 L {cx + 80} 384 '
                 f'Q {cx + 100} 384 {cx + 100} 404 L {cx + 100} 470 Z" fill="#7fafc0" stroke="#4f7c8c" '
                 f'stroke-width="4" {ROUND}/>')
    # A cushion with a star, and a knitted one.
    o.append(f'<path d="M {x0 + 56} 462 Q {x0 + 46} 420 {x0 + 64} 402 Q {x0 + 100} 396 {x0 + 132} 404 '
             f'Q {x0 + 142} 436 {x0 + 130} 466 Z" fill="#f2c14e" stroke="#c99a2e" stroke-width="4" {ROUND}/>')
    o.append(sparkle(x0 + 94, 434, 16, "#fff6d2", "#c99a2e", 3))
    o.append(f'<path d="M {x1 - 140} 464 Q {x1 - 150} 428 {x1 - 134} 410 Q {x1 - 100} 402 {x1 - 70} 412 '
             f'Q {x1 - 62} 440 {x1 - 72} 468 Z" fill="#e48b8b" stroke="#b8605f" stroke-width="4" {ROUND}/>')
    o.append(f'<path d="M {x1 - 128} 426 L {x1 - 80} 426 M {x1 - 130} 442 L {x1 - 78} 442 M {x1 - 128} 456 '
             f'L {x1 - 80} 456" stroke="#f4b6b0" stroke-width="4" {ROUND}/>')
    # Seat.
    o.append(f'<rect x="{x0 + 24}" y="460" width="{x1 - x0 - 48}" height="46" rx="16" fill="#7fafc0" '
             f'stroke="#4f7c8c" stroke-width="5"/>')
    o.append(f'<path d="M {mid} 464 L {mid} 502" stroke="#4f7c8c" stroke-width="4" {ROUND}/>')
    # Base and feet.
    o.append(f'<rect x="{x0 + 10}" y="500" width="{x1 - x0 - 20}" height="26" rx="10" fill="#5f8d9e" '
             f'stroke="#4f7c8c" stroke-width="5"/>')
    for fx in (x0 + 30, x1 - 48):
        o.append(f'<rect x="{fx}" y="522" width="18" height="20" rx="5" fill="#8a5e3c" stroke="#6a4529" stroke-width="3.5"/>')
    # Arms.
    for ax in (x0, x1 - 52):
        o.append(f'<rect x="{ax}" y="420" width="52" height="104" rx="24" fill="#6f9fb0" stroke="#4f7c8c" stroke-width="5"/>')
        o.append(f'<path d="M {ax + 12} 436 Q {ax + 26} 428 {ax + 40} 436" fill="none" stroke="#9cc6d4" '
                 f'stroke-width="5" {ROUND}/>')
    return "\n".join(o)


def side_table(cx):
    o = [f'<rect x="{cx - 48}" y="440" width="96" height="16" rx="6" fill="#b98356" stroke="#8a5e3c" stroke-width="4"/>',
         f'<path d="M {cx - 36} 454 L {cx - 42} 536 M {cx + 36} 454 L {cx + 42} 536 M {cx - 38} 500 L {cx + 38} 500" '
         f'stroke="#8a5e3c" stroke-width="8" {ROUND}/>',
         # A pot plant.
         f'<path d="M {cx - 22} 406 L {cx + 22} 406 L {cx + 16} 440 L {cx - 16} 440 Z" fill="#d9855f" '
         f'stroke="#a95f3f" stroke-width="4" {ROUND}/>']
    for (ang, ln) in ((-150, 44), (-120, 52), (-90, 58), (-60, 52), (-30, 44)):
        a = math.radians(ang)
        tx, ty = cx + ln * math.cos(a), 404 + ln * math.sin(a)
        nx, ny = -math.sin(a) * 10, math.cos(a) * 10
        o.append(f'<path d="M {cx} 404 Q {f((cx + tx) / 2 + nx)} {f((404 + ty) / 2 + ny)} {f(tx)} {f(ty)} '
                 f'Q {f((cx + tx) / 2 - nx)} {f((404 + ty) / 2 - ny)} {cx} 404 Z" fill="#79a866" '
                 f'stroke="#557f52" stroke-width="3.5" {ROUND}/>')
    return "\n".join(o)


def floor_lamp(cx):
    o = [f'<ellipse cx="{cx}" cy="{FLOOR + 4}" rx="40" ry="10" fill="#7a5a44" stroke="#5d4332" stroke-width="4"/>',
         f'<path d="M {cx} {FLOOR} L {cx} 330" stroke="#7a5a44" stroke-width="10" {ROUND}/>',
         f'<path d="M {cx} {FLOOR} L {cx} 330" stroke="#a47e60" stroke-width="4" {ROUND}/>',
         # The shade, lit from within.
         f'<path d="M {cx - 44} 254 L {cx + 44} 254 L {cx + 72} 336 L {cx - 72} 336 Z" fill="#ffe7a6" '
         f'stroke="#d9a84e" stroke-width="5" {ROUND}/>',
         f'<path d="M {cx - 30} 266 L {cx - 50} 326" stroke="#fff6d6" stroke-width="8" {ROUND}/>',
         f'<path d="M {cx - 72} 336 Q {cx} 350 {cx + 72} 336" fill="none" stroke="#d9a84e" stroke-width="5" {ROUND}/>']
    return "\n".join(o)


def rug():
    o = [f'<ellipse cx="600" cy="672" rx="470" ry="86" fill="#d9826f" stroke="#b0604f" stroke-width="5"/>',
         f'<ellipse cx="600" cy="672" rx="430" ry="70" fill="none" stroke="#f3c98c" stroke-width="8"/>',
         f'<ellipse cx="600" cy="672" rx="370" ry="52" fill="#e6a07a" stroke="#c0745a" stroke-width="3"/>',
         f'<ellipse cx="600" cy="672" rx="300" ry="36" fill="none" stroke="#f6d8a6" stroke-width="5" '
         f'stroke-dasharray="2 18" {ROUND}/>']
    # Tassels at both ends.
    for side in (-1, 1):
        for k in range(-3, 4):
            y = 672 + k * 13
            x = 600 + side * 470 * math.sqrt(max(0.0, 1 - (k * 13 / 86) ** 2))
            o.append(f'<path d="M {f(x)} {y} L {f(x + side * 14)} {y}" stroke="#f3c98c" stroke-width="4" {ROUND}/>')
    return "\n".join(o)


if __name__ == "__main__":
    highlighter()
    background()
