"""Texture atlases painted from small functions, in uv space (v up).

An atlas is split into rectangles, one per surface (or shared by several);
each rectangle has a painter(s, t) answering a Texel for the spot s, t of its
surface (s round the surface, t along it, both 0..1). The atlas writes the
four maps the mesh program reads: diffuse, a tangent-space normal map made
from the painted heights, specular and emissive."""

import math
import os
import random
import struct
import zlib


class Texel:
    __slots__ = ("colour", "height", "shine", "glow")

    def __init__(self, colour, height=0.0, shine=0.2, glow=(0, 0, 0)):
        self.colour, self.height, self.shine, self.glow = colour, height, shine, glow


def write_png(path, width, height, rows):
    """rows: one bytes object of RGBA bytes per row, top row first."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def byte(c):
    c = int(round(c))
    return 0 if c < 0 else 255 if c > 255 else c


class Atlas:
    def __init__(self, width, height=None, bump=3.0):
        self.width, self.height = width, height or width
        self.bump = bump
        self.regions = []

    def region(self, x0, y0, x1, y1, painter):
        """A rectangle in shares of the atlas; answers the uv rectangle its
        surface maps onto, kept a texel inside so no neighbour bleeds in."""
        px0, py0 = round(x0 * self.width), round(y0 * self.height)
        px1, py1 = round(x1 * self.width), round(y1 * self.height)
        self.regions.append((px0, py0, px1, py1, painter))
        return ((px0 + 1) / self.width, (py0 + 1) / self.height, (px1 - 1) / self.width, (py1 - 1) / self.height)

    def _paint(self):
        w, h = self.width, self.height
        texels = [[None] * w for _ in range(h)]
        owner = [[-1] * w for _ in range(h)]
        for index, (x0, y0, x1, y1, painter) in enumerate(self.regions):
            for y in range(y0, y1):
                # The texel centres, mapped so the inset uv edges are 0 and 1.
                t = min(1.0, max(0.0, (y + 0.5 - (y0 + 1)) / max(1e-6, (y1 - y0 - 2))))
                row, own = texels[y], owner[y]
                for x in range(x0, x1):
                    s = min(1.0, max(0.0, (x + 0.5 - (x0 + 1)) / max(1e-6, (x1 - x0 - 2))))
                    row[x] = painter(s, t)
                    own[x] = index
        blank = Texel((128, 128, 128), 0.0, 0.0)
        for y in range(h):
            for x in range(w):
                if texels[y][x] is None:
                    texels[y][x] = blank
        return texels, owner

    def _maps(self):
        """The four maps' rows, bottom row first as the game's loader wants
        a file's rows reversed: diffuse, normal, specular, emissive."""
        texels, owner = self._paint()
        w, h = self.width, self.height
        diffuse, normal, specular, emissive = [], [], [], []
        for y in range(h):
            d, n, s, e = bytearray(), bytearray(), bytearray(), bytearray()
            for x in range(w):
                texel = texels[y][x]
                c = texel.colour
                d += bytes((byte(c[0]), byte(c[1]), byte(c[2]), 255))
                # Slopes inside the texel's own rectangle.
                me = owner[y][x]

                def height_at(xx, yy):
                    if 0 <= xx < w and 0 <= yy < h and owner[yy][xx] == me:
                        return texels[yy][xx].height
                    return texel.height
                dx = (height_at(x + 1, y) - height_at(x - 1, y)) * 0.5
                dy = (height_at(x, y + 1) - height_at(x, y - 1)) * 0.5
                nx, ny, nz = -dx * self.bump, -dy * self.bump, 1.0
                k = 1.0 / math.sqrt(nx * nx + ny * ny + nz * nz)
                n += bytes((byte(128 + 127 * nx * k), byte(128 + 127 * ny * k), byte(128 + 127 * nz * k), 255))
                g = byte(255 * texel.shine)
                s += bytes((g, g, g, 255))
                e += bytes((byte(texel.glow[0]), byte(texel.glow[1]), byte(texel.glow[2]), 255))
            diffuse.append(bytes(d))
            normal.append(bytes(n))
            specular.append(bytes(s))
            emissive.append(bytes(e))
        # The grid's rows run up the texture's v; the game's loader puts a
        # file's bottom row at v = 0.
        for rows in (diffuse, normal, specular, emissive):
            rows.reverse()
        return diffuse, normal, specular, emissive

    def write_diffuse(self, path):
        """The diffuse map alone: a skin the shop lays over the model's own."""
        write_png(path, self.width, self.height, self._maps()[0])

    def write(self, folder, name, glow=False, shine=True, bump=True):
        w, h = self.width, self.height
        diffuse, normal, specular, emissive = self._maps()
        write_png(f"{folder}/Diffuse/{name}.png", w, h, diffuse)
        if bump:
            write_png(f"{folder}/Normal/{name}_normal.png", w, h, normal)
        if shine:
            write_png(f"{folder}/Specular/{name}_specular.png", w, h, specular)
        if glow:
            write_png(f"{folder}/Emmisive/{name}_emissive.png", w, h, emissive)


# ---- pattern helpers ----------------------------------------------------------

class Noise:
    """Smooth value noise that wraps round in s (the u seam) and in t."""

    def __init__(self, seed, cells_s, cells_t=None):
        self.cs, self.ct = cells_s, cells_t or cells_s
        rng = random.Random(seed)
        self.grid = [[rng.random() for _ in range(self.cs)] for _ in range(self.ct)]

    def __call__(self, s, t):
        gs, gt = s * self.cs, t * self.ct
        i, j = math.floor(gs), math.floor(gt)
        fs, ft = gs - i, gt - j
        fs, ft = fs * fs * (3 - 2 * fs), ft * ft * (3 - 2 * ft)
        g = self.grid
        i0, i1, j0, j1 = i % self.cs, (i + 1) % self.cs, j % self.ct, (j + 1) % self.ct
        top = g[j0][i0] * (1 - fs) + g[j0][i1] * fs
        bottom = g[j1][i0] * (1 - fs) + g[j1][i1] * fs
        return top * (1 - ft) + bottom * ft


def shade(colour, k):
    return (colour[0] * k, colour[1] * k, colour[2] * k)


def blend(a, b, t):
    t = 0.0 if t < 0 else 1.0 if t > 1 else t
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def hashed(*values):
    """A repeatable 0..1 value for a tuple of integers."""
    h = 2166136261
    for v in values:
        h = ((h ^ (v & 0xFFFFFFFF)) * 16777619) & 0xFFFFFFFF
        h ^= h >> 13
        h = (h * 1274126177) & 0xFFFFFFFF
    return (h & 0xFFFFFF) / float(0x1000000)


def cells(seed, s, t, count_s, count_t, jitter=0.8):
    """Distance to the nearest of a jittered grid of points (wrapping in s):
    answers (distance in cells, the cell's random value)."""
    gs, gt = s * count_s, t * count_t
    i, j = math.floor(gs), math.floor(gt)
    best, value = 9.0, 0.0
    for dj in (-1, 0, 1):
        for di in (-1, 0, 1):
            ci, cj = i + di, j + dj
            wi = ci % count_s
            px = ci + 0.5 + (hashed(seed, wi, cj, 1) - 0.5) * jitter
            py = cj + 0.5 + (hashed(seed, wi, cj, 2) - 0.5) * jitter
            d = math.hypot(gs - px, gt - py)
            if d < best:
                best, value = d, hashed(seed, wi, cj, 3)
    return best, value
