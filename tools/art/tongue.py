"""The frog's tongue pieces (vines hang as chains of the middle piece):
a soft rounded link and a sticky round tip. The game tints them and sizes
them itself, so they are pale and plain."""

import math

from .files import fresh, save
from .mesh import Mesh, Space, ellipsoid, limb
from .paint import Atlas, Texel, shade


def flesh(s, t):
    ridge = 0.5 + 0.5 * math.cos(2 * math.pi * t * 3)
    return Texel(shade((250, 235, 240), 0.85 + 0.15 * ridge), 0.3 * ridge, 0.8)


def build(root):
    for name, shape in (("FrogTongueMiddle", lambda: limb((-20, 0, 0), (20, 0, 0), 7.0, 7.0, cap=0.3)),
                        ("FrogTongueEnd", lambda: ellipsoid((0, 0, 0), (9, 9, 9)))):
        folder = fresh(f"{root}/Character/{name}")
        atlas = Atlas(16, 16, bump=1.5)
        uv = atlas.region(0, 0, 1, 1, flesh)
        mesh = Mesh(None, Space())
        mesh.surface(shape(), 10, 8, uv)
        save(folder, name, mesh, atlas, shine=False)
