"""The portal: a tall rift of swirling light standing between a stone foot
and a stone cap, 30 wide (the width a teleport steps out by), 220 high and
80 deep."""

import math

from .files import fresh, save
from .geometry import smoothstep
from .mesh import Mesh, Space, loft, rounded_box
from .paint import Atlas, Noise, Texel, blend, shade

BOX = ((-15.0, -110.0, -40.0), (15.0, 110.0, 40.0))


def rift_painter(s, t):
    swirl = 0.5 + 0.5 * math.sin(2 * math.pi * (s * 3 + t * 5) + 4 * math.sin(2 * math.pi * t * 2))
    c = blend((120, 40, 200), (200, 160, 255), swirl)
    core = smoothstep(0.6, 1.0, math.cos(2 * math.pi * s) ** 2) * 0.0
    return Texel(c, 0.3 * swirl, 0.8, glow=shade(blend(c, (255, 230, 255), 0.3 * swirl), 0.9 + core))


def stone(seed):
    noise = Noise(seed, 6, 6)
    return lambda s, t: Texel(shade((110, 100, 120), 0.75 + 0.4 * noise(s, t)), 0.5 * noise(s, t), 0.2)


def build(root):
    folder = fresh(f"{root}/GameObjects/Portal")
    atlas = Atlas(64, 64, bump=1.5)
    rift_uv = atlas.region(0, 0, 0.5, 1, rift_painter)
    stone_uv = atlas.region(0.5, 0, 1, 1, stone(93))
    mesh = Mesh(None, Space())

    # The rift: pointed at both ends, a lens in section, rippling.
    def section(u, v):
        a = 2 * math.pi * u
        swell = math.sin(math.pi * v) ** 0.7 * (1 + 0.08 * math.sin(2 * math.pi * v * 5))
        return 13.0 * swell * math.cos(a), 34.0 * swell * math.sin(a)
    mesh.surface(loft(lambda v: (0.0, -96 + 192 * v, 0.0), section, up_hint=(1, 0, 0)), 16, 24, rift_uv)
    for y in (-103.0, 103.0):
        for point, _ in rounded_box((0, y, 0), (15, 7, 36), 4.0):
            mesh.surface(point, 4, 4, stone_uv, inside=(0, y, 0))
    mesh.fit(*BOX)
    save(folder, "Portal", mesh, atlas, glow=True)
