"""The pelican: a big white body, the head drawn back on an S of neck, a
long bill with its yellow pouch, two long wings tipped black, a short tail
and short orange legs. Designed in world units facing +x; the game draws it
at a scale of 1.3, and its renderer turns its +x to the world's -x when it
faces right, so the model is written half turned."""

import math

from .files import fresh, save
from .geometry import add, curve, smoothstep
from .mesh import Clip, Mesh, Skeleton, Space, along, cycle, ellipse, ellipsoid, keyframes, limb, loft, mirrored, \
    rigid, rounded, wave
from .paint import Atlas, Noise, Texel, blend, shade

SCALE = 1.3
LOOP_START = 1.0 / 6.0   # the pelican's renderable starts every repeat here

WHITE = (244, 242, 236)
GREY = (190, 192, 200)
BLACK = (34, 32, 38)
POUCH = (250, 176, 52)
BILL = (240, 150, 110)
ORANGE = (244, 130, 40)

SHOULDER = (6.0, 13.0, 15.0)
WRIST_Z = 52.0
TIP_Z = 92.0


def skeleton():
    s = Skeleton()
    s.add("body", (0, 0, 0))
    s.add("neck", (20, 10, 0), "body")
    s.add("head", (30, 27, 0), "neck")
    s.add("jaw", (38, 24, 0), "head")
    s.add("tail", (-32, 4, 0), "body")
    for side, z in (("L", 1), ("R", -1)):
        s.add("wing." + side, (SHOULDER[0], SHOULDER[1], SHOULDER[2] * z), "body")
        s.add("tip." + side, (SHOULDER[0] - 2, SHOULDER[1], WRIST_Z * z), "wing." + side)
        s.add("leg." + side, (-2, -14, 8 * z), "body")
        s.add("foot." + side, (-3, -29, 9 * z), "leg." + side)
    return s


# ---- textures ------------------------------------------------------------------

def feathers(seed, base, shade_below=0.8):
    noise = Noise(seed, 10, 6)

    def paint(s, t):
        up = math.cos(2 * math.pi * s)
        n = noise(s, t)
        colour = shade(base, 0.92 + 0.08 * n)
        colour = blend(colour, shade(GREY, 1.05), smoothstep(0.0, -0.9, up) * (1 - shade_below))
        # Rows of scalloped feather edges.
        row = (t * 14 + 0.25 * math.sin(2 * math.pi * s * 9)) % 1.0
        edge = smoothstep(0.85, 1.0, row)
        colour = shade(colour, 1.0 - 0.12 * edge)
        # A pale yellow flush on the breast.
        colour = blend(colour, (250, 232, 170), 0.45 * smoothstep(0.6, 0.95, t) * smoothstep(0.2, -0.6, up))
        return Texel(colour, 0.4 * edge + 0.2 * n, 0.15)
    return paint


def wing_painter(plume):
    return lambda s, t: wing_texel(plume, s, t)


def wing_texel(plume, s, t):
    """s round the wing's flat section (0 the top, the leading edge at a
    quarter), t from the shoulder to the tip: white coverts, black flight
    feathers behind and at the tip, feather lines across."""
    side = -math.sin(2 * math.pi * s)         # +1 leading edge, -1 trailing
    # The share of the chord from the leading edge (0) to the trailing (1).
    across = 0.5 - 0.5 * side
    tip = smoothstep(0.66, 0.76, t)
    trailing = smoothstep(0.7, 0.85, across) * smoothstep(0.2, 0.45, t)
    colour = blend(plume, BLACK, max(tip, trailing))
    colour = blend(colour, GREY, 0.4 * smoothstep(0.3, 0.45, across) * (1 - tip))
    # Feather vanes run across the wing.
    vane = abs(((t * 18) % 1.0) - 0.5)
    line = smoothstep(0.08, 0.0, vane) * max(tip, trailing)
    colour = shade(colour, 1.0 - 0.35 * line)
    return Texel(colour, 0.5 * line, 0.12)


def head_painter(plume):
    return lambda s, t: head_texel(plume, s, t)


def head_texel(plume, s, t):
    """The head's poles run from the back (t = 0) to the face (t = 1): white,
    a pale crest, and a yellow ring of bare skin round a dark eye."""
    up = math.cos(2 * math.pi * s)
    colour = blend(plume, blend(plume, (250, 230, 150), 0.4), smoothstep(0.5, 0.95, up) * smoothstep(0.6, 0.2, t))
    for eye_s in (0.25, 0.75):
        d = math.hypot((s - eye_s) * 3.2, (t - 0.66) * 1.6)
        if d < 0.17:
            colour = blend((250, 214, 80), colour, smoothstep(0.13, 0.17, d))
        if d < 0.075:
            colour = (24, 20, 22)
        if d < 0.03:
            colour = (230, 230, 230)
    return Texel(colour, 0.0, 0.2)


def bill_painter(s, t):
    """t from the face to the hooked tip."""
    up = math.cos(2 * math.pi * s)
    colour = blend(BILL, (250, 200, 120), smoothstep(-0.5, 0.5, up))
    colour = blend(colour, (210, 60, 50), smoothstep(0.88, 0.97, t))
    ridge = smoothstep(0.1, 0.0, abs(math.sin(2 * math.pi * s))) * (up > 0)
    colour = shade(colour, 1.0 - 0.2 * ridge)
    return Texel(colour, 0.3 * ridge, 0.45)


def pouch_painter(s, t):
    up = math.cos(2 * math.pi * s)
    colour = blend(POUCH, (235, 140, 40), smoothstep(0.0, -0.8, up))
    fold = abs(math.sin(2 * math.pi * (t * 6 + 0.1 * s)))
    colour = shade(colour, 0.92 + 0.08 * fold)
    return Texel(colour, 0.15 * fold, 0.5)


def orange_painter(s, t):
    return Texel(shade(ORANGE, 0.85 + 0.15 * math.cos(2 * math.pi * s)), 0.0, 0.35)


# ---- the mesh --------------------------------------------------------------------

BODY_X = curve([(0, -40), (1, 31)])
BODY_Y = curve([(0, 5), (0.5, 1), (1, 6)])
BODY_UP = curve([(0, 9), (0.35, 19), (0.7, 20), (1, 14)])
BODY_DOWN = curve([(0, 7), (0.35, 20), (0.7, 21), (1, 14)])
BODY_SIDE = curve([(0, 10), (0.35, 19), (0.7, 19), (1, 13)])


def paint_atlas(plume=WHITE):
    """The pelican's atlas, its rectangles named by the surfaces they paint;
    a diffuse skin from the shop changes the colour of its plumage."""
    atlas = Atlas(128, 128, bump=2.0)
    uv = {
        "body": atlas.region(0.0, 0.0, 1.0, 0.375, feathers(21, plume)),
        "wing": atlas.region(0.0, 0.375, 0.5, 0.75, wing_painter(plume)),
        "head": atlas.region(0.5, 0.375, 0.75, 0.5625, head_painter(plume)),
        "neck": atlas.region(0.75, 0.375, 1.0, 0.5625, feathers(22, plume)),
        "bill": atlas.region(0.5, 0.5625, 0.75, 0.75, bill_painter),
        "pouch": atlas.region(0.75, 0.5625, 1.0, 0.75, pouch_painter),
        "leg": atlas.region(0.0, 0.75, 0.25, 1.0, orange_painter),
        "tail": atlas.region(0.25, 0.75, 0.5, 1.0, feathers(23, plume, 0.9)),
        "tip": atlas.region(0.5, 0.75, 0.625, 1.0, lambda s, t: Texel(shade(BLACK, 1.0 + 0.3 * t), 0.0, 0.1)),
    }
    return atlas, uv


def skin(colour):
    return paint_atlas(colour)[0]


def build_mesh(uv):
    bones = skeleton()
    mesh = Mesh(bones, Space(unit=1.0 / SCALE, turned=True))
    body_uv, wing_uv, head_uv, neck_uv, bill_uv = uv["body"], uv["wing"], uv["head"], uv["neck"], uv["bill"]
    pouch_uv, leg_uv, tail_uv, tip_uv = uv["pouch"], uv["leg"], uv["tail"], uv["tip"]

    def body_section(u, v):
        a = 2 * math.pi * u
        c = rounded(v, 0.2, 0.25)
        up = math.cos(a)
        r = BODY_UP(v) if up > 0 else BODY_DOWN(v)
        return r * up * c, BODY_SIDE(v) * math.sin(a) * c
    mesh.surface(loft(lambda v: (BODY_X(v), BODY_Y(v), 0.0), body_section), 20, 20, body_uv,
                 along([("tail", 0.0), ("body", 0.3), ("body", 0.8), ("neck", 1.0)], lambda p, u, v: v))

    # The neck: an S from the shoulders up and back to the head.
    def neck_spine(v):
        return (20 + 12 * v - 8 * math.sin(math.pi * v), 8 + 20 * v, 0.0)
    mesh.surface(loft(neck_spine, ellipse(lambda v: 9.5 - 2.5 * v, lambda v: 8.5 - 2.5 * v)), 12, 10, neck_uv,
                 along([("body", 0.0), ("neck", 0.35), ("head", 1.0)], lambda p, u, v: v))
    mesh.surface(ellipsoid((31, 28, 0), (10.5, 8.5, 7.5)), 14, 10, head_uv, rigid("head"))

    # The upper bill: long, flat and hooked at its tip.
    def bill_spine(v):
        return (38 + 38 * v, 28.5 - 6 * v - 2.5 * smoothstep(0.85, 1.0, v), 0.0)
    mesh.surface(loft(bill_spine, ellipse(lambda v: (2.6 - 1.2 * v) * rounded(v, 0.02, 0.06),
                                          lambda v: (4.2 - 2.2 * v) * rounded(v, 0.02, 0.06))),
                 10, 14, bill_uv, rigid("head"))
    # The lower bill with the pouch slung under it.
    def pouch_spine(v):
        return (37 + 36 * v, 25 - 6 * v, 0.0)

    def pouch_section(u, v):
        a = 2 * math.pi * u
        up = math.cos(a)
        sag = 9.5 * math.sin(math.pi * min(1.0, v * 1.15)) ** 0.8
        r = 1.8 if up > 0 else 1.8 + sag
        c = rounded(v, 0.04, 0.08)
        return r * up * c, (3.8 - 1.8 * v) * math.sin(a) * c
    mesh.surface(loft(pouch_spine, pouch_section), 12, 14, pouch_uv,
                 along([("head", 0.0), ("jaw", 0.12)], lambda p, u, v: v))

    # The short tail.
    mesh.surface(ellipsoid((-40, 5, 0), (11, 3.5, 11)), 12, 8, tail_uv, rigid("tail"))

    # The left wing, from the shoulder out along +z; the right one is its
    # mirror. Its section's side runs to -x, so s = 0.75 is the leading edge.
    def wing_spine(v):
        return (SHOULDER[0] - 3 * v - 8 * v * v, SHOULDER[1] + 2 * math.sin(math.pi * v), 16 + 78 * v)

    def wing_section(u, v):
        a = 2 * math.pi * u
        chord = (18 - 3 * v + 2 * math.sin(math.pi * v)) * (1 - 0.55 * smoothstep(0.7, 1.0, v))
        c = rounded(v, 0.03, 0.06)
        lead = -math.sin(a)
        # Round at the leading edge, thin at the trailing one; the chord sits
        # a little forward of the spine.
        thick = (3.0 - 1.8 * v) * (0.5 + 0.5 * lead)
        return thick * math.cos(a) * c, (chord * math.sin(a) - 3.0) * c
    wing = loft(wing_spine, wing_section, up_hint=(0, 1, 0))
    for z in (1, -1):
        side = "L" if z > 0 else "R"
        mesh.surface(wing if z > 0 else mirrored(wing), 12, 18, wing_uv,
                     along([("body", -0.1), ("wing." + side, 0.02), ("wing." + side, 0.4), ("tip." + side, 0.52)],
                           lambda p, u, v: v))
        # The long black primaries fanned at the tip.
        for k in range(4):
            base = (SHOULDER[0] - 6 - 3.5 * k, SHOULDER[1] + 1, 80.0)
            tip = (SHOULDER[0] - 9 - 6 * k, SHOULDER[1] + 1, 98.0 - 2.5 * k)
            finger = limb(base, tip, 2.6, 1.0, cap=0.3, flat=0.35, up_hint=(0, 1, 0))
            mesh.surface(finger if z > 0 else mirrored(finger), 6, 5, tip_uv, rigid("tip." + side))
        # Legs, drawn up under the belly in flight.
        hip, ankle = bones.head("leg." + side), bones.head("foot." + side)
        mesh.surface(limb(hip, ankle, 3.2, 2.2, cap=0.2), 8, 6, leg_uv,
                     along([("body", 0.0), ("leg." + side, 0.3)], lambda p, u, v: v))
        mesh.surface(ellipsoid(add(ankle, (5, -3, 0)), (7.5, 1.6, 5.5)), 10, 6, leg_uv, rigid("foot." + side))
    return mesh


# ---- clips -------------------------------------------------------------------------

def flap(phase, lift=38.0, sweep=0.0, tip_lag=0.12):
    """Both wings at one phase of a beat: up then down about the body's long
    axis, the outer wing trailing the inner."""
    pose = {}
    for side, z in (("L", 1), ("R", -1)):
        # The wings reach forward on the downstroke and sweep back on the
        # way up, so their tips draw an oval seen from the side.
        reach = sweep - 14.0 * wave(phase, 0.25)
        pose["wing." + side] = ((-lift * wave(phase) * z, reach * z, 0), (0, 0, 0))
        pose["tip." + side] = ((-0.6 * lift * wave(phase, -tip_lag) * z, 0.3 * reach * z, 0), (0, 0, 0))
    return pose


def tucked_legs():
    return {"leg.L": ((0, 0, -72), (0, 0, 0)), "leg.R": ((0, 0, -72), (0, 0, 0)),
            "foot.L": ((0, 0, -40), (0, 0, 0)), "foot.R": ((0, 0, -40), (0, 0, 0))}


def flying_idle(t):
    phase = cycle(t, 1.0, LOOP_START)
    pose = flap(phase)
    pose.update(tucked_legs())
    pose["body"] = ((0, 0, 0), (0, -3 * wave(phase, 0.25), 0))
    pose["neck"] = ((0, 0, 3 * wave(phase, 0.4)), (0, 0, 0))
    pose["tail"] = ((0, 0, 6 * wave(phase, 0.1)), (0, 0, 0))
    return pose


def charge(t):
    """Wings drawn in and swept back, the neck pushed forward: a dive."""
    phase = cycle(t, 0.8, LOOP_START)
    pose = {}
    for side, z in (("L", 1), ("R", -1)):
        pose["wing." + side] = ((-12 * z + 3 * z * wave(phase), -58 * z, 0), (0, 0, 0))
        pose["tip." + side] = ((-6 * z, -62 * z, 0), (0, 0, 0))
    pose.update(tucked_legs())
    pose["neck"] = ((0, 0, -28), (0, 0, 0))
    pose["head"] = ((0, 0, 14), (0, 0, 0))
    pose["body"] = ((2 * wave(phase), 0, 0), (0, 0, 0))
    pose["tail"] = ((0, 0, 4 * wave(phase, 0.3)), (0, 0, 0))
    return pose


def walk(t):
    """A waddle: the legs stride in turn under a rocking body, the wings
    folded at its sides, the head nodding."""
    phase = cycle(t, 0.7, LOOP_START)
    pose = {}
    for side, z, offset in (("L", 1, 0.0), ("R", -1, 0.5)):
        stride = wave(phase, offset)
        lift = max(0.0, wave(phase, offset + 0.25))
        pose["leg." + side] = ((0, 0, 28 * stride), (0, -4.0, 0))
        pose["foot." + side] = ((0, 0, -20 * stride + 25 * lift), (0, 0, 0))
        pose["wing." + side] = ((-20 * z, -70 * z, 0), (0, 0, 0))
        pose["tip." + side] = ((-8 * z, -80 * z, 0), (0, 0, 0))
    pose["body"] = ((6 * wave(phase), 0, 3), (0, 2.5 * abs(wave(phase)), 0))
    pose["neck"] = ((0, 0, -10 + 8 * wave(phase * 2)), (0, 0, 0))
    pose["tail"] = ((0, 8 * wave(phase), 0), (0, 0, 0))
    return pose


def wound_up():
    pose = flap(0.25, lift=45.0)
    pose.update(tucked_legs())
    pose["neck"] = ((0, 0, 22), (0, 0, 0))
    pose["head"] = ((0, 0, 12), (0, 0, 0))
    pose["jaw"] = ((0, 0, -10), (0, 0, 0))
    return pose


def strike():
    """The swirl attack: wings flung back, neck and bill thrust out, the
    pouch open."""
    pose = {}
    for side, z in (("L", 1), ("R", -1)):
        pose["wing." + side] = ((-25 * z, -40 * z, 0), (0, 0, 0))
        pose["tip." + side] = ((-20 * z, -30 * z, 0), (0, 0, 0))
    pose.update(tucked_legs())
    pose["neck"] = ((0, 0, -45), (0, 0, 0))
    pose["head"] = ((0, 0, 30), (0, 0, 0))
    pose["jaw"] = ((0, 0, -24), (0, 0, 0))
    pose["tail"] = ((0, 0, 15), (0, 0, 0))
    return pose


def knocked():
    """Hit: thrown back, the head tossed up and the wings flailing."""
    pose = flap(0.25, lift=50.0)
    pose["body"] = ((0, 0, 18), (0, 0, 0))
    pose["neck"] = ((0, 0, 35), (0, 0, 0))
    pose["head"] = ((0, 0, 25), (0, 0, 0))
    pose["jaw"] = ((0, 0, -18), (0, 0, 0))
    pose["leg.L"] = ((0, 0, -25), (0, 0, 0))
    pose["leg.R"] = ((0, 0, -10), (0, 0, 0))
    return pose


def dizzy():
    pose = flap(0.75, lift=25.0)
    pose["body"] = ((8, 0, -6), (0, 0, 0))
    pose["neck"] = ((0, 0, -15), (0, 0, 0))
    pose["head"] = ((12, 0, -20), (0, 0, 0))
    pose["leg.L"] = ((0, 0, -15), (0, 0, 0))
    pose["leg.R"] = ((0, 0, 10), (0, 0, 0))
    return pose


def clips():
    rest = flying_idle(LOOP_START)
    return [
        Clip("pelicanflyingidle", 1.0 + LOOP_START, flying_idle, steps=30),
        Clip("pelicancharge", 0.8 + LOOP_START, charge, steps=20),
        Clip("pelicanchargewalking", 0.7 + LOOP_START, walk, steps=24),
        Clip("pelican_attack", 0.6, keyframes([(0.0, rest), (0.15, wound_up()), (0.33, strike()),
                                               (0.6, strike())]), steps=18),
        Clip("pelican_hit", 0.5, keyframes([(0.0, rest), (0.12, knocked()), (0.45, dizzy()), (0.5, dizzy())]),
             steps=15),
    ]


def build(root):
    folder = fresh(f"{root}/Character/Pelican")
    atlas, uv = paint_atlas()
    mesh = build_mesh(uv)
    return save(folder, "Pelican", mesh, atlas, clips())
