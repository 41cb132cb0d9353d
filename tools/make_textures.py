#!/usr/bin/env python3
"""Writes the renderer's default textures, the stand-in skybox and the small
PNG files the texture tests read, with nothing but the standard library.

    python3 tools/make_textures.py      (from the repository root)

The files are committed; run this again only to change them."""

import math
import os
import random
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

# PNG colour types.
GREY, RGB, PALETTE, GREY_ALPHA, RGBA = 0, 2, 3, 4, 6


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, colour_type, rows, palette=None, transparency=None):
    """rows: one bytes object per image row, top row first, without filter bytes."""
    raw = b"".join(b"\x00" + row for row in rows)
    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    if palette is not None:
        data += chunk(b"PLTE", b"".join(bytes(entry) for entry in palette))
    if transparency is not None:
        data += chunk(b"tRNS", bytes(transparency))
    data += chunk(b"IDAT", zlib.compress(raw, 9))
    data += chunk(b"IEND", b"")
    path = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + ".tmp"
    with open(temporary, "wb") as out:
        out.write(data)
    os.replace(temporary, path)


# Smooth value noise over a size x size square from a cells x cells grid of
# random values, seamless across its edges: at(x, y) answers 0..1.
def value_noise(seed, size, cells):
    rng = random.Random(seed)
    grid = [[rng.random() for _ in range(cells + 1)] for _ in range(cells + 1)]
    for i in range(cells + 1):  # tiles seamlessly
        grid[i][cells] = grid[i][0]
        grid[cells][i] = grid[0][i]

    def at(x, y):
        gx, gy = x / size * cells, y / size * cells
        x0, y0 = int(gx) % cells, int(gy) % cells
        fx, fy = gx - int(gx), gy - int(gy)
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        top = grid[y0][x0] * (1 - fx) + grid[y0][x0 + 1] * fx
        bottom = grid[y0 + 1][x0] * (1 - fx) + grid[y0 + 1][x0 + 1] * fx
        return top * (1 - fy) + bottom * fy
    return at


def solid(path, colour, size=4):
    rows = [bytes(colour) * size for _ in range(size)]
    write_png(path, size, size, RGBA if len(colour) == 4 else RGB, rows)


def skybox(path, size=256):
    """A sky that brightens towards the top, with a pale sun low on the left,
    so that up and down are plain to see."""
    rows = []
    for y in range(size):
        t = y / (size - 1)  # 0 at the top
        row = bytearray()
        for x in range(size):
            r = int(70 + 110 * (1 - t))
            g = int(120 + 90 * (1 - t))
            b = int(200 + 40 * (1 - t))
            d = math.hypot(x - size * 0.3, y - size * 0.65) / (size * 0.08)
            if d < 1.0:
                r, g, b = 250, 240, 200
            row += bytes((min(r, 255), min(g, 255), min(b, 255)))
        rows.append(bytes(row))
    write_png(path, size, size, RGB, rows)


def fixtures():
    """2 x 2 images whose top row is red and white and bottom row green and
    blue (the grey ones: top row white, bottom row black), in each layout the
    loader must turn into RGBA."""
    folder = "tests/rendering/data/"
    red, white, green, blue = (255, 0, 0), (255, 255, 255), (0, 255, 0), (0, 0, 255)
    write_png(folder + "rgb24.png", 2, 2, RGB, [bytes(red + white), bytes(green + blue)])
    write_png(folder + "rgba32.png", 2, 2, RGBA,
              [bytes(red + (255,) + white + (128,)), bytes(green + (255,) + blue + (0,))])
    write_png(folder + "paletted.png", 2, 2, PALETTE, [bytes((0, 1)), bytes((2, 3))],
              palette=[red, white, green, blue])
    write_png(folder + "paletted_alpha.png", 2, 2, PALETTE, [bytes((0, 1)), bytes((2, 3))],
              palette=[red, white, green, blue], transparency=[255, 128, 255, 0])
    write_png(folder + "grey.png", 2, 2, GREY, [bytes((255, 255)), bytes((0, 0))])
    write_png(folder + "grey_alpha.png", 2, 2, GREY_ALPHA, [bytes((255, 255, 255, 128)), bytes((0, 255, 0, 0))])
    path = os.path.join(ROOT, folder + "broken.png")
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\nthis is not an image")


if __name__ == "__main__":
    solid("Assets/Shaders/white.png", (255, 255, 255, 255))
    solid("Assets/Shaders/black.png", (0, 0, 0, 255))
    # A flat tangent-space normal: (0, 0, 1) stored as (128, 128, 255).
    solid("Assets/Shaders/normal.png", (128, 128, 255, 255))
    skybox("Assets/Environment/Forest/testskybox.png")
    fixtures()
