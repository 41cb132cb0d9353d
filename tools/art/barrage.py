"""The tiles that gates and walls are stacked of, in the 60 x 100 x 80 box
their stacks are laid out by (a barrage scales a tile 2 wide and 1.5 high):
the gate tile a riveted iron block with a glowing lock, the wall tile a
block of cracked stones that the pelican's burst breaks."""

import math

from .files import fresh, save
from .geometry import smoothstep
from .mesh import Mesh, Space, rounded_box
from .paint import Atlas, Noise, Texel, blend, cells, hashed, shade

BOX = ((-30.0, -50.0, -40.0), (30.0, 50.0, 40.0))


def iron_painter(seed):
    noise = Noise(seed, 8, 8)

    def paint(s, t):
        n = noise(s, t)
        c = shade((92, 100, 132), 0.8 + 0.35 * n)
        # A frame round each face and a band across its middle.
        edge = min(s, 1 - s, t, 1 - t)
        frame = smoothstep(0.14, 0.1, edge)
        band = smoothstep(0.07, 0.04, abs(t - 0.5))
        c = blend(c, (150, 120, 70), max(frame, band))
        rivet = 0.0
        for rs, rt in ((0.07, 0.07), (0.93, 0.07), (0.07, 0.93), (0.93, 0.93), (0.3, 0.5), (0.7, 0.5)):
            rivet = max(rivet, smoothstep(0.05, 0.02, math.hypot(s - rs, (t - rt) * 0.6)))
        c = shade(c, 1.0 + 0.4 * rivet)
        # A glowing lock plate in the middle of the face.
        lock = smoothstep(0.1, 0.07, math.hypot(s - 0.5, (t - 0.5) * 0.6))
        glow = (0, 0, 0)
        if lock > 0:
            c = blend(c, (120, 220, 255), lock)
            glow = shade((80, 200, 255), lock)
        return Texel(c, 0.6 * max(frame, band) + 0.8 * rivet - 0.3 * lock, 0.6, glow=glow)
    return paint


def stone_painter(seed):
    noise = Noise(seed, 6, 6)

    def paint(s, t):
        rows = 5
        row = int(t * rows)
        shift = 0.5 * (row % 2)
        bricks = 3
        bs = (s * bricks + shift) % 1.0
        bt = (t * rows) % 1.0
        mortar = smoothstep(0.06, 0.0, min(bs, 1 - bs) * 0.7) + smoothstep(0.08, 0.0, min(bt, 1 - bt))
        tone = hashed(seed, row, int(s * bricks + shift))
        n = noise(s, t)
        c = shade((150, 138, 120), 0.75 + 0.3 * tone + 0.15 * n)
        # Cracks: the edges of a coarse cell pattern.
        d1, _ = cells(seed, s, t, 3, 4, jitter=0.9)
        d2, _ = cells(seed + 5, s, t, 3, 4, jitter=0.9)
        crack = smoothstep(0.06, 0.0, abs(d1 - d2)) * (tone > 0.4)
        c = blend(c, (60, 52, 46), min(1.0, mortar) * 0.8 + crack * 0.7)
        return Texel(c, 0.7 * (1 - min(1.0, mortar)) - 0.5 * crack + 0.2 * n, 0.15)
    return paint


def tile(folder, name, painter, seed, radius):
    fresh(folder)
    atlas = Atlas(64, 64, bump=2.5)
    uv = atlas.region(0, 0, 1, 1, painter(seed))
    mesh = Mesh(None, Space())
    for point, _ in rounded_box((0, 0, 0), (30, 50, 40), radius):
        mesh.surface(point, 8, 12, uv, inside=(0, 0, 0))
    mesh.fit(*BOX)
    save(folder, name, mesh, atlas, glow=painter is iron_painter)


def build(root):
    tile(f"{root}/GameObjects/GateTile", "GateTile", iron_painter, 91, 5.0)
    tile(f"{root}/GameObjects/Wall", "Wall", stone_painter, 92, 7.0)
