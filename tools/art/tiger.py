"""The tiger: a long striped body on four legs, a broad head with round
ears, a white muzzle and a jaw that opens, and a long ringed tail. Designed
facing +x; the renderer turns its +x to the world's -x when it runs to +x,
so it is written half turned. Its box is the one the levels keep for it.
"run" is a gallop; "hiss" rears the head, bares the teeth and lashes the
tail."""

import math

from .files import fresh, save
from .geometry import add, curve, smoothstep
from .mesh import Clip, Mesh, Skeleton, Space, along, cycle, ellipse, ellipsoid, keyframes, limb, loft, \
    nearest, rigid, rounded, wave
from .paint import Atlas, Noise, Texel, blend, shade

ORANGE = (236, 128, 32)
WHITE = (246, 238, 224)
BLACK = (28, 22, 20)

BOX = ((-60.0, -30.0, -25.0), (60.0, 30.0, 25.0))

HIPS = (-20.0, 2.0)
SHOULDERS = (18.0, 3.0)


def skeleton():
    s = Skeleton()
    s.add("body", (0, 4, 0))
    s.add("chest", (16, 5, 0), "body")
    s.add("head", (30, 10, 0), "chest")
    s.add("jaw", (37, 5, 0), "head")
    s.add("tail", (-30, 6, 0), "body")
    s.add("tail.tip", (-44, 14, 0), "tail")
    for side, z in (("L", 1), ("R", -1)):
        s.add("fore." + side, (SHOULDERS[0], SHOULDERS[1], 8 * z), "chest")
        s.add("forepaw." + side, (SHOULDERS[0] + 2, -25, 9 * z), "fore." + side)
        s.add("hind." + side, (HIPS[0], HIPS[1], 8 * z), "body")
        s.add("hindpaw." + side, (HIPS[0] - 4, -25, 9 * z), "hind." + side)
    return s


def stripes(seed, density=9.0):
    noise = Noise(seed, 6, 6)

    def paint(s, t):
        up = math.cos(2 * math.pi * s)
        n = noise(s, t)
        c = shade(ORANGE, 0.9 + 0.2 * n)
        # Stripes run round the body, narrowing toward the belly, wavy.
        wob = 0.12 * math.sin(2 * math.pi * (s * 3 + n))
        band = abs(((t * density + wob + 0.3 * n) % 1.0) - 0.5)
        width = 0.16 * smoothstep(-0.6, 0.6, up) + 0.02
        stripe = smoothstep(width, width * 0.5, band)
        c = blend(c, WHITE, smoothstep(-0.35, -0.7, up))
        c = blend(c, BLACK, stripe * smoothstep(-0.8, -0.3, up))
        # Fur streaks along the body for the normal map.
        fur = Noise(seed + 1, 40, 8)(s, t)
        return Texel(c, 0.4 * fur, 0.12)
    return paint


def head_painter(s, t):
    """Poles from the back of the head (t = 0) to the nose (t = 1)."""
    up = math.cos(2 * math.pi * s)
    side = math.sin(2 * math.pi * s)
    c = ORANGE
    # Dark bars over the brow and cheeks.
    if t < 0.75:
        bar = abs(((t * 7 + 0.2 * abs(side)) % 1.0) - 0.5)
        c = blend(c, BLACK, smoothstep(0.12, 0.06, bar) * smoothstep(0.0, 0.5, up + 0.3 * abs(side)))
    # The white muzzle and cheeks.
    c = blend(c, WHITE, smoothstep(0.7, 0.85, t) * smoothstep(0.6, -0.2, up))
    c = blend(c, WHITE, smoothstep(-0.2, -0.6, up) * smoothstep(0.3, 0.6, t))
    # The eyes: amber with a dark rim, high on the sides.
    for eye in (0.2, 0.8):
        d = math.hypot((s - eye) * 3.0, (t - 0.72) * 2.2)
        if d < 0.12:
            c = blend((230, 190, 40), BLACK, smoothstep(0.07, 0.11, d))
            if d < 0.04:
                c = BLACK
    # The nose.
    if t > 0.95 and up > 0.0:
        c = (60, 40, 40)
    return Texel(c, 0.0, 0.2)


def build(root):
    folder = fresh(f"{root}/Enemies/Tiger")
    bones = skeleton()
    mesh = Mesh(bones, Space(turned=True))
    atlas = Atlas(128, 64, bump=1.5)
    body_uv = atlas.region(0.0, 0.0, 0.5, 1.0, stripes(51))
    head_uv = atlas.region(0.5, 0.0, 0.75, 0.5, head_painter)
    leg_uv = atlas.region(0.75, 0.0, 1.0, 0.5, stripes(52, 4.0))
    tail_uv = atlas.region(0.5, 0.5, 0.75, 1.0, stripes(53, 7.0))
    paw_uv = atlas.region(0.75, 0.5, 1.0, 1.0, lambda s, t: Texel(blend(WHITE, ORANGE, 0.55), 0.0, 0.1))

    body_x = curve([(0, -34), (1, 28)])
    body_y = curve([(0, 5), (0.5, 3), (1, 6)])
    body_up = curve([(0, 8), (0.3, 11), (0.7, 12), (1, 11)])
    body_down = curve([(0, 9), (0.3, 10), (0.6, 8), (0.85, 11), (1, 9)])
    body_side = curve([(0, 9), (0.4, 11), (0.8, 12), (1, 10)])

    def section(u, v):
        a = 2 * math.pi * u
        up = math.cos(a)
        c = rounded(v, 0.12, 0.15)
        return (body_up(v) if up > 0 else body_down(v)) * up * c, body_side(v) * math.sin(a) * c
    mesh.surface(loft(lambda v: (body_x(v), body_y(v), 0.0), section), 16, 20, body_uv,
                 nearest(bones, ["tail", "body", "chest"], tails={"chest": (28, 6, 0), "tail": (-34, 5, 0)},
                         falloff=2.0))
    # The head: a broad skull, the muzzle in front and the jaw under it.
    mesh.surface(ellipsoid((34, 12, 0), (13, 11.5, 12)), 14, 12, head_uv, rigid("head"))
    mesh.surface(ellipsoid((46, 8.5, 0), (6.5, 5.5, 7)), 10, 8, head_uv, rigid("head"))
    mesh.surface(ellipsoid((42, 3, 0), (7.5, 2.8, 5.5)), 10, 6, paw_uv, rigid("jaw"))
    for z in (1, -1):
        # Round ears, dark at the back.
        mesh.surface(ellipsoid((30, 24, 7.5 * z), (4, 5, 2)), 8, 6, leg_uv, rigid("head"))
    # The tail: a long S, thick at the root, ringed.
    def tail_spine(v):
        return (-32 - 24 * v, 6 + 12 * math.sin(math.pi * 0.8 * v) + 4 * v, 0.0)
    mesh.surface(loft(tail_spine, ellipse(lambda v: (4.2 - 2.2 * v) * rounded(v, 0.02, 0.08),
                                          lambda v: (4.2 - 2.2 * v) * rounded(v, 0.02, 0.08))), 8, 14, tail_uv,
                 along([("body", 0.0), ("tail", 0.1), ("tail.tip", 0.6)], lambda p, u, v: v))
    for side, z in (("L", 1), ("R", -1)):
        for leg, paw, top, foot in (("fore", "forepaw", (SHOULDERS[0], SHOULDERS[1] - 2), SHOULDERS[0] + 2),
                                    ("hind", "hindpaw", (HIPS[0], HIPS[1]), HIPS[0] - 4)):
            upper = (top[0], top[1], 8 * z)
            ankle = (foot, -25, 9 * z)
            # The hind leg bends back at the hock.
            knee = add(upper, (-3 if leg == "hind" else 1, -16, 0.5 * z))
            mesh.surface(limb(upper, knee, 8.5 if leg == "hind" else 7.5, 5.0, cap=0.25), 8, 8, leg_uv,
                         along([("body" if leg == "hind" else "chest", 0.0), (leg + "." + side, 0.3)],
                               lambda p, u, v: v))
            mesh.surface(limb(knee, ankle, 5.0, 4.0, cap=0.2), 8, 6, leg_uv, rigid(leg + "." + side))
            mesh.surface(ellipsoid(add(ankle, (2.5, -3.0, 0)), (5.0, 2.8, 4.2)), 8, 6, paw_uv,
                         rigid(paw + "." + side))
    mesh.fit(*BOX)
    return save(folder, "Tiger", mesh, atlas, clips())


def gallop(t):
    phase = cycle(t, 0.5)
    pose = {}
    for side, offset in (("L", 0.0), ("R", 0.12)):
        fore = wave(phase, offset)
        hind = wave(phase, offset + 0.5)
        pose["fore." + side] = ((0, 0, 38 * fore), (0, 0, 0))
        pose["forepaw." + side] = ((0, 0, -30 * max(0.0, -wave(phase, offset + 0.2))), (0, 0, 0))
        pose["hind." + side] = ((0, 0, 34 * hind), (0, 0, 0))
        pose["hindpaw." + side] = ((0, 0, 25 * max(0.0, wave(phase, offset + 0.7))), (0, 0, 0))
    pose["body"] = ((0, 0, 5 * wave(phase, 0.25)), (0, 2.5 * abs(wave(phase)), 0))
    pose["chest"] = ((0, 0, -6 * wave(phase, 0.25)), (0, 0, 0))
    pose["head"] = ((0, 0, 4 * wave(phase, 0.5)), (0, 0, 0))
    pose["tail"] = ((0, 0, -15 + 10 * wave(phase)), (0, 0, 0))
    pose["tail.tip"] = ((0, 0, 15 * wave(phase, 0.2)), (0, 0, 0))
    return pose


def rearing():
    pose = {
        "body": ((0, 0, 6), (0, 2, 0)),
        "chest": ((0, 0, 12), (0, 0, 0)),
        "head": ((0, 0, 16), (0, 0, 0)),
        "jaw": ((0, 0, -35), (0, 0, 0)),
        "tail": ((0, 0, 35), (0, 0, 0)),
        "tail.tip": ((0, 0, 30), (0, 0, 0)),
    }
    for side in ("L", "R"):
        pose["fore." + side] = ((0, 0, 22), (0, 0, 0))
        pose["forepaw." + side] = ((0, 0, -25), (0, 0, 0))
        pose["hind." + side] = ((0, 0, -10), (0, 0, 0))
    return pose


def clips():
    snarl = rearing()
    wide = dict(snarl)
    wide["jaw"] = ((0, 0, -42), (0, 0, 0))
    wide["tail.tip"] = ((0, 0, -20), (0, 0, 0))
    return [
        Clip("run", 0.5, gallop, steps=20),
        Clip("hiss", 0.8, keyframes([(0.0, gallop(0.0)), (0.15, snarl), (0.45, wide), (0.6, snarl),
                                     (0.8, snarl)]), steps=16),
    ]
