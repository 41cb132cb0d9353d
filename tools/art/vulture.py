"""The vulture and the cannon that fires it.

The vulture: a dark body on broad wings fingered at their tips, a white
ruff, a bald red head on a bare neck and a hooked beak, flying with slow
deep beats. Designed facing +x; its renderer turns +x to the world's -x
when it flies to +x, so it is written half turned.

The cannon: a squat mortar on a riveted base, its barrel raised toward the
side it fires from (the vulture comes out to the left of an upright cannon)
and kicking back on "shot". Its box is the one the cannon's size rests on."""

import math

from .files import fresh, save
from .geometry import add, smoothstep
from .mesh import Clip, Mesh, Skeleton, Space, along, cycle, ellipse, ellipsoid, keyframes, limb, loft, mirrored, \
    rigid, rounded, rounded_box, torus, wave
from .paint import Atlas, Noise, Texel, blend, shade

BROWN = (70, 52, 44)
DARK = (36, 28, 26)
RUFF = (236, 230, 220)
SKIN = (214, 92, 80)
BEAK = (236, 220, 170)


def vulture_skeleton():
    s = Skeleton()
    s.add("body", (0, 0, 0))
    s.add("neck", (16, 4, 0), "body")
    s.add("head", (28, 7, 0), "neck")
    s.add("tail", (-22, 1, 0), "body")
    for side, z in (("L", 1), ("R", -1)):
        s.add("wing." + side, (4, 5, 9 * z), "body")
        s.add("tip." + side, (0, 6, 40 * z), "wing." + side)
    return s


def plumage(seed, base=BROWN):
    noise = Noise(seed, 10, 8)

    def paint(s, t):
        n = noise(s, t)
        row = (t * 12 + 0.3 * math.sin(2 * math.pi * s * 7)) % 1.0
        edge = smoothstep(0.8, 1.0, row)
        c = shade(base, 0.85 + 0.3 * n - 0.25 * edge)
        return Texel(c, 0.5 * edge, 0.1)
    return paint


def wing_painter(s, t):
    lead = -math.sin(2 * math.pi * s)
    across = 0.5 - 0.5 * lead
    c = blend(BROWN, DARK, smoothstep(0.3, 0.6, across) + smoothstep(0.6, 0.8, t))
    vane = smoothstep(0.1, 0.0, abs(((t * 14) % 1.0) - 0.5)) * smoothstep(0.3, 0.6, across)
    c = blend(c, (150, 130, 110), 0.35 * smoothstep(0.0, 0.25, -lead + 0.6) * (1 - t))
    return Texel(shade(c, 1.0 - 0.3 * vane), 0.5 * vane, 0.1)


def head_painter(s, t):
    """Poles from the back of the head (t = 0) to the face (t = 1)."""
    c = blend(SKIN, (170, 60, 60), 0.3 * math.cos(2 * math.pi * s * 3) ** 2)
    for eye in (0.25, 0.75):
        d = math.hypot((s - eye) * 3.0, (t - 0.6) * 2.0)
        if d < 0.1:
            c = blend((250, 200, 60), (20, 16, 16), smoothstep(0.03, 0.07, d))
    return Texel(c, 0.2 * abs(math.sin(30 * t)), 0.3)


def build_vulture(root):
    folder = fresh(f"{root}/Enemies/Vulture")
    bones = vulture_skeleton()
    mesh = Mesh(bones, Space(turned=True))
    atlas = Atlas(64, 64, bump=2.0)
    body_uv = atlas.region(0.0, 0.0, 0.5, 0.5, plumage(61))
    wing_uv = atlas.region(0.0, 0.5, 0.5, 1.0, wing_painter)
    head_uv = atlas.region(0.5, 0.0, 0.75, 0.5, head_painter)
    ruff_uv = atlas.region(0.75, 0.0, 1.0, 0.5, plumage(62, RUFF))
    beak_uv = atlas.region(0.5, 0.5, 0.75, 1.0, lambda s, t: Texel(blend(BEAK, (60, 50, 40), smoothstep(0.75, 0.95, t)),
                                                                   0.0, 0.5))
    finger_uv = atlas.region(0.75, 0.5, 1.0, 1.0, lambda s, t: Texel(shade(DARK, 1.0 + 0.4 * t), 0.0, 0.1))

    def body_section(u, v):
        a = 2 * math.pi * u
        c = rounded(v, 0.25, 0.2)
        r = 10.0 + 2.5 * math.sin(math.pi * v)
        return r * math.cos(a) * c, (9.0 + 2.0 * math.sin(math.pi * v)) * math.sin(a) * c
    mesh.surface(loft(lambda v: (-22 + 40 * v, 1 + 2 * math.sin(math.pi * v), 0.0), body_section), 14, 14, body_uv,
                 along([("tail", 0.0), ("body", 0.3), ("body", 0.85), ("neck", 1.0)], lambda p, u, v: v))
    # The white ruff at the base of the bare neck.
    mesh.surface(torus((16, 4, 0), 5.5, 3.5, ((0, 1, 0), (0, 0, 1), (1, 0.2, 0))), 10, 12, ruff_uv, rigid("neck"))
    mesh.surface(limb((16, 4, 0), (27, 8, 0), 3.4, 3.0, cap=0.1), 8, 6, head_uv,
                 along([("neck", 0.0), ("head", 1.0)], lambda p, u, v: v))
    mesh.surface(ellipsoid((29, 8, 0), (5.5, 4.5, 4.2)), 10, 8, head_uv, rigid("head"))

    def beak_spine(v):
        return (33 + 8 * v, 8.5 - 3.5 * v * v, 0.0)
    mesh.surface(loft(beak_spine, ellipse(lambda v: (2.6 - 1.6 * v) * rounded(v, 0.05, 0.1),
                                          lambda v: (2.0 - 1.2 * v) * rounded(v, 0.05, 0.1))), 8, 8, beak_uv,
                 rigid("head"))
    # A fanned tail.
    mesh.surface(ellipsoid((-26, 1, 0), (9, 2.2, 8)), 10, 6, body_uv, rigid("tail"))

    # The left wing, broad and straight, out along +z; the right is its mirror.
    def wing_spine(v):
        return (4 - 3 * v, 5 + 3 * math.sin(math.pi * v), 9 + 52 * v)

    def wing_section(u, v):
        a = 2 * math.pi * u
        chord = 15 - 5 * v * v
        lead = -math.sin(a)
        c = rounded(v, 0.03, 0.04)
        return (2.4 - 1.2 * v) * (0.5 + 0.5 * lead) * math.cos(a) * c, (chord * math.sin(a) - 1.0) * c
    wing = loft(wing_spine, wing_section)
    for z in (1, -1):
        side = "L" if z > 0 else "R"
        mesh.surface(wing if z > 0 else mirrored(wing), 10, 14, wing_uv,
                     along([("body", 0.0), ("wing." + side, 0.08), ("wing." + side, 0.5), ("tip." + side, 0.62)],
                           lambda p, u, v: v))
        for k in range(5):
            base = (4 - 5.5 * k + 6, 8, 58.0)
            tip = (4 - 7.5 * k + 9, 8, 72.0 - 1.5 * k)
            finger = limb(base, tip, 2.6, 1.0, cap=0.3, flat=0.4)
            mesh.surface(finger if z > 0 else mirrored(finger), 6, 4, finger_uv, rigid("tip." + side))
    return save(folder, "Vulture", mesh, atlas, [flying()])


def flying():
    """Slow, deep beats; the head stays level, the tail steers."""
    def pose(t):
        phase = cycle(t, 0.7)
        out = {}
        for side, z in (("L", 1), ("R", -1)):
            # Forward on the downstroke, back on the way up.
            reach = -12.0 * wave(phase, 0.25)
            out["wing." + side] = ((-32 * wave(phase) * z - 6 * z, reach * z, 0), (0, 0, 0))
            out["tip." + side] = ((-20 * wave(phase, -0.1) * z, 0.4 * reach * z, 0), (0, 0, 0))
        out["body"] = ((0, 0, 0), (0, -2.5 * wave(phase, 0.25), 0))
        out["neck"] = ((0, 0, 4 * wave(phase, 0.3)), (0, 0, 0))
        out["tail"] = ((0, 0, 6 * wave(phase, 0.6)), (0, 0, 0))
        return out
    return Clip("flying", 0.7, pose, steps=21)


# ---- the cannon ---------------------------------------------------------------------

CANNON_BOX = ((-40.0, -40.0, -30.0), (40.0, 80.0, 30.0))
PIVOT = (4.0, 6.0, 0.0)
# The barrel points up and out to -x: the side the vulture comes out on.
AIM = (-0.6, 0.8, 0.0)


def metal(seed, base):
    noise = Noise(seed, 8, 8)

    def paint(s, t):
        n = noise(s, t)
        c = shade(base, 0.8 + 0.35 * n)
        # Rows of rivets.
        rivet = smoothstep(0.35, 0.15, math.hypot(((s * 16) % 1.0) - 0.5, ((t * 4) % 1.0) - 0.5))
        c = shade(c, 1.0 + 0.3 * rivet)
        return Texel(c, 0.8 * rivet + 0.2 * n, 0.5 + 0.3 * n)
    return paint


def build_cannon(root):
    folder = fresh(f"{root}/Enemies/VultureCannon")
    s = Skeleton()
    s.add("base", (0, -40, 0))
    s.add("barrel", PIVOT, "base")
    mesh = Mesh(s, Space())
    atlas = Atlas(64, 64, bump=2.0)
    base_uv = atlas.region(0.0, 0.0, 0.5, 0.5, metal(71, (96, 88, 100)))
    barrel_uv = atlas.region(0.5, 0.0, 1.0, 0.5, metal(72, (70, 70, 84)))
    rim_uv = atlas.region(0.0, 0.5, 0.5, 1.0, metal(73, (180, 140, 60)))
    mouth_uv = atlas.region(0.5, 0.5, 1.0, 1.0, lambda s_, t: Texel((20, 16, 18), 0.0, 0.0, glow=(60, 24, 8)))
    for point, face in rounded_box((0, -25, 0), (36, 15, 28), 6.0):
        mesh.surface(point, 6, 6, base_uv, rigid("base"), inside=(0, -25, 0))
    # The cradle the barrel swings in.
    mesh.surface(torus(PIVOT, 16, 6, ((1, 0, 0), (0, 1, 0), (0, 0, 1))), 10, 16, rim_uv, rigid("base"))
    muzzle = add(PIVOT, tuple(62 * c for c in AIM))
    breech = add(PIVOT, tuple(-10 * c for c in AIM))
    mesh.surface(limb(breech, muzzle, 16.0, 13.0, cap=0.06), 14, 10, barrel_uv, rigid("barrel"))
    mesh.surface(torus(muzzle, 14.5, 4.0, ((0.8, 0.6, 0), (0, 0, 1), AIM)), 10, 16, rim_uv, rigid("barrel"))
    mesh.surface(ellipsoid(add(muzzle, tuple(1.5 * c for c in AIM)), (1.0, 12.0, 12.0),
                           (AIM, (0.8, 0.6, 0), (0, 0, 1))), 10, 6, mouth_uv, rigid("barrel"))
    mesh.fit(*CANNON_BOX)
    return save(folder, "VultureCannon", mesh, atlas, [shot()], glow=True)


def shot():
    """The barrel kicks back along its line and settles; the base squats."""
    back = tuple(-12 * c for c in AIM)
    rest = {}
    kick = {"barrel": ((0, 0, -8), back), "base": ((0, 0, 0), (0, -3, 0))}
    sway = {"barrel": ((0, 0, 4), tuple(0.3 * c for c in back)), "base": ((0, 0, 0), (0, -1, 0))}
    return Clip("shot", 0.6, keyframes([(0.0, rest), (0.22, rest), (0.3, kick), (0.45, sway), (0.6, rest)]),
                steps=18)


def build(root):
    build_cannon(root)
    return build_vulture(root)
