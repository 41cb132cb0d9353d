"""The hornet: a dark head with big eyes and feelers, a brown thorax, a
narrow waist and a fat abdomen striped yellow and black ending in a sting,
legs hanging below and two pairs of glassy wings that buzz above it. It
faces +x; its box is the one the levels keep for it."""

import math

from .files import fresh, save
from .geometry import add, smoothstep
from .mesh import Clip, Mesh, Skeleton, Space, along, cycle, ellipse, ellipsoid, limb, loft, rigid, rounded, wave
from .paint import Atlas, Noise, Texel, blend, shade

YELLOW = (246, 206, 36)
BLACK = (28, 24, 22)
BROWN = (120, 64, 30)
WING = (200, 220, 240)

BOX = ((-32.0, -20.0, -20.0), (32.0, 20.0, 20.0))


def skeleton():
    s = Skeleton()
    s.add("body", (8, 2, 0))
    s.add("abdomen", (0, 0, 0), "body")
    s.add("wing.L", (8, 9, 3), "body")
    s.add("wing.R", (8, 9, -3), "body")
    return s


def abdomen_painter(s, t):
    """t from the waist to the sting: black and yellow bands."""
    band = (t * 4.2 + 0.15) % 1.0
    c = YELLOW if band > 0.45 else BLACK
    c = blend(c, BLACK, smoothstep(0.85, 0.95, t))
    up = math.cos(2 * math.pi * s)
    c = shade(c, 0.85 + 0.15 * up)
    return Texel(c, 0.3 * smoothstep(0.05, 0.0, abs(band - 0.45)), 0.6)


def head_painter(s, t):
    """Poles from the back (t = 0) to the face (t = 1): big dark eyes on the
    sides, a yellow face."""
    side = abs(math.sin(2 * math.pi * s))
    up = math.cos(2 * math.pi * s)
    c = blend(BROWN, YELLOW, smoothstep(0.7, 0.95, t))
    if side > 0.55 and 0.25 < t < 0.85 and up > -0.6:
        c = blend((40, 30, 60), (90, 70, 140), 0.3 * up)
    return Texel(c, 0.0, 0.8)


def thorax_painter(seed):
    noise = Noise(seed, 6, 6)
    return lambda s, t: Texel(blend(BROWN, BLACK, 0.3 + 0.4 * noise(s, t)), 0.3 * noise(s, t), 0.4)


def wing_painter(s, t):
    vein = smoothstep(0.06, 0.0, abs(((t * 5) % 1.0) - 0.5)) + smoothstep(0.03, 0.0, abs(s - 0.5))
    c = blend(WING, (120, 110, 100), min(1.0, vein) * 0.6)
    return Texel(c, 0.0, 0.9, glow=shade(WING, 0.25))


def build(root):
    folder = fresh(f"{root}/Enemies/Hornet")
    bones = skeleton()
    mesh = Mesh(bones, Space())
    atlas = Atlas(64, 64, bump=2.0)
    abdomen_uv = atlas.region(0.0, 0.0, 0.5, 0.5, abdomen_painter)
    head_uv = atlas.region(0.5, 0.0, 1.0, 0.5, head_painter)
    thorax_uv = atlas.region(0.0, 0.5, 0.5, 1.0, thorax_painter(24))
    wing_uv = atlas.region(0.5, 0.5, 1.0, 1.0, wing_painter)

    # The abdomen hangs back and down from the waist, fat in the middle.
    def abdomen_spine(v):
        return (-1 - 28 * v, -1 - 9 * v * v, 0.0)
    r = lambda v: (3.0 + 9.5 * math.sin(math.pi * min(1.0, v * 1.05)) ** 0.7) * rounded(v, 0.05, 0.05)
    mesh.surface(loft(abdomen_spine, ellipse(r, r)), 14, 16, abdomen_uv,
                 along([("body", 0.0), ("abdomen", 0.15)], lambda p, u, v: v))
    # The sting.
    mesh.surface(limb((-28, -10, 0), (-35, -14, 0), 1.8, 0.3, cap=0.15), 6, 5, thorax_uv, rigid("abdomen"))
    mesh.surface(ellipsoid((8, 2, 0), (9, 8.5, 8)), 14, 10, thorax_uv, rigid("body"))
    mesh.surface(ellipsoid((21, 2, 0), (7, 7.5, 7.5)), 14, 10, head_uv, rigid("body"))
    for z in (1, -1):
        side = "L" if z > 0 else "R"
        # Feelers.
        mesh.surface(limb((25, 7, 3 * z), (31, 17, 6 * z), 0.9, 0.6, cap=0.2), 5, 5, thorax_uv, rigid("body"))
        # Three legs hanging down and back.
        for k, x in enumerate((13, 8, 3)):
            knee = (x - 2, -7, 9 * z)
            foot = (x - 6 - 3 * k, -17, 10 * z)
            mesh.surface(limb((x, -3, 4 * z), knee, 1.3, 1.0, cap=0.2), 5, 4, thorax_uv, rigid("body"))
            mesh.surface(limb(knee, foot, 1.0, 0.6, cap=0.2), 5, 4, thorax_uv, rigid("body"))
        # Two wings a side, raised in a V above the back.
        for length, sweep, lift in ((26.0, -0.35, 0.55), (19.0, -0.6, 0.45)):
            base = (8, 9, 3 * z)
            reach = (base[0] + length * sweep, base[1] + length * lift, base[2] + length * 0.75 * z)

            def wing_section(u, v, length=length):
                a = 2 * math.pi * u
                c = math.sin(math.pi * min(1.0, v)) ** 0.6
                return 0.5 * math.cos(a) * c, (4.0 + 0.12 * length) * math.sin(a) * c
            mesh.surface(loft(lambda v, base=base, reach=reach: add(base, tuple((reach[i] - base[i]) * v for i in range(3))),
                              wing_section, up_hint=(0, 1, -0.6 * z)),
                         8, 8, wing_uv, rigid("wing." + side))
    mesh.fit(*BOX)
    return save(folder, "Hornet", mesh, atlas, [buzz()], glow=True)


def buzz():
    """The wings beat fast through a wide arc; the abdomen pumps."""
    def pose(t):
        phase = cycle(t, 0.2)
        beat = wave(phase * 3)
        return {
            "wing.L": ((-40 * beat - 10, 0, 0), (0, 0, 0)),
            "wing.R": ((40 * beat + 10, 0, 0), (0, 0, 0)),
            "abdomen": ((0, 0, 5 * wave(phase)), (0, 0, 0)),
            "body": ((0, 0, 0), (0, 1.0 * wave(phase), 0)),
        }
    return Clip("buzz", 0.2, pose, steps=24)
