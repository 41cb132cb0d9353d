"""The booster tube's pieces. Both are drawn many times their size (the
start piece is made 1300 high, so the tube holds the pelican's three lanes,
and the tiles are copies of it) and the camera looks across the tube from
close by, so they are open frames with nothing on the camera's side of the
lanes: the start a double arch round the mouth joined by struts, each tile
an arch with rails along its top and bottom, lit from within. Their boxes
are the ones the tube lays them out by."""

import math

from .files import fresh, save
from .geometry import smoothstep
from .mesh import Mesh, Space, limb, torus
from .paint import Atlas, Texel, blend, shade

START_BOX = ((-30.0, -40.0, -40.0), (30.0, 40.0, 40.0))
TILE_BOX = ((-50.0, -30.0, -30.0), (50.0, 30.0, 30.0))

RING = ((0, 1, 0), (0, 0, 1), (1, 0, 0))   # a ring about x: the tube's way
# The arches leave out the part of the ring toward the camera (+z).
ARCH = (0.46, 1.04)


def behind(angle):
    """Whether a spot at that angle round the ring (in turns) is on the arch."""
    return math.sin(2 * math.pi * angle) < 0.2


def glow_painter(base, light):
    def paint(s, t):
        pulse = 0.5 + 0.5 * math.cos(2 * math.pi * t * 12)
        inner = smoothstep(0.0, -0.6, math.cos(2 * math.pi * s))
        c = blend(base, light, max(pulse * 0.5, inner))
        return Texel(c, 0.3 * pulse, 0.7, glow=shade(light, 0.12 + 0.2 * inner * pulse))
    return paint


def frame_atlas(base, light):
    """Both pieces' atlas: the cyan rings, and their other parts lit in the
    given colours."""
    atlas = Atlas(64, 32, bump=1.5)
    ring_uv = atlas.region(0, 0, 0.5, 1, glow_painter((70, 80, 110), (120, 230, 255)))
    other_uv = atlas.region(0.5, 0, 1, 1, glow_painter(base, light))
    return atlas, ring_uv, other_uv


def build_start(root):
    folder = fresh(f"{root}/GameObjects/BoosterTubeStart")
    atlas, ring_uv, strut_uv = frame_atlas((90, 90, 120), (255, 200, 90))
    mesh = Mesh(None, Space())
    mesh.surface(torus((-24, 0, 0), 34, 6, RING, ARCH), 10, 40, ring_uv)
    mesh.surface(torus((20, 0, 0), 32, 3.5, RING, ARCH), 8, 36, ring_uv)
    for k in range(8):
        if not behind(k / 8):
            continue
        a = 2 * math.pi * k / 8
        y, z = math.cos(a), math.sin(a)
        mesh.surface(limb((-24, 34 * y, 34 * z), (20, 32 * y, 32 * z), 2.5, 2.0, cap=0.1), 6, 4, strut_uv)
    # The height and length matter to the tube; the arch keeps its own depth.
    mesh.fit(*START_BOX, axes=(0, 1))
    save(folder, "BoosterTubeStart", mesh, atlas, glow=True)


def build_tile(root):
    folder = fresh(f"{root}/GameObjects/BoosterTubeTile")
    atlas, ring_uv, rail_uv = frame_atlas((80, 85, 110), (160, 200, 255))
    mesh = Mesh(None, Space())
    mesh.surface(torus((0, 0, 0), 27.5, 2.5, RING, ARCH), 8, 36, ring_uv)
    for y in (27.5, -27.5):
        mesh.surface(limb((-50, y, 0), (50, y, 0), 2.5, 2.5, cap=0.02), 8, 10, rail_uv)
    mesh.fit(*TILE_BOX, axes=(0, 1))
    save(folder, "BoosterTubeTile", mesh, atlas, glow=True)


def build(root):
    build_start(root)
    build_tile(root)
