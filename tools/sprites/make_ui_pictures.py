#!/usr/bin/env python3
"""Draws the meta-game screens' pictures: card backgrounds, buttons, key and box icons, sound icons, the
prize wheel disc and its pointer, the slider.

Usage: tools/sprites/make_ui_pictures.py [asset folder]   (default: assets)
Writes one PNG per picture into Tamblewick/Sprites/UI/ under the asset folder. Standard library only.
"""
import json
import math
import os
import sys
from png import write_png

pictures = {}


def shape(name, _ox, _oy, w, h, fn):
    """fn(x, y) -> RGBA or None for pixel coordinates of a w x h picture."""
    px = [(0, 0, 0, 0)] * (w * h)
    for y in range(h):
        for x in range(w):
            c = fn(x, y)
            if c:
                px[y * w + x] = c
    pictures[name] = (w, h, px)


def rounded(w, h, r, fill, border, bw):
    def fn(x, y):
        dx = max(r - x, 0, x - (w - 1 - r))
        dy = max(r - y, 0, y - (h - 1 - r))
        d = math.hypot(dx, dy) - r
        if d > 0:
            return None
        return (*border, 255) if d > -bw else (*fill, 255)
    return fn


def key_icon(col):
    def fn(x, y):
        ring = abs(math.hypot(x - 40, y - 64) - 22) < 9
        bar = 56 <= x <= 112 and 58 <= y <= 70
        teeth = (90 <= x <= 98 or 104 <= x <= 112) and 70 <= y <= 86
        return (*col, 255) if ring or bar or teeth else None
    return fn


def speaker(on):
    def fn(x, y):
        body = 20 <= x <= 44 and 48 <= y <= 80
        cone = 44 <= x <= 70 and abs(y - 64) <= 16 + (x - 44) * 0.9
        c = (60, 170, 90) if on else (200, 70, 60)
        if body or cone:
            return (*c, 255)
        if on:
            for r in (22, 38):
                d = math.hypot(x - 70, y - 64)
                if abs(d - r) < 4 and x > 74 and abs(y - 64) < r * 0.8:
                    return (*c, 255)
        elif 80 <= x <= 116 and 46 <= y <= 82 and (abs((x - 80) - (y - 46)) < 5 or abs((x - 80) - (82 - y)) < 5):
            return (*c, 255)
        return None
    return fn


def wheel(size):
    cols = [(255, 196, 70), (90, 170, 230)]

    def fn(x, y):
        dx, dy = x - size / 2 + 0.5, size / 2 - 0.5 - y
        d = math.hypot(dx, dy)
        if d > size / 2 - 2:
            return None
        if d > size / 2 - 16:
            return (120, 70, 40, 255)
        # Slot i is centred at -36 i degrees clockwise from the top.
        a = (math.degrees(math.atan2(dx, dy)) + 18) % 360
        return (*cols[int(a // 36) % 2], 255)
    return fn


def pointer(x, y):
    return (220, 50, 50, 255) if y < 60 and abs(x - 32) <= (60 - y) * 0.5 else None


shape("card", 0, 0, 128, 128, rounded(128, 128, 24, (255, 246, 228), (214, 190, 150), 6))
shape("card_selected", 128, 0, 128, 128, rounded(128, 128, 24, (255, 226, 150), (240, 150, 40), 10))
shape("btn_buy", 256, 0, 128, 64, rounded(128, 64, 20, (90, 190, 100), (50, 130, 60), 5))
shape("btn_bought", 384, 0, 128, 64, rounded(128, 64, 20, (180, 180, 180), (120, 120, 120), 5))
shape("btn_video", 512, 0, 128, 64, rounded(128, 64, 20, (150, 100, 220), (100, 60, 170), 5))
def video_button(x, y):
    # The video button with a play mark, for buttons that carry no words.
    if abs(y - 32) * 1.15 <= (80 - x) and x >= 52:
        return (255, 255, 255, 255)
    return rounded(128, 64, 20, (150, 100, 220), (100, 60, 170), 5)(x, y)


shape("btn_video_play", 896, 0, 128, 64, video_button)
shape("btn_red", 640, 0, 128, 64, rounded(128, 64, 20, (230, 90, 80), (170, 50, 40), 5))
shape("btn_blue", 768, 0, 128, 64, rounded(128, 64, 20, (80, 150, 230), (40, 100, 180), 5))
shape("key_on", 256, 64, 128, 128, key_icon((250, 200, 50)))
shape("key_off", 384, 64, 128, 128, key_icon((110, 110, 110)))
shape("box", 512, 64, 128, 128, rounded(128, 128, 14, (170, 100, 50), (100, 55, 25), 8))
shape("box_gold", 640, 64, 128, 128, lambda x, y: (255, 200, 40, 255) if math.hypot(x - 64, y - 64) < 52 else None)
shape("sound_on", 0, 128, 128, 128, speaker(True))
shape("sound_off", 128, 128, 128, 128, speaker(False))
shape("pointer", 768, 64, 64, 64, pointer)
shape("wheel", 0, 256, 512, 512, wheel(512))
shape("slider_bar", 512, 256, 256, 32, rounded(256, 32, 14, (220, 210, 190), (150, 130, 100), 3))
shape("slider_fill", 512, 288, 256, 32, rounded(256, 32, 14, (90, 190, 100), (50, 130, 60), 3))
shape("knob", 768, 256, 64, 64, lambda x, y: (255, 255, 255, 255) if math.hypot(x - 31.5, y - 31.5) < 30 else None)



asset_dir = sys.argv[1] if len(sys.argv) > 1 else "assets"
out = os.path.join(asset_dir, "Tamblewick/Sprites/UI")
os.makedirs(out, exist_ok=True)
for name, (w, h, pixels) in pictures.items():
    write_png(os.path.join(out, name + ".png"), w, h, pixels)
print(f"{len(pictures)} pictures -> {out}")
