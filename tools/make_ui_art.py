#!/usr/bin/env python3
"""Writes the UI images that the shipped overlay and word files name: the
ball icon, a digit, the pause menu's frame and the words, drawn with a small
block font, with nothing but the standard library.

    python3 tools/make_ui_art.py      (from the repository root)

The files are committed; run this again only to change them."""

import math

from make_textures import RGBA, write_png

# A 5 x 7 block font of the letters the words use.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
}


def text_image(path, text, colour, scale=4, glow=False):
    """The text in the block font, one pixel of space between letters, on a
    transparent ground; with glow a soft halo of the colour around it."""
    pad = scale * 2
    width = len(text) * 6 * scale - scale + 2 * pad
    height = 7 * scale + 2 * pad
    ink = [[False] * width for _ in range(height)]
    for i, letter in enumerate(text):
        for gy, line in enumerate(FONT[letter]):
            for gx, bit in enumerate(line):
                if bit != "1":
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        ink[pad + gy * scale + dy][pad + (i * 6 + gx) * scale + dx] = True
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            if ink[y][x]:
                row += bytes(colour) + b"\xff"
                continue
            alpha = 0
            if glow:
                near = sum(ink[ny][nx] for ny in range(max(0, y - pad), min(height, y + pad + 1))
                           for nx in range(max(0, x - pad), min(width, x + pad + 1)))
                alpha = min(160, near * 8)
            row += bytes(colour) + bytes([alpha])
        rows.append(bytes(row))
    write_png(path, width, height, RGBA, rows)


def ball_icon(path, size=32):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
            shade = max(0.0, 1.0 - math.hypot(x - size * 0.35, y - size * 0.35) / size)
            if d <= 1.0:
                row += bytes([255, int(170 + 80 * shade), int(40 + 120 * shade), 255])
            else:
                row += b"\x00\x00\x00\x00"
        rows.append(bytes(row))
    write_png(path, size, size, RGBA, rows)


def frame(path, width, height, fill, border, edge=3):
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            on_edge = x < edge or y < edge or x >= width - edge or y >= height - edge
            row += bytes(border if on_edge else fill)
        rows.append(bytes(row))
    write_png(path, width, height, RGBA, rows)


def main():
    white, gold = (245, 245, 240), (255, 205, 70)
    ball_icon("Assets/UI/BallIcon.png")
    text_image("Assets/UI/Digit0.png", "0", white)
    frame("Assets/UI/PauseFrame.png", 80, 60, (20, 30, 50, 200), (230, 230, 240, 255))
    frame("Assets/UI/PauseTop.png", 60, 12, (60, 80, 130, 230), (230, 230, 240, 255), edge=2)
    text_image("Assets/UI/WordResume.png", "RESUME", white)
    text_image("Assets/UI/WordResumeGlow.png", "RESUME", gold, glow=True)
    text_image("Assets/UI/WordLevel.png", "LEVEL", gold)
    text_image("Assets/UI/WordDone.png", "DONE", gold)
    text_image("Assets/UI/WordPa.png", "PA", white)
    text_image("Assets/UI/WordUsed.png", "USED", white)


if __name__ == "__main__":
    main()
