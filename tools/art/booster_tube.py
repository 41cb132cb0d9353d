"""The booster tube's pieces. Both are drawn many times their size (the
start piece is made 1300 high, so the tube holds the pelican's three lanes)
and the camera looks across the tube, so they are open frames: the start a
double ring round the mouth joined by struts, each tile a hoop with rails
along its top and bottom, all lit from within. Their boxes are the ones the
tube lays them out by."""

import math

from .files import fresh
from .geometry import smoothstep
from .mesh import Mesh, Space, limb, torus
from .paint import Atlas, Texel, blend, shade

START_BOX = ((-30.0, -40.0, -40.0), (30.0, 40.0, 40.0))
TILE_BOX = ((-50.0, -30.0, -30.0), (50.0, 30.0, 30.0))

RING = ((0, 1, 0), (0, 0, 1), (1, 0, 0))   # a ring about x: the tube's way


def glow_painter(base, light):
    def paint(s, t):
        pulse = 0.5 + 0.5 * math.cos(2 * math.pi * t * 12)
        inner = smoothstep(0.0, -0.6, math.cos(2 * math.pi * s))
        c = blend(base, light, max(pulse * 0.5, inner))
        return Texel(c, 0.3 * pulse, 0.7, glow=shade(light, 0.35 + 0.5 * inner * pulse))
    return paint


def build_start(root):
    folder = fresh(f"{root}/GameObjects/BoosterTubeStart")
    atlas = Atlas(64, 32, bump=1.5)
    ring_uv = atlas.region(0, 0, 0.5, 1, glow_painter((70, 80, 110), (120, 230, 255)))
    strut_uv = atlas.region(0.5, 0, 1, 1, glow_painter((90, 90, 120), (255, 200, 90)))
    mesh = Mesh(None, Space())
    mesh.surface(torus((-24, 0, 0), 34, 6, RING), 10, 40, ring_uv)
    mesh.surface(torus((20, 0, 0), 32, 3.5, RING), 8, 36, ring_uv)
    for k in range(8):
        a = 2 * math.pi * k / 8
        y, z = math.cos(a), math.sin(a)
        mesh.surface(limb((-24, 34 * y, 34 * z), (20, 32 * y, 32 * z), 2.5, 2.0, cap=0.1), 6, 4, strut_uv)
    mesh.fit(*START_BOX)
    mesh.write(f"{folder}/BoosterTubeStart.mesh")
    atlas.write(folder, "boostertubestart", glow=True)


def build_tile(root):
    folder = fresh(f"{root}/GameObjects/BoosterTubeTile")
    atlas = Atlas(64, 32, bump=1.5)
    ring_uv = atlas.region(0, 0, 0.5, 1, glow_painter((70, 80, 110), (120, 230, 255)))
    rail_uv = atlas.region(0.5, 0, 1, 1, glow_painter((80, 85, 110), (160, 200, 255)))
    mesh = Mesh(None, Space())
    mesh.surface(torus((0, 0, 0), 27.5, 2.5, RING), 8, 36, ring_uv)
    for y in (27.5, -27.5):
        mesh.surface(limb((-50, y, 0), (50, y, 0), 2.5, 2.5, cap=0.02), 8, 10, rail_uv)
    mesh.fit(*TILE_BOX)
    mesh.write(f"{folder}/BoosterTubeTile.mesh")
    atlas.write(folder, "boostertubetile", glow=True)


def build(root):
    build_start(root)
    build_tile(root)
