#!/usr/bin/env python3
"""Draws the skin picture atlas (one figure per skin of the skin table, in the colour of its material) and
the movement stick's ring and knob.

Usage: tools/sprites/make_people_atlas.py [asset folder]   (default: assets)
Writes Tamblewick/Sprites/people.png, people.atlas.json, stick.png and stick.atlas.json under the asset
folder. Standard library only.
"""
import json
import math
import os
import sys
from png import material_colour, write_png

CELL = 128
COLS = 4


def colour(asset_dir, name):
    path = os.path.join(asset_dir, "Tamblewick/Materials/people", name + ".mat.json")
    return material_colour(path)


def figure(px, ox, oy, rgb):
    """A round head over a rounded body, a darker outline and two eyes."""
    dark = tuple(int(v * 0.6) for v in rgb)

    def put(x, y, c, a=255):
        px[(oy + y) * width + ox + x] = (*c, a)

    for y in range(CELL):
        for x in range(CELL):
            head = math.hypot(x - 64, y - 42) - 26
            bx, by = abs(x - 64), y - 92
            body = math.hypot(max(bx - 16, 0), max(abs(by) - 18, 0)) - 14
            d = min(head, body)
            if d < -3:
                put(x, y, rgb)
            elif d < 0:
                put(x, y, dark)
            for ex in (54, 74):
                if math.hypot(x - ex, y - 40) < 5:
                    put(x, y, (255, 255, 255))
                if math.hypot(x - ex - 1, y - 41) < 2.5:
                    put(x, y, (20, 20, 30))



asset_dir = sys.argv[1] if len(sys.argv) > 1 else "assets"
skins = json.load(open(os.path.join(asset_dir, "Tamblewick/Config/people.json"), encoding="utf-8"))
names = []
for s in skins:
    if s["Name"] not in names:
        names.append(s["Name"])
rows = (len(names) + COLS - 1) // COLS
width, height = COLS * CELL, rows * CELL
pixels = [(0, 0, 0, 0)] * (width * height)
sprites = {}
for i, name in enumerate(names):
    ox, oy = (i % COLS) * CELL, (i // COLS) * CELL
    figure(pixels, ox, oy, colour(asset_dir, name))
    sprites[name] = [ox, oy, CELL, CELL]
out = os.path.join(asset_dir, "Tamblewick/Sprites")
os.makedirs(out, exist_ok=True)
write_png(os.path.join(out, "people.png"), width, height, pixels)
with open(os.path.join(out, "people.atlas.json"), "w", encoding="utf-8") as f:
    json.dump({"texture": "Tamblewick/Sprites/people", "sprites": sprites}, f, indent=1)
    f.write("\n")
print(f"{len(names)} skins -> {out}/people.png ({width}x{height})")

# The stick: a soft ring and a solid knob, white (the scene tints them).
S = 256
width = 2 * S
stick = [(0, 0, 0, 0)] * (width * S)
for y in range(S):
    for x in range(S):
        d = math.hypot(x - S / 2 + 0.5, y - S / 2 + 0.5)
        ring = max(0.0, min(1.0, (S / 2 - 2 - d))) * (1.0 if d > S / 2 - 14 else 0.35)
        stick[y * width + x] = (255, 255, 255, int(255 * ring))
        knob = max(0.0, min(1.0, S / 2 - 2 - d))
        stick[y * width + S + x] = (255, 255, 255, int(255 * knob))
write_png(os.path.join(out, "stick.png"), width, S, stick)
with open(os.path.join(out, "stick.atlas.json"), "w", encoding="utf-8") as f:
    json.dump({"texture": "Tamblewick/Sprites/stick", "sprites": {"ring": [0, 0, S, S], "knob": [S, 0, S, S]}}, f, indent=1)
    f.write("\n")
print(f"stick -> {out}/stick.png")
