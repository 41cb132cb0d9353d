"""The snake's pieces: the head (a flat wedge with slit-eyed eyes, a mouth
that opens and a forked tongue that flicks out on "snake_attack"), the body
segments and joints dressed along its rope, and the tapering tail. Every
piece faces +x (toward the head) with +y up, drawn at a scale of 1; a body
segment's box is the rope's spacing (its width is the bone length the snake
measures) and its thickness. Each piece's atlas has the same layout: the
scaly skin below, an eye and the mouth's inside above, so one skin serves
them all."""

import math

from .files import fresh, save
from .geometry import curve, smoothstep
from .mesh import Clip, Mesh, Skeleton, Space, cycle, ellipsoid, limb, loft, rigid, rounded, wave
from .paint import Atlas, Noise, Texel, blend, cells, shade

GREEN = (92, 164, 58)
DARK = (36, 78, 30)
RED = (196, 40, 62)

SKIN = (0.0, 0.0, 1.0, 0.75)
EYE = (0.0, 0.75, 0.5, 1.0)
MOUTH = (0.5, 0.75, 1.0, 1.0)

# The body segment's box: the spacing of the rope's masses and its thickness.
SEGMENT = 32.0


def skin_painter(seed, colour=GREEN, pattern=True, along_scale=1.0, head=False):
    """s round the piece (0 on top), t along it from the tail end: scales,
    a chain of dark diamonds down the back and a pale belly."""
    noise = Noise(seed, 8, 4)
    dark = shade(colour, 0.4)
    belly = blend(colour, (240, 235, 140), 0.75)

    def paint(s, t):
        up = math.cos(2 * math.pi * s)
        d, value = cells(seed, s, t, 16, max(2, int(6 * along_scale)), jitter=0.35)
        scale = smoothstep(0.55, 0.2, d)
        base = shade(colour, 0.85 + 0.25 * noise(s, t))
        c = base
        if pattern:
            # Diamonds: the distance from the spine line across, folded along.
            across = abs(((s + 0.5) % 1.0) - 0.5) * 2          # 0 on top, 1 underneath
            step = abs(((t * 2 * along_scale) % 1.0) - 0.5) * 2
            diamond = smoothstep(0.12, 0.02, abs(across * 2.2 - (1 - step) * 0.5))
            c = blend(c, dark, 0.85 * diamond)
        c = blend(c, belly, smoothstep(-0.35, -0.7, up))
        # Broad belly plates instead of scales underneath.
        plate = abs(((t * 7 * along_scale) % 1.0) - 0.5)
        height = 0.6 * scale if up > -0.5 else 0.5 * smoothstep(0.5, 0.38, plate)
        c = shade(c, 0.9 + 0.12 * scale)
        if head:
            # The mouth line along each side near the front, and nostrils.
            side = abs(math.sin(2 * math.pi * s))
            if t > 0.45 and up < 0.1:
                m = smoothstep(0.06, 0.02, abs(up + 0.32 - 0.08 * (t - 0.45)))
                c = blend(c, (40, 20, 20), m * side)
            if t > 0.9 and up > 0.6:
                for z in (0.12, 0.88):
                    if math.hypot((s - z) * 4, (t - 0.95) * 3) < 0.08:
                        c = shade(c, 0.3)
        return Texel(c, height, 0.45 + 0.25 * scale)
    return paint


def eye_painter(s, t):
    """The outer pole (t = 1) looks out: a yellow iris with a black slit."""
    r = 1.0 - t
    c = blend((240, 200, 40), (160, 110, 20), smoothstep(0.1, 0.5, r))
    if r * abs(math.sin(2 * math.pi * s)) < 0.07 and r < 0.42:
        c = (12, 10, 10)
    c = blend(c, DARK, smoothstep(0.55, 0.65, r))
    glint = smoothstep(0.08, 0.0, math.hypot(r * math.cos(2 * math.pi * s) - 0.15, r * math.sin(2 * math.pi * s) - 0.15))
    c = blend(c, (255, 255, 230), glint)
    return Texel(c, 0.0, 0.95, glow=shade(c, 0.12))


def mouth_painter(s, t):
    return Texel(blend(RED, (120, 20, 40), 0.5 + 0.5 * math.cos(2 * math.pi * s)), 0.0, 0.7)


def skin(colour):
    """A diffuse skin for every piece: the body's map in another colour."""
    return atlas_for(20, skin_painter(20, colour))[0]


def atlas_for(seed, skin):
    atlas = Atlas(64, 64, bump=2.5)
    uv = {"skin": atlas.region(*SKIN, skin), "eye": atlas.region(*EYE, eye_painter),
          "mouth": atlas.region(*MOUTH, mouth_painter)}
    return atlas, uv


# ---- the head ------------------------------------------------------------------

HEAD_X = curve([(0, -26), (1, 36)])
HEAD_UP = curve([(0, 14), (0.35, 14), (0.7, 10), (1, 6.5)])
HEAD_DOWN = curve([(0, 14), (0.35, 11), (0.7, 7.5), (1, 4)])
HEAD_SIDE = curve([(0, 14.5), (0.3, 19.5), (0.6, 16), (1, 7)])


def head_skeleton():
    s = Skeleton()
    s.add("head", (0, 0, 0))
    s.add("jaw", (-8, -3, 0), "head")
    s.add("tongue", (-4, -2, 0), "head")
    s.add("fork", (18, -2, 0), "tongue")
    return s


def build_head(folder):
    bones = head_skeleton()
    mesh = Mesh(bones, Space())
    atlas, uv = atlas_for(19, skin_painter(19, head=True, along_scale=0.7))

    def section(u, v):
        a = 2 * math.pi * u
        up = math.cos(a)
        r = HEAD_UP(v) if up > 0 else HEAD_DOWN(v)
        c = rounded(v, 0.06, 0.1)
        # A flat crown and straight flanks: the section squares a little.
        side = math.sin(a)
        square = 1.0 + 0.1 * (1 - abs(up)) * (1 - abs(side))
        return r * up * c * square, HEAD_SIDE(v) * side * c * square

    def weigh(p, u, v):
        below = smoothstep(-0.15, -0.45, math.cos(2 * math.pi * u)) * smoothstep(0.3, 0.45, v)
        return [("head", 1 - below), ("jaw", below)]
    mesh.surface(loft(lambda v: (HEAD_X(v), 0.0, 0.0), section), 18, 18, uv["skin"], weigh)
    # The mouth's inside, seen when the jaw drops.
    mesh.surface(ellipsoid((12, -3, 0), (20, 4, 12)), 12, 8, uv["mouth"],
                 lambda p, u, v: [("head", 0.5), ("jaw", 0.5)])
    for z in (1, -1):
        axis = (0.25, 0.45, z)
        length = math.sqrt(sum(c * c for c in axis))
        axis = tuple(c / length for c in axis)
        up = (0.0, 1.0, 0.0)
        third = (axis[1] * up[2] - axis[2] * up[1], axis[2] * up[0] - axis[0] * up[2],
                 axis[0] * up[1] - axis[1] * up[0])
        mesh.surface(ellipsoid((11, 7.5, 12.5 * z), (6.0, 6.0, 6.0), (axis, up, third)), 10, 8, uv["eye"],
                     rigid("head"))
    # The forked tongue, drawn in inside the mouth until the attack flicks it.
    mesh.surface(limb((-4, -2, 0), (18, -2, 0), 2.6, 2.0, cap=0.1, flat=0.5), 6, 6, uv["mouth"],
                 rigid("tongue"))
    for z in (1, -1):
        mesh.surface(limb((18, -2, 0), (29, -1.5, 4 * z), 2.0, 0.9, cap=0.2, flat=0.5), 6, 5, uv["mouth"],
                     rigid("fork"))
    return save(folder, "SnakeHead", mesh, atlas, [attack()], glow=True)


def attack():
    """A snapping bite: the jaw drops, the tongue shoots out and flickers,
    and both come back; it repeats while the trigger is held."""
    def pose(t):
        phase = cycle(t, 0.5)
        open_ = smoothstep(0.0, 0.12, phase) * smoothstep(0.55, 0.35, phase)
        out = smoothstep(0.04, 0.18, phase) * smoothstep(0.9, 0.6, phase)
        return {
            "head": ((0, 0, 8 * open_), (0, 0, 0)),
            "jaw": ((0, 0, -28 * open_), (0, 0, 0)),
            "tongue": ((0, 0, -6 * out), (28 * out, 0, 0)),
            "fork": ((0, 18 * wave(phase * 4) * out, 12 * wave(phase * 4, 0.25) * out), (0, 0, 0)),
        }
    return Clip("snake_attack", 0.5, pose, steps=20)


# ---- the body's pieces -------------------------------------------------------------

def build_segment(folder):
    mesh = Mesh(None, Space())
    atlas, uv = atlas_for(20, skin_painter(20))
    half = SEGMENT / 2

    def section(u, v):
        a = 2 * math.pi * u
        # A barrel: full thickness along most of it, rounded at its ends so
        # the joints either side cover the seams.
        c = rounded(v, 0.3, 0.3)
        return half * math.cos(a) * c, half * math.sin(a) * c
    mesh.surface(loft(lambda v: (-half + SEGMENT * v, 0.0, 0.0), section), 16, 10, uv["skin"])
    mesh.fit((-half, -half, -half), (half, half, half))
    return save(folder, "SnakeBody", mesh, atlas)


def build_joint(folder):
    mesh = Mesh(None, Space())
    atlas, uv = atlas_for(21, skin_painter(21, along_scale=0.5))
    mesh.surface(ellipsoid((0, 0, 0), (14, 14, 14)), 14, 10, uv["skin"])
    return save(folder, "SnakeJoint", mesh, atlas)


def build_tail(folder):
    mesh = Mesh(None, Space())
    atlas, uv = atlas_for(22, skin_painter(22, along_scale=1.5))

    def section(u, v):
        # From the tip (v = 0) well behind the last mass to the front.
        r = 1.0 + 14.0 * v ** 0.8
        c = rounded(v, 0.02, 0.2)
        a = 2 * math.pi * u
        return r * math.cos(a) * c * 0.95, r * math.sin(a) * c
    mesh.surface(loft(lambda v: (-38 + 54 * v, 2.0 * (1 - v) ** 2, 0.0), section), 14, 16, uv["skin"])
    return save(folder, "SnakeTail", mesh, atlas)


def build(root):
    base = f"{root}/Character"
    head = build_head(fresh(f"{base}/SnakeHead"))
    build_segment(fresh(f"{base}/SnakeBody"))
    build_joint(fresh(f"{base}/SnakeJoint"))
    build_tail(fresh(f"{base}/SnakeTail"))
    return head
