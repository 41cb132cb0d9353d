"""The snail: a spiral shell, its coil turned to the camera, riding on a
long soft foot that crawls in waves, with the head raised on the front and
two eye stalks. Designed facing +x; the renderer turns its +x to the world's
-x when it crawls to +x, so it is written half turned. Its box is the one
the levels keep for it."""

import math

from .files import fresh, save
from .geometry import add, smoothstep
from .mesh import Clip, Mesh, Skeleton, Space, cycle, ellipsoid, limb, loft, nearest, rigid, rounded, wave
from .paint import Atlas, Noise, Texel, blend, shade

SKIN = (168, 150, 120)
SHELL = (178, 96, 44)
SHELL_LIGHT = (236, 196, 120)

BOX = ((-35.0, -32.5, -30.0), (35.0, 32.5, 30.0))
# The coil's middle: behind the middle of the foot, so the shell sits back.
COIL = (-8.0, 2.0, 0.0)


def skeleton():
    s = Skeleton()
    s.add("body", (0, -22, 0))
    s.add("tail", (-20, -24, 0), "body")
    s.add("neck", (16, -20, 0), "body")
    s.add("head", (28, -8, 0), "neck")
    s.add("shell", COIL, "body")
    return s


def skin_painter(seed):
    noise = Noise(seed, 10, 6)

    def paint(s, t):
        up = math.cos(2 * math.pi * s)
        n = noise(s, t)
        c = shade(SKIN, 0.8 + 0.3 * n)
        c = blend(c, (110, 96, 80), smoothstep(0.2, 0.9, up) * 0.5)
        # Wrinkles across the foot.
        wrinkle = abs(math.sin(math.pi * t * 22 + 3 * n))
        return Texel(shade(c, 0.92 + 0.08 * wrinkle), 0.5 * wrinkle + 0.3 * n, 0.75)
    return paint


def shell_painter(s, t):
    """s round the coiled tube, t from the coil's heart outward: growth
    lines across the tube and a pale band spiralling with it."""
    growth = abs(math.sin(math.pi * t * 40))
    # The side facing out of the coil is pale; the seam against the whorl
    # inside it is dark.
    band = smoothstep(0.2, 0.0, abs(((s + 0.25) % 1.0) - 0.5)) + smoothstep(0.15, 0.0, abs(s - 0.75)) * 0.0
    seam = smoothstep(0.12, 0.0, abs(((s + 0.75) % 1.0) - 0.5))
    c = blend(SHELL, SHELL_LIGHT, 0.6 * band)
    c = blend(c, (120, 60, 30), 0.3 * smoothstep(0.2, 0.0, abs(((s * 3) % 1.0) - 0.5)))
    c = shade(c, (0.85 + 0.15 * growth) * (1 - 0.6 * seam))
    return Texel(c, 0.6 * growth - 0.8 * seam, 0.5)


def eye_painter(s, t):
    return Texel(blend((20, 18, 16), (200, 200, 190), smoothstep(0.8, 0.95, t) * 0.3), 0.0, 0.9)


def build(root):
    folder = fresh(f"{root}/Enemies/Snail")
    bones = skeleton()
    mesh = Mesh(bones, Space(turned=True))
    atlas = Atlas(64, 64, bump=2.5)
    skin_uv = atlas.region(0.0, 0.0, 0.5, 1.0, skin_painter(31))
    shell_uv = atlas.region(0.5, 0.0, 1.0, 0.75, shell_painter)
    eye_uv = atlas.region(0.5, 0.75, 1.0, 1.0, eye_painter)

    # The foot: flat underneath, rising into the neck and head at the front.
    def foot_spine(v):
        x = -36 + 66 * v
        y = -25 + 14 * smoothstep(0.62, 1.0, v) ** 1.3
        return (x, y, 0.0)

    def foot_section(u, v):
        a = 2 * math.pi * u
        up = math.cos(a)
        c = rounded(v, 0.25, 0.12)
        height = 6.0 + 3.0 * smoothstep(0.6, 0.9, v)
        r = height if up > 0 else 5.0 * (1 - 0.3 * smoothstep(0.7, 1.0, v))
        width = 11.0 - 2.0 * smoothstep(0.7, 1.0, v)
        return r * up * c, width * math.sin(a) * c
    mesh.surface(loft(foot_spine, foot_section), 14, 20, skin_uv,
                 nearest(bones, ["tail", "body", "neck", "head"],
                         tails={"head": (34, -6, 0)}, falloff=3.0))

    # The shell: a tube wound round a growing spiral, each whorl just
    # touching the one inside it, its coil axis along z (to the camera).
    turns, growth, outer = 2.6, 2.3, 25.0
    share = (growth - 1) / (growth + 1)
    path_end = outer / (1 + share)

    def path_radius(v):
        return path_end * growth ** (-(1 - v) * turns)

    def coil(v):
        angle = 2 * math.pi * turns * v
        radius = path_radius(v)
        return (COIL[0] - radius * math.sin(angle), COIL[1] + radius * math.cos(angle), -2.0 + 4.0 * v)

    def coil_section(u, v):
        a = 2 * math.pi * u
        r = share * path_radius(v) * rounded(v, 0.01, 0.02)
        return 1.5 * r * math.cos(a), r * math.sin(a)
    mesh.surface(loft(coil, coil_section, up_hint=lambda v: (0.0, 0.0, 1.0)), 12, 48, shell_uv, rigid("shell"))

    # Eye stalks with their eyes, and the two short feelers under them.
    for z in (1, -1):
        base = (28, -4, 3 * z)
        eye = (33, 14, 7 * z)
        mesh.surface(limb(base, eye, 2.2, 1.5, cap=0.1), 6, 6, skin_uv, rigid("head"))
        mesh.surface(ellipsoid(add(eye, (0.5, 1.0, 0.3 * z)), (2.8, 2.8, 2.8)), 8, 6, eye_uv, rigid("head"))
        mesh.surface(limb((32, -9, 3 * z), (38, -11, 6 * z), 1.6, 0.8, cap=0.2), 5, 5, skin_uv, rigid("head"))
    mesh.fit(*BOX)
    return save(folder, "Snail", mesh, atlas, [crawl()])


def crawl():
    """A wave runs along the foot: the front reaches, the tail draws up;
    the head nods and the eye stalks sway."""
    def pose(t):
        phase = cycle(t, 1.0)
        return {
            "body": ((0, 0, 0), (0, 0.6 * wave(phase, 0.25), 0)),
            "neck": ((0, 0, 4 * wave(phase)), (2.5 * wave(phase), 0, 0)),
            "head": ((6 * wave(phase, 0.3), 8 * wave(phase, 0.1), -6 * wave(phase, 0.2)), (0, 0, 0)),
            "tail": ((0, 0, -3 * wave(phase, 0.5)), (-2.5 * wave(phase, 0.5), 0, 0)),
            "shell": ((3 * wave(phase, 0.15), 0, 3 * wave(phase, 0.4)), (0, 0.8 * wave(phase, 0.4), 0)),
        }
    return Clip("crawl", 1.0, pose, steps=24)
