"""The trampoline: a springy pad in an oval frame, striped red and white
round its rim with a blue mat stretched inside, kept in the 200 x 20 x 100
box its collision box and its squash rest on (the wobble scales its
height)."""

import math

from .files import fresh, save
from .geometry import smoothstep
from .mesh import Mesh, Space, disc
from .paint import Atlas, Texel, blend, shade

BOX = ((-100.0, -10.0, -50.0), (100.0, 10.0, 50.0))


def rim_painter(s, t):
    """s round the rim's tube (0 on top), t round the oval: red and white
    stripes, with the coiled springs drawn dark along the outside."""
    stripe = (t * 16) % 1.0 < 0.5
    c = (220, 50, 50) if stripe else (245, 240, 235)
    up = math.cos(2 * math.pi * s)
    coil = smoothstep(0.25, 0.0, abs(((t * 64) % 1.0) - 0.5)) * smoothstep(0.2, -0.3, up)
    c = blend(c, (70, 70, 80), 0.7 * coil)
    return Texel(shade(c, 0.9 + 0.1 * up), 0.6 * coil, 0.6)


def mat_painter(s, t):
    """The mat, its rim at t = 1: a bright target in the middle."""
    ring = abs(((t * 3) % 1.0) - 0.5) < 0.18
    c = blend((40, 90, 200), (250, 210, 60), 1.0 if ring and t < 0.9 else 0.0)
    weave = 0.5 + 0.5 * math.sin(2 * math.pi * s * 40) * math.sin(math.pi * t * 20)
    return Texel(shade(c, 0.9 + 0.1 * weave), 0.3 * weave, 0.3, glow=shade(c, 0.15) if ring else (0, 0, 0))


def build(root):
    folder = fresh(f"{root}/GameObjects/Trampoline")
    atlas = Atlas(64, 64, bump=2.0)
    rim_uv = atlas.region(0, 0, 1, 0.5, rim_painter)
    mat_uv = atlas.region(0, 0.5, 1, 1, mat_painter)
    mesh = Mesh(None, Space())

    # The oval rim: a tube round an ellipse in the ground plane.
    def rim(u, v):
        a, t = 2 * math.pi * v, 2 * math.pi * u
        tube = 9.0
        x, z = math.cos(a), math.sin(a)
        # The tube's outward direction in the plane: the ellipse's normal.
        nx, nz = x / 91.0, z / 41.0
        length = math.hypot(nx, nz)
        nx, nz = nx / length, nz / length
        return (91.0 * x + tube * math.sin(t) * nx, tube * math.cos(t), 41.0 * z + tube * math.sin(t) * nz)
    mesh.surface(rim, 10, 48, rim_uv)

    def mat(u, v):
        a = 2 * math.pi * u
        return (86.0 * v * math.cos(a), 4.0 - 3.0 * v * v, 37.0 * v * math.sin(a))
    mesh.surface(mat, 32, 6, mat_uv, inside=(0, -20, 0))
    # The mat's underside.
    mesh.surface(disc((0, -3, 0), 1.0, ((86, 0, 0), (0, 0, 37), (0, -1, 0))), 24, 3, mat_uv, inside=(0, 20, 0))
    mesh.fit(*BOX)
    save(folder, "Trampoline", mesh, atlas, glow=True)
