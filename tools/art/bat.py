"""The bat boss: a furry body with big pointed ears, a snout with fangs and
red eyes, and wings of skin stretched between long fingers. Designed facing
+x; the bat faces -z when it flies to +x, so it is written half turned.
Its "flying" clip beats the wings."""

import math

from .files import fresh, save
from .geometry import lerp, smoothstep
from .mesh import Clip, Mesh, Skeleton, Space, along, cycle, ellipsoid, limb, rigid, wave
from .paint import Atlas, Noise, Texel, blend, shade

FUR = (84, 62, 92)
SKIN = (64, 44, 70)
EAR = (170, 110, 130)


def skeleton():
    s = Skeleton()
    s.add("body", (0, 0, 0))
    s.add("head", (14, 6, 0), "body")
    for side, z in (("L", 1), ("R", -1)):
        s.add("arm." + side, (6, 6, 7 * z), "body")
        s.add("hand." + side, (10, 14, 30 * z), "arm." + side)
    return s


def fur(seed):
    noise = Noise(seed, 30, 10)
    coarse = Noise(seed + 1, 6, 4)

    def paint(s, t):
        n = noise(s, t)
        c = shade(FUR, 0.75 + 0.5 * coarse(s, t) * (0.7 + 0.3 * n))
        up = math.cos(2 * math.pi * s)
        c = blend(c, (130, 100, 120), smoothstep(-0.3, -0.8, up) * 0.6)
        return Texel(c, 0.6 * n, 0.1)
    return paint


def face_painter(s, t):
    """The head's poles from the back (t = 0) to the snout (t = 1)."""
    c = FUR
    for eye in (0.2, 0.8):
        d = math.hypot((s - eye) * 3.0, (t - 0.7) * 2.5)
        if d < 0.1:
            c = blend((255, 60, 40), (60, 0, 0), smoothstep(0.03, 0.09, d))
    if t > 0.9:
        c = blend(c, (40, 30, 40), smoothstep(0.9, 0.97, t))
    return Texel(c, 0.0, 0.3, glow=(200, 40, 30) if c[0] > 200 else (0, 0, 0))


def membrane(s, t):
    """The wing skin: dark, with lighter lines where the fingers run."""
    c = shade(SKIN, 0.85 + 0.3 * t)
    rib = smoothstep(0.04, 0.0, abs(((s * 3) % 1.0) - 0.5) - 0.46)
    c = blend(c, (110, 80, 110), 0.6 * rib)
    return Texel(c, 0.4 * rib, 0.35)


def build(root):
    folder = fresh(f"{root}/Enemies/Bat")
    bones = skeleton()
    mesh = Mesh(bones, Space(turned=True))
    atlas = Atlas(64, 64, bump=2.0)
    fur_uv = atlas.region(0.0, 0.0, 0.5, 0.5, fur(81))
    face_uv = atlas.region(0.5, 0.0, 1.0, 0.5, face_painter)
    wing_uv = atlas.region(0.0, 0.5, 0.5, 1.0, membrane)
    ear_uv = atlas.region(0.5, 0.5, 0.75, 1.0, lambda s, t: Texel(blend(FUR, EAR, smoothstep(0.2, 0.8, t)), 0.0, 0.3))
    bone_uv = atlas.region(0.75, 0.5, 1.0, 1.0, lambda s, t: Texel(shade(SKIN, 0.7), 0.0, 0.3))

    mesh.surface(ellipsoid((0, 0, 0), (14, 11, 10)), 14, 10, fur_uv, rigid("body"))
    mesh.surface(ellipsoid((15, 6, 0), (8, 7, 7)), 12, 10, face_uv, rigid("head"))
    mesh.surface(ellipsoid((22, 4, 0), (4.5, 3.5, 3.5)), 8, 6, face_uv, rigid("head"))
    for z in (1, -1):
        side = "L" if z > 0 else "R"
        # Tall pointed ears.
        mesh.surface(limb((13, 11, 4 * z), (10, 24, 7 * z), 4.0, 0.5, cap=0.15, flat=0.45,
                          up_hint=(1, 0, 0)), 8, 6, ear_uv, rigid("head"))
        # Fangs.
        mesh.surface(limb((24, 1.5, 1.5 * z), (24.5, -2.5, 1.5 * z), 0.9, 0.2, cap=0.2), 4, 4, bone_uv,
                     rigid("head"))
        # The arm to the wrist, then three long fingers fanned out along z.
        shoulder, wrist = (6, 6, 7 * z), (10, 14, 30 * z)
        mesh.surface(limb(shoulder, wrist, 2.4, 1.6, cap=0.1), 6, 6, bone_uv,
                     along([("arm." + side, 0.0), ("hand." + side, 1.0)], lambda p, u, v: v))
        tips = [(24, 8, 64 * z), (4, -2, 70 * z), (-14, -6, 52 * z)]
        for tip in tips:
            mesh.surface(limb(wrist, tip, 1.4, 0.6, cap=0.1), 5, 6, bone_uv, rigid("hand." + side))
        # The skin between body, arm and fingers: panels, each a two-sided
        # sheet that sags a little between its edges and scallops at the rim.
        edges = [((8, 4, 6 * z), (-12, -4, 6 * z)), (wrist, tips[0]), (wrist, tips[1]), (wrist, tips[2])]
        panels = [(edges[1], edges[2]), (edges[2], edges[3]), ((wrist, tips[2]), ((4, 5, 7 * z), (-12, -4, 6 * z)))]
        for (a0, a1), (b0, b1) in panels:
            def sheet(u, v, a0=a0, a1=a1, b0=b0, b1=b1):
                # u across the panel from edge a to edge b, v out along them.
                pa, pb = lerp(a0, a1, v), lerp(b0, b1, v)
                p = lerp(pa, pb, u)
                sag = 2.5 * math.sin(math.pi * u) * v - 3.0 * math.sin(math.pi * u) * smoothstep(0.8, 1.0, v)
                return (p[0] - 0.5 * sag, p[1] - sag, p[2])

            def weigh(p, u, v, side=side):
                w = smoothstep(0.0, 0.5, v)
                return [("body", 1 - w), ("hand." + side, w)]
            mesh.surface(sheet, 6, 8, wing_uv, weigh, two_sided=True)
    return save(folder, "Bat", mesh, atlas, [flying()], glow=True)


def flying():
    def pose(t):
        phase = cycle(t, 0.4)
        out = {}
        for side, z in (("L", 1), ("R", -1)):
            out["arm." + side] = ((-45 * wave(phase) * z, 0, 0), (0, 0, 0))
            out["hand." + side] = ((-30 * wave(phase, -0.12) * z, 10 * wave(phase, 0.25) * z, 0), (0, 0, 0))
        out["body"] = ((0, 0, 6 * wave(phase, 0.25)), (0, -3 * wave(phase, 0.25), 0))
        out["head"] = ((0, 0, -5 * wave(phase, 0.25)), (0, 0, 0))
        return out
    return Clip("flying", 0.4, pose, steps=16)
