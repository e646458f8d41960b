#!/usr/bin/env python3
"""Draws the pet picture atlas the shop shows: one face per pet of the pet list, in the colour of its
material, with ears by kind (pointed, floppy, long, none).

Usage: tools/sprites/make_pet_atlas.py [asset folder]   (default: assets)
Writes Tamblewick/Sprites/Pet.png and Pet.atlas.json under the asset folder. Standard library only.
"""
import json
import math
import os
import sys
from png import material_colour, write_png

CELL = 128
COLS = 4

# Ear shape by the picture name's kind; anything else gets round ears.
EARS = {"cat": "pointed", "fox": "pointed", "dog": "floppy", "rabbit": "long", "chick": "none", "penguin": "none",
        "panda": "round"}


def colour(asset_dir, key):
    path = os.path.join(asset_dir, key + ".mat.json")
    return material_colour(path)


def face_distance(x, y, ears):
    """Signed distance to the outline of head plus ears (negative inside)."""
    d = math.hypot(x - 64, y - 72) - 40
    for side in (-1, 1):
        ex = 64 + side * 26
        if ears == "pointed":
            # A triangle approximated by a narrowing band above the head.
            t = (y - 14) / 40
            if 0 <= t <= 1:
                d = min(d, abs(x - ex) - t * 16)
        elif ears == "long":
            d = min(d, math.hypot((x - ex) / 0.45, y - 28) - 26)
        elif ears == "floppy":
            d = min(d, math.hypot((x - (64 + side * 40)) / 0.6, y - 66) - 22)
        elif ears == "round":
            d = min(d, math.hypot(x - (64 + side * 32), y - 36) - 13)
    return d


def draw(px, width, ox, oy, rgb, ears):
    dark = tuple(int(v * 0.55) for v in rgb)
    for y in range(CELL):
        for x in range(CELL):
            d = face_distance(x, y, ears)
            c = None
            if d < -3:
                c = rgb
            elif d < 0:
                c = dark
            for ex in (50, 78):
                if math.hypot(x - ex, y - 68) < 6:
                    c = (30, 30, 40)
            if math.hypot(x - 64, y - 84) < 5:
                c = dark
            if c:
                px[(oy + y) * width + ox + x] = (*c, 255)



asset_dir = sys.argv[1] if len(sys.argv) > 1 else "assets"
pets = json.load(open(os.path.join(asset_dir, "Tamblewick/Data/PetCfgData.json"), encoding="utf-8"))["PetCfgs"]
pets = [p for p in pets if "/" not in p["Sprite"]]
rows = (len(pets) + COLS - 1) // COLS
width, height = COLS * CELL, rows * CELL
pixels = [(0, 0, 0, 0)] * (width * height)
sprites = {}
for i, pet in enumerate(pets):
    ox, oy = (i % COLS) * CELL, (i // COLS) * CELL
    kind = pet["Sprite"].split("_")[-1]
    draw(pixels, width, ox, oy, colour(asset_dir, pet["Material"]), EARS.get(kind, "round"))
    sprites[pet["Sprite"]] = [ox, oy, CELL, CELL]
out = os.path.join(asset_dir, "Tamblewick/Sprites")
os.makedirs(out, exist_ok=True)
write_png(os.path.join(out, "Pet.png"), width, height, pixels)
with open(os.path.join(out, "Pet.atlas.json"), "w", encoding="utf-8") as f:
    json.dump({"texture": "Tamblewick/Sprites/Pet", "sprites": sprites}, f, indent=1)
    f.write("\n")
print(f"{len(pets)} pets -> {out}/Pet.png ({width}x{height})")
