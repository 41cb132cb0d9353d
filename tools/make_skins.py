#!/usr/bin/env python3
"""Writes the skins the shop sells, with nothing but the standard library.

    python3 tools/make_skins.py      (from the repository root)

Each skin is a folder under Assets/Skins/Glow or Assets/Skins/Diffuse with
three files: the icon ("A..." PNG), the skin texture ("B..." PNG, laid over
the character's whole mesh: a diffuse skin is the character's own map,
painted by its model in tools/art, in the skin's colour) and a text file
holding the character's name and the price. Every character has a free skin of each kind, which every
player owns from the start, and two to buy. The files are committed; run
this again only to change them."""

import math
import os
import shutil

from art import frog, pelican, snake
from make_textures import RGBA, value_noise, write_png

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

SIZE = 32
ICON = 32
MODELS = {"Frog": frog, "Pelican": pelican, "Snake": snake}

# name, colour, price: the first of each list is the free one.
DIFFUSE = {
    "Frog": [("Meadow", (80, 190, 70), 0), ("Ember", (230, 110, 40), 12), ("Midnight", (60, 70, 170), 30)],
    "Pelican": [("Chalk", (235, 235, 225), 0), ("Flamingo", (240, 130, 170), 15), ("Storm", (100, 110, 130), 25)],
    "Snake": [("Moss", (90, 160, 60), 0), ("Coral", (230, 90, 80), 10), ("Sand", (220, 190, 120), 20)],
}
GLOW = {
    "Frog": [("Plain", (0, 0, 0), 0), ("Firefly", (255, 230, 80), 8), ("Spirit", (90, 220, 255), 22)],
    "Pelican": [("Plain", (0, 0, 0), 0), ("Dawn", (255, 150, 60), 9), ("Aurora", (110, 255, 170), 24)],
    "Snake": [("Plain", (0, 0, 0), 0), ("Venom", (150, 255, 60), 7), ("Ghost", (200, 160, 255), 21)],
}


def byte(value):
    return max(0, min(255, int(round(value))))


def glow_texture(path, colour, seed):
    """A glow skin: the colour lit in spots over the whole model."""
    shade = value_noise(seed, SIZE, 4)
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            spot = max(0.0, (shade(x, y) - 0.45) / 0.55)
            row += bytes(byte(c * spot) for c in colour) + b"\xff"
        rows.append(bytes(row))
    write_png(path, SIZE, SIZE, RGBA, rows)


def icon(path, colour, glow):
    """The icon: a round swatch of the colour in a light ring; a glow icon
    has a dark middle that the colour shines out of."""
    rows = []
    for y in range(ICON):
        row = bytearray()
        for x in range(ICON):
            d = math.hypot(x + 0.5 - ICON / 2, y + 0.5 - ICON / 2) / (ICON / 2)
            if d > 1.0:
                row += b"\x00\x00\x00\x00"
            elif d > 0.85:
                row += b"\xf0\xf0\xf0\xff"
            elif glow:
                t = min(1.0, d / 0.85)
                dark = (20, 20, 30)
                row += bytes(byte(a + (b - a) * (1 - t) ** 0.5) for a, b in zip(dark, colour or dark)) + b"\xff"
            else:
                row += bytes(colour) + b"\xff"
        rows.append(bytes(row))
    write_png(path, ICON, ICON, RGBA, rows)


def skins(tree, table, glow):
    folder = os.path.join("Assets", "Skins", tree)
    shutil.rmtree(os.path.join(ROOT, folder), ignore_errors=True)
    for seed, (character, entries) in enumerate(table.items()):
        for index, (name, colour, price) in enumerate(entries):
            # The texture's file name is what the save file owns: unique over both trees.
            # The number keeps the rows in the order of the table, the free skin first.
            key = f"{character}{tree}{index}{name}"
            skin_folder = os.path.join(folder, key)
            icon(os.path.join(skin_folder, f"A{key}.png"), colour, glow)
            path = os.path.join(skin_folder, f"B{key}.png")
            if glow:
                glow_texture(path, colour, 100 + 10 * seed + index)
            else:
                # A diffuse skin is the character's own map in the skin's
                # colour, so its eyes, bill and markings stay where they are.
                MODELS[character].skin(colour).write_diffuse(os.path.join(ROOT, path))
            with open(os.path.join(ROOT, skin_folder, f"{key}.txt"), "w") as out:
                out.write(f"{character} {price}\n")


def main():
    skins("Glow", GLOW, True)
    skins("Diffuse", DIFFUSE, False)


if __name__ == "__main__":
    main()
