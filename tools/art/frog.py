"""The frog: a squat body tilted up to a wide head, big eyes on top, a wide
mouth line where the tongue leaves, short front legs and folded hind legs
with long webbed feet. Designed in world units facing +x; the game draws it
at a scale of 1.3 and turns it to face +z when it faces right."""

import math

from .files import fresh, save
from .geometry import add, curve, normalize, smoothstep
from .mesh import Clip, Mesh, Skeleton, Space, along, cycle, ellipsoid, keyframes, limb, loft, rounded, wave
from .paint import Atlas, Noise, Texel, blend, cells, shade

SCALE = 1.3

GOLD = (236, 180, 40)


class Palette:
    """The frog's skin colours; a diffuse skin from the shop swaps them."""

    def __init__(self, skin=(96, 186, 62)):
        self.skin = skin
        self.dark = shade(skin, 0.42)
        self.belly = blend(skin, (250, 240, 170), 0.8)
        self.fold = blend(skin, (255, 250, 150), 0.45)
        self.lip = blend(skin, (255, 255, 200), 0.3)


FROG = Palette()

# The body's line from the rump (v = 0) to the snout (v = 1): x, the
# centre's height, the half heights above and below it and the half width.
BODY_X = curve([(0, -31), (0.5, 4), (1, 34)])
BODY_Y = curve([(0, -6), (0.3, 4), (0.55, 9), (0.8, 11), (1, 9)])
BODY_UP = curve([(0, 12), (0.25, 17), (0.5, 15), (0.75, 11), (1, 7)])
BODY_DOWN = curve([(0, 12), (0.3, 14), (0.6, 12), (0.85, 8), (1, 5)])
BODY_SIDE = curve([(0, 14), (0.3, 20), (0.6, 19), (0.8, 17), (1, 11)])

EYE = (17.0, 23.0, 10.5)
EYE_RADIUS = 8.0


def skeleton():
    s = Skeleton()
    s.add("body", (0, 2, 0))
    s.add("head", (14, 9, 0), "body")
    s.add("throat", (24, 2, 0), "head")
    for side, z in (("L", 1), ("R", -1)):
        s.add("thigh." + side, (-16, -2, 14 * z), "body")
        s.add("shin." + side, (4, -13, 23 * z), "thigh." + side)
        s.add("foot." + side, (-22, -25, 21 * z), "shin." + side)
        s.add("arm." + side, (16, 1, 11 * z), "body")
        s.add("hand." + side, (20, -28, 15 * z), "arm." + side)
    return s


# ---- textures --------------------------------------------------------------

SPOTS = 11


def skin_texel(p, s, t, noise, spots=True, belly=True):
    """Green above, cream below, dark spots and warts on the back."""
    up = math.cos(2 * math.pi * s)
    n = noise(s, t)
    colour = blend(p.skin, shade(p.skin, 0.8), n)
    height = 0.25 * n
    if spots:
        d, value = cells(SPOTS, s, t, 8, 6)
        if value > 0.45 and d < 0.32 and up > -0.2:
            colour = blend(colour, p.dark, smoothstep(0.32, 0.2, d))
        w, _ = cells(5, s, t, 18, 14)
        height += 0.6 * smoothstep(0.3, 0.0, w) * max(0.0, up)
    if belly:
        colour = blend(colour, p.belly, smoothstep(-0.25, -0.55, up) + 0.1 * n)
    return colour, height, up


def body_painter(p, seed):
    noise = Noise(seed, 8, 6)

    def paint(s, t):
        colour, height, up = skin_texel(p, s, t, noise)
        # The light fold along each side of the back.
        side = abs(math.sin(2 * math.pi * s))
        if 0.2 < t < 0.8 and up > 0:
            fold = smoothstep(0.08, 0.0, abs(up - 0.55))
            colour = blend(colour, p.fold, fold * 0.7)
            height += fold * 0.5
        # The mouth: a dark line from the snout back past the eye, just
        # below the middle of the head's side.
        if t > 0.58:
            line = -0.05 - 0.1 * (1 - t)
            width = 0.05 + 0.03 * smoothstep(0.6, 0.7, t) - 0.02 * smoothstep(0.9, 1.0, t)
            m = smoothstep(width, width * 0.3, abs(up - line)) * smoothstep(0.58, 0.66, t)
            colour = blend(colour, (50, 30, 30), m)
            height -= 0.6 * m
            # The lip above it catches the light.
            lip = smoothstep(0.06, 0.0, abs(up - line - width * 1.4)) * side
            colour = blend(colour, p.lip, 0.5 * lip * smoothstep(0.62, 0.72, t))
        # Nostrils near the tip of the snout.
        if t > 0.93 and up > 0.5:
            for z in (0.18, 0.82):
                d = math.hypot((s - z) * 3.0, (t - 0.965) * 2.5)
                if d < 0.08:
                    colour = shade(colour, 0.3)
                    height -= 0.4
        return Texel(colour, height, 0.55 + 0.2 * noise(t, s))
    return paint


def eye_painter(p):
    return lambda s, t: eye_texel(p, s, t)


def eye_texel(p, s, t):
    """The eyeball's outer pole (t = 1) looks out: a black slit pupil in a
    gold iris, ringed by the green lid."""
    r = 1.0 - t
    colour = blend(GOLD, (170, 110, 20), smoothstep(0.1, 0.45, r))
    # Dark flecks in the iris.
    colour = shade(colour, 0.85 + 0.15 * math.sin(40 * s))
    pupil_w = 0.34 * abs(math.cos(2 * math.pi * s)) + 0.15 * abs(math.sin(2 * math.pi * s))
    if r < pupil_w * 0.55:
        colour = (12, 10, 10)
    glint = smoothstep(0.1, 0.02, math.hypot(r * math.cos(2 * math.pi * s) - 0.14, r * math.sin(2 * math.pi * s) - 0.12))
    colour = blend(colour, (255, 255, 240), glint)
    lid = smoothstep(0.5, 0.6, r)
    colour = blend(colour, p.skin, lid)
    return Texel(colour, 0.0 if lid < 0.5 else 0.3, 0.95 - 0.6 * lid, glow=shade(colour, 0.15 * (1 - lid)))


def leg_painter(p, seed, bands=3, belly=True):
    noise = Noise(seed, 8, 4)

    def paint(s, t):
        colour, height, up = skin_texel(p, s, t, noise, spots=False, belly=belly)
        # Dark bars across the legs.
        bar = smoothstep(0.25, 0.05, abs(((t * bands) % 1.0) - 0.5)) * smoothstep(-0.3, 0.2, up)
        colour = blend(colour, p.dark, 0.75 * bar)
        return Texel(colour, height, 0.5)
    return paint


def toe_painter(p):
    return lambda s, t: toe_texel(p, s, t)


def toe_texel(p, s, t):
    up = math.cos(2 * math.pi * s)
    colour = blend(p.skin, p.belly, smoothstep(0.2, -0.6, up))
    colour = blend(colour, (210, 200, 120), smoothstep(0.8, 1.0, t))
    return Texel(colour, 0.0, 0.5)


# ---- the mesh ----------------------------------------------------------------

def paint_atlas(p=FROG):
    """The frog's atlas, its rectangles named by the surfaces they paint."""
    atlas = Atlas(128, 128, bump=2.5)
    uv = {
        "body": atlas.region(0.0, 0.0, 1.0, 0.5, body_painter(p, 17)),
        "eye": atlas.region(0.0, 0.5, 0.25, 0.75, eye_painter(p)),
        "thigh": atlas.region(0.25, 0.5, 0.5, 0.75, leg_painter(p, 3, 2)),
        "shin": atlas.region(0.5, 0.5, 0.75, 0.75, leg_painter(p, 4, 3)),
        "foot": atlas.region(0.75, 0.5, 1.0, 0.75, leg_painter(p, 5, 2)),
        "arm": atlas.region(0.0, 0.75, 0.25, 1.0, leg_painter(p, 6, 2, belly=False)),
        "toe": atlas.region(0.25, 0.75, 0.5, 1.0, toe_painter(p)),
    }
    return atlas, uv


def skin(colour):
    """A diffuse skin: the frog's own map in another colour."""
    return paint_atlas(Palette(colour))[0]


def build_mesh(uv):
    bones = skeleton()
    mesh = Mesh(bones, Space(unit=1.0 / SCALE))
    body_uv, eye_uv, thigh_uv, shin_uv = uv["body"], uv["eye"], uv["thigh"], uv["shin"]
    foot_uv, arm_uv, toe_uv = uv["foot"], uv["arm"], uv["toe"]

    def spine(v):
        return (BODY_X(v), BODY_Y(v), 0.0)

    def section(u, v):
        a = 2 * math.pi * u
        c = rounded(v, 0.14, 0.1)
        up = math.cos(a)
        r = BODY_UP(v) if up > 0 else BODY_DOWN(v)
        # A flatter back and a round belly: the section squares off on top.
        side = math.sin(a)
        bulge = 1.0 + 0.12 * max(0.0, up) * (1 - abs(side))
        return r * up * c * bulge, BODY_SIDE(v) * side * c

    body_weights = along([("body", 0.45), ("head", 0.65)], lambda p, u, v: v)

    def body_weigh(p, u, v):
        pairs = body_weights(p, u, v)
        # The throat under the head swells as the frog breathes.
        throat = smoothstep(0.6, 0.8, v) * smoothstep(-0.3, -0.8, math.cos(2 * math.pi * u)) * \
            smoothstep(1.0, 0.9, v)
        if throat > 0:
            pairs = [(b, w * (1 - throat)) for b, w in pairs] + [("throat", throat)]
        return pairs
    mesh.surface(loft(spine, section, up_hint=(0, 1, 0)), 20, 24, body_uv, body_weigh)

    for z in (1, -1):
        side = "L" if z > 0 else "R"
        # Eyes: the outer pole looks out, a little forward and up.
        axis = normalize((0.35, 0.5, z))
        up = normalize((0.0, 1.0, -0.5 * z))
        third = normalize((axis[1] * up[2] - axis[2] * up[1], axis[2] * up[0] - axis[0] * up[2],
                           axis[0] * up[1] - axis[1] * up[0]))
        centre = (EYE[0], EYE[1], EYE[2] * z)
        mesh.surface(ellipsoid(centre, (EYE_RADIUS, EYE_RADIUS, EYE_RADIUS), (axis, up, third)), 12, 10, eye_uv,
                     lambda p, u, v: [("head", 1.0)])

        hip, knee, ankle = (bones.head("thigh." + side), bones.head("shin." + side), bones.head("foot." + side))
        toe_base = (4, -31, 21 * z)
        shoulder, wrist = bones.head("arm." + side), bones.head("hand." + side)
        # The thigh: a fat drumstick folded forward along the flank.
        mesh.surface(limb(hip, knee, 12.0, 7.5, cap=0.3, up_hint=(0, 0.4, z)), 12, 10, thigh_uv,
                     along([("body", 0.0), ("thigh." + side, 0.25), ("shin." + side, 1.05)],
                           lambda p, u, v: v))
        mesh.surface(limb(knee, ankle, 7.0, 4.5, cap=0.25, up_hint=(0, 1, 0)), 10, 8, shin_uv,
                     along([("thigh." + side, 0.0), ("shin." + side, 0.2), ("foot." + side, 1.0)],
                           lambda p, u, v: v))
        mesh.surface(limb(ankle, toe_base, 4.5, 3.0, cap=0.3, flat=0.6, up_hint=(0, 1, 0)), 8, 8, foot_uv,
                     along([("shin." + side, 0.0), ("foot." + side, 0.3)], lambda p, u, v: v))
        # The web between the toes.
        web = add(toe_base, (7, -0.8, 3 * z))
        mesh.surface(ellipsoid(web, (8.0, 1.2, 7.5)), 10, 6, toe_uv, lambda p, u, v, side=side: [("foot." + side, 1.0)])
        # Four long webbed toes fanning out from the foot.
        for k, spread in enumerate((-0.5, -0.15, 0.2, 0.55)):
            tip = add(toe_base, (12 - 3 * abs(spread), -1.5, 12 * spread * z + 3 * z))
            mesh.surface(limb(toe_base, tip, 2.4, 1.6, cap=0.35, flat=0.5), 6, 5, toe_uv,
                         lambda p, u, v, side=side: [("foot." + side, 1.0)])
        # The short front leg and its hand of three fingers.
        mesh.surface(limb(shoulder, wrist, 7.0, 4.0, cap=0.25, up_hint=(1, 0, 0)), 8, 8, arm_uv,
                     along([("body", 0.0), ("arm." + side, 0.3), ("hand." + side, 1.05)], lambda p, u, v: v))
        palm = add(wrist, (2, -3, 0))
        mesh.surface(ellipsoid(add(palm, (2, 0, 0)), (5.0, 2.0, 4.5)), 10, 6, toe_uv,
                     lambda p, u, v, side=side: [("hand." + side, 1.0)])
        for spread in (-0.6, 0.0, 0.6):
            tip = add(palm, (7, -1.2, 6 * spread * z + 1.0 * z))
            mesh.surface(limb(palm, tip, 2.2, 1.5, cap=0.35, flat=0.55), 6, 5, toe_uv,
                         lambda p, u, v, side=side: [("hand." + side, 1.0)])
    return mesh


# ---- clips ---------------------------------------------------------------------

LOOP_START = 1.0 / 6.0   # the frog's renderable starts every repeat here


def sitting():
    return {}


def stretched():
    """In the air: the body pitched up, the hind legs straight out behind,
    the front legs swept back along the belly."""
    pose = {"body": ((0, 0, 18), (0, 4, 0)), "head": ((0, 0, -8), (0, 0, 0))}
    for side, z in (("L", 1), ("R", -1)):
        pose["thigh." + side] = ((8 * z, 6 * z, -146), (0, 0, 0))
        pose["shin." + side] = ((0, 0, 124), (0, 0, 0))
        pose["foot." + side] = ((0, 0, -140), (0, 0, 0))
        pose["arm." + side] = ((0, 0, -70), (0, 0, 0))
        pose["hand." + side] = ((0, 0, -40), (0, 0, 0))
    return pose


def reaching():
    """Before touching down: the hind legs swung forward under the body and
    the front legs reaching for the ground."""
    pose = {"body": ((0, 0, 6), (0, 3, 0))}
    for side, z in (("L", 1), ("R", -1)):
        pose["thigh." + side] = ((0, 0, -30), (0, 0, 0))
        pose["shin." + side] = ((0, 0, 30), (0, 0, 0))
        pose["foot." + side] = ((0, 0, -20), (0, 0, 0))
        pose["arm." + side] = ((0, 0, 32), (0, 0, 0))
        pose["hand." + side] = ((0, 0, -20), (0, 0, 0))
    return pose


def squashed():
    """The touch-down: the body pressed down between the bent legs."""
    pose = {"body": ((0, 0, -6), (0, -6, 0)), "head": ((0, 0, 4), (0, 0, 0))}
    for side, z in (("L", 1), ("R", -1)):
        pose["thigh." + side] = ((0, 0, 8), (0, 0, 0))
        pose["shin." + side] = ((0, 0, -6), (0, 0, 0))
        pose["foot." + side] = ((0, 0, -2), (0, 6, 0))
        pose["arm." + side] = ((6 * z, 0, 22), (0, 2, 0))
        pose["hand." + side] = ((0, 0, -22), (0, 0, 0))
    return pose


def idle_pose(t):
    """Breathing: the throat swells and the flanks rise and fall; the head
    looks about a little."""
    phase = cycle(t, 2.0, LOOP_START)
    breath = 0.5 + 0.5 * wave(phase)
    gulp = max(0.0, wave(phase * 2, 0.1)) ** 2
    pose = {
        "body": ((0, 0, 2.5 * breath), (0, 0.8 * breath, 0)),
        "head": ((0, 2.5 * wave(phase, 0.25), -1.5 * breath), (0, 0, 0)),
        "throat": ((0, 0, 0), (0, -2.8 * gulp, 0)),
    }
    for side in ("L", "R"):
        pose["thigh." + side] = ((0, 0, -1.2 * breath), (0, 0, 0))
        pose["arm." + side] = ((0, 0, 1.5 * breath), (0, 0, 0))
    return pose


def clips():
    return [
        Clip("frog_idle", 2.0 + LOOP_START, idle_pose, steps=26),
        Clip("frog_jump", 0.3, keyframes([(0.0, sitting()), (0.08, squashed()), (0.3, stretched())]), steps=12),
        Clip("frog_land", 1.0, keyframes([(0.0, stretched()), (0.5, stretched()), (0.7, reaching()),
                                          (0.82, squashed()), (0.96, sitting()), (1.0, sitting())]), steps=30),
    ]


def build(root):
    folder = fresh(f"{root}/Character/Frog")
    atlas, uv = paint_atlas()
    mesh = build_mesh(uv)
    return save(folder, "Frog", mesh, atlas, clips(), glow=True)
