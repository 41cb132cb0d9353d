"""Skinned meshes and their clips, written in the engine's binary layouts.

A model is designed in its own space: units of the world, +y up and the
animal facing +x. A Space maps that onto the file: a unit for the scale the
game draws the model at, and a half turn about y for the models whose
renderer maps their +x onto the world's -x when they face +x.

Surfaces are parametric patches point(u, v) over the unit square, u around
and v along; each gets a rectangle of the model's texture atlas and a weighing
of its vertices onto the skeleton's bones."""

import math
import os
import struct

from .geometry import IDENTITY_Q, add, clamp, cross, dot, frame, length, lerp, mul, normalize, quat_euler, sub

VERTEX = struct.Struct("<3f3f2f6f4f4f")
BONE = struct.Struct("<3f4f16fii")
KEY = struct.Struct("<f3f4f")
assert VERTEX.size == 88 and BONE.size == 100 and KEY.size == 32


class Space:
    def __init__(self, unit=1.0, turned=False):
        self.unit = unit
        self.turned = turned

    def direction(self, v):
        return (-v[0], v[1], -v[2]) if self.turned else tuple(v)

    def point(self, p):
        return mul(self.direction(p), self.unit)

    def rotation(self, q):
        # The half turn about y carried through a rotation: its axis turns.
        return (-q[0], q[1], -q[2], q[3]) if self.turned else q


class Skeleton:
    def __init__(self):
        self.names, self.parents, self.heads = [], [], []

    def add(self, name, head, parent=None):
        self.names.append(name)
        self.parents.append(-1 if parent is None else self.index(parent))
        self.heads.append(tuple(float(c) for c in head))
        return len(self.names) - 1

    def index(self, name):
        return name if isinstance(name, int) else self.names.index(name)

    def head(self, name):
        return self.heads[self.index(name)]

    def local(self, i):
        parent = self.parents[i]
        return self.heads[i] if parent < 0 else sub(self.heads[i], self.heads[parent])

    def __len__(self):
        return len(self.names)


def _key(p):
    return (round(p[0], 3), round(p[1], 3), round(p[2], 3))


class Mesh:
    def __init__(self, skeleton=None, space=None):
        self.skeleton = skeleton
        self.space = space or Space()
        self.vertices = []   # [position, normal, uv, bones, weights]
        self.indices = []

    # ---- building

    def _weights(self, weigh, p, u, v):
        if self.skeleton is None or len(self.skeleton) == 0:
            return (0, 0, 0, 0), (0.0, 0.0, 0.0, 0.0)
        pairs = weigh(p, u, v) if weigh else [(0, 1.0)]
        merged = {}
        for bone, w in pairs:
            if w > 1e-6:
                i = self.skeleton.index(bone)
                merged[i] = merged.get(i, 0.0) + w
        if not merged:
            merged = {0: 1.0}
        best = sorted(merged.items(), key=lambda item: (-item[1], item[0]))[:4]
        total = sum(w for _, w in best)
        bones = [b for b, _ in best] + [0] * (4 - len(best))
        weights = [w / total for _, w in best] + [0.0] * (4 - len(best))
        return tuple(bones), tuple(weights)

    def surface(self, point, nu, nv, region=(0.0, 0.0, 1.0, 1.0), weigh=None, two_sided=False, inside=None):
        """A patch of (nu + 1) x (nv + 1) vertices. Closed patches are wound
        outward whatever way their parameters run (an open one outward from
        a point inside its solid); a membrane can be made two-sided."""
        u0, v0, u1, v1 = region
        grid = []
        for j in range(nv + 1):
            for i in range(nu + 1):
                u, v = i / nu, j / nv
                grid.append((point(u, v), u, v))
        triangles = []
        for j in range(nv):
            for i in range(nu):
                a = j * (nu + 1) + i
                b, c, d = a + 1, a + nu + 2, a + nu + 1
                triangles += [(a, b, c), (a, c, d)]
        # Wind outward: a positive volume about the patch's centre.
        centre = inside or mul(tuple(sum(g[0][k] for g in grid) for k in range(3)), 1.0 / len(grid))
        volume = 0.0
        for a, b, c in triangles:
            pa, pb, pc = (sub(grid[k][0], centre) for k in (a, b, c))
            volume += dot(pa, cross(pb, pc))
        if volume < 0:
            triangles = [(a, c, b) for a, b, c in triangles]
        # Smooth normals, shared by every vertex on one spot (seams, poles).
        sums = {}
        for a, b, c in triangles:
            n = cross(sub(grid[b][0], grid[a][0]), sub(grid[c][0], grid[a][0]))
            for k in (a, b, c):
                key = _key(grid[k][0])
                s = sums.get(key, (0.0, 0.0, 0.0))
                sums[key] = add(s, n)
        sides = (1, -1) if two_sided else (1,)
        for side in sides:
            base = len(self.vertices)
            for p, u, v in grid:
                n = normalize(mul(sums[_key(p)], side))
                bones, weights = self._weights(weigh, p, u, v)
                uv = (u0 + (u1 - u0) * u, v0 + (v1 - v0) * v)
                self.vertices.append([p, n, uv, bones, weights])
            for a, b, c in triangles:
                self.indices += [base + a, base + b, base + c] if side > 0 else [base + a, base + c, base + b]

    def box_extent(self):
        lo = [min(v[0][k] for v in self.vertices) for k in range(3)]
        hi = [max(v[0][k] for v in self.vertices) for k in range(3)]
        return lo, hi

    def fit(self, lo, hi, axes=(0, 1, 2)):
        """Moves and scales the whole mesh (and its bones) so its box is the
        given one along the axes given: the models keep the boxes the game's
        sizes rely on."""
        have_lo, have_hi = self.box_extent()
        lo = [lo[k] if k in axes else have_lo[k] for k in range(3)]
        hi = [hi[k] if k in axes else have_hi[k] for k in range(3)]
        s = [(hi[k] - lo[k]) / (have_hi[k] - have_lo[k]) if have_hi[k] > have_lo[k] else 1.0 for k in range(3)]

        def move(p):
            return tuple(lo[k] + (p[k] - have_lo[k]) * s[k] for k in range(3))
        for vertex in self.vertices:
            vertex[0] = move(vertex[0])
            n = vertex[1]
            vertex[1] = normalize((n[0] / s[0], n[1] / s[1], n[2] / s[2]))
        if self.skeleton is not None:
            self.skeleton.heads = [move(h) for h in self.skeleton.heads]
        return s

    # ---- writing

    def write(self, path):
        space = self.space
        os.makedirs(os.path.dirname(path), exist_ok=True)
        out = bytearray(struct.pack("<ii", len(self.vertices), len(self.indices)))
        for p, n, uv, bones, weights in self.vertices:
            out += VERTEX.pack(*space.point(p), *space.direction(n), *uv, 0, 0, 0, 0, 0, 0, *bones, *weights)
        out += struct.pack(f"<{len(self.indices)}I", *self.indices)
        skeleton = self.skeleton
        count = len(skeleton) if skeleton is not None else 0
        out += struct.pack("<i", count)
        for i in range(count):
            x, y, z = space.point(skeleton.heads[i])
            offset = (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1)
            out += BONE.pack(*space.point(skeleton.local(i)), *IDENTITY_Q, *offset, 0, skeleton.parents[i])
        with open(path, "wb") as f:
            f.write(out)


# ---- primitives: each answers point(u, v) -------------------------------------

def ellipsoid(centre, radii, axes=((1, 0, 0), (0, 1, 0), (0, 0, 1))):
    """Poles at the ends of the first axis; v runs from its minus end."""
    x, y, z = axes

    def point(u, v):
        a, t = math.pi * v, 2 * math.pi * u
        p = add(mul(x, -math.cos(a) * radii[0]), add(mul(y, math.sin(a) * math.cos(t) * radii[1]),
                                                      mul(z, math.sin(a) * math.sin(t) * radii[2])))
        return add(centre, p)
    return point


def rounded(v, start=0.12, end=0.12):
    """1 in the middle of a loft, falling to 0 at its ends as a round cap."""
    if v < start:
        return math.sqrt(max(0.0, 1 - ((start - v) / start) ** 2))
    if v > 1 - end:
        return math.sqrt(max(0.0, 1 - ((v - (1 - end)) / end) ** 2))
    return 1.0


def loft(spine, section, up_hint=(0.0, 1.0, 0.0)):
    """A tube along spine(v) whose cross-section section(u, v) answers the
    offsets (along the section's up, along its side)."""
    def point(u, v):
        c = spine(v)
        h = 1e-3
        ahead, behind = spine(min(1.0, v + h)), spine(max(0.0, v - h))
        tangent = sub(ahead, behind)
        if length(tangent) < 1e-9:
            tangent = (1.0, 0.0, 0.0)
        hint = up_hint(v) if callable(up_hint) else up_hint
        _, up, side = frame(tangent, hint)
        a, b = section(u, v)
        return add(c, add(mul(up, a), mul(side, b)))
    return point


def ellipse(radius_up, radius_side):
    """A cross-section of two radii (functions of v or numbers)."""
    def section(u, v):
        t = 2 * math.pi * u
        ru = radius_up(v) if callable(radius_up) else radius_up
        rs = radius_side(v) if callable(radius_side) else radius_side
        return ru * math.cos(t), rs * math.sin(t)
    return section


def mirrored(point):
    """The same patch reflected through z = 0, with the same parameters, so
    both sides of an animal share their painting."""
    def reflected(u, v):
        x, y, z = point(u, v)
        return (x, y, -z)
    return reflected


def segment(a, b):
    return lambda v: lerp(a, b, v)


def limb(a, b, radius_a, radius_b, cap=0.2, flat=1.0, up_hint=(0.0, 1.0, 0.0)):
    """A capsule from a to b tapering from radius_a to radius_b."""
    def r(v):
        return (radius_a + (radius_b - radius_a) * v) * rounded(v, cap, cap)
    return loft(segment(a, b), ellipse(lambda v: r(v) * flat, r), up_hint)


def rounded_box(centre, half, radius):
    """A box with rounded edges, as six patches: answers (point, face) pairs,
    each face's point(u, v) running over that face."""
    inner = [max(0.0, h - radius) for h in half]
    faces = []
    for axis in range(3):
        for sign in (1, -1):
            a, b = (axis + 1) % 3, (axis + 2) % 3

            def point(u, v, axis=axis, sign=sign, a=a, b=b):
                q = [0.0, 0.0, 0.0]
                q[axis] = sign * half[axis]
                q[a] = (2 * u - 1) * half[a] * sign
                q[b] = (2 * v - 1) * half[b]
                core = [clamp(q[k], -inner[k], inner[k]) for k in range(3)]
                d = normalize(sub(q, core))
                return add(centre, add(tuple(core), mul(d, radius)))
            faces.append((point, (axis, sign)))
    return faces


def torus(centre, major, minor, axes=((1, 0, 0), (0, 1, 0), (0, 0, 1)), arc=None):
    """A ring about the third axis; u runs round the tube, v round the ring.
    An arc (from, to, in turns from the first axis toward the second) makes
    an open ring whose tube closes round at its two ends."""
    x, y, z = axes

    def point(u, v):
        a = 2 * math.pi * (v if arc is None else arc[0] + (arc[1] - arc[0]) * v)
        t = 2 * math.pi * u
        tube = minor if arc is None else minor * rounded(v, 0.03, 0.03)
        ring = add(mul(x, math.cos(a)), mul(y, math.sin(a)))
        r = major + math.cos(t) * tube
        return add(centre, add(mul(ring, r), mul(z, math.sin(t) * tube)))
    return point


def disc(centre, radius, axes=((1, 0, 0), (0, 1, 0), (0, 0, 1)), bulge=0.0):
    """A round lid facing the third axis, domed by bulge."""
    x, y, z = axes

    def point(u, v):
        t = 2 * math.pi * u
        r = radius * v
        return add(centre, add(add(mul(x, math.cos(t) * r), mul(y, math.sin(t) * r)),
                               mul(z, bulge * (1 - v * v))))
    return point


# ---- weighing -------------------------------------------------------------------

def rigid(bone):
    return lambda p, u, v: [(bone, 1.0)]


def along(pairs, parameter):
    """Blends between bones by a parameter of the vertex: pairs are
    (bone, at) in rising order of at, and parameter(p, u, v) answers it."""
    def weigh(p, u, v):
        x = parameter(p, u, v)
        if x <= pairs[0][1]:
            return [(pairs[0][0], 1.0)]
        for (a, ta), (b, tb) in zip(pairs, pairs[1:]):
            if x <= tb:
                t = (x - ta) / (tb - ta) if tb > ta else 1.0
                t = t * t * (3 - 2 * t)
                return [(a, 1 - t), (b, t)]
        return [(pairs[-1][0], 1.0)]
    return weigh


def nearest(skeleton, bones, falloff=2.0, tails=None):
    """Weighs a vertex onto the bones whose segments (head to tail) lie
    nearest: a smooth blend for bodies that bend at several joints."""
    tails = tails or {}
    segments = []
    for name in bones:
        i = skeleton.index(name)
        head = skeleton.heads[i]
        children = [k for k, parent in enumerate(skeleton.parents) if parent == i]
        tail = tails.get(name, skeleton.heads[children[0]] if children else head)
        segments.append((name, head, tail))

    def weigh(p, u, v):
        out = []
        for name, a, b in segments:
            ab = sub(b, a)
            t = clamp(dot(sub(p, a), ab) / dot(ab, ab)) if dot(ab, ab) > 1e-9 else 0.0
            d = length(sub(p, add(a, mul(ab, t))))
            out.append((name, 1.0 / (1.0 + d) ** falloff))
        best = sorted(out, key=lambda item: -item[1])[:2]
        return best
    return weigh


# ---- clips ----------------------------------------------------------------------

class Clip:
    """A clip sampled from pose(t) at even steps: pose answers, per bone
    name, a (turn, move) pair: Euler degrees about x, y, z and a move of the
    bone's head from its bind place. Bones it leaves out hold still."""

    def __init__(self, name, duration, pose, steps=24):
        self.name, self.duration, self.pose, self.steps = name, duration, pose, steps

    def write(self, folder, skeleton, space):
        tracks = [[] for _ in range(len(skeleton))]
        for k in range(self.steps + 1):
            t = self.duration * k / self.steps
            pose = self.pose(t)
            for i in range(len(skeleton)):
                turn, move = pose.get(skeleton.names[i], ((0, 0, 0), (0, 0, 0)))
                position = space.point(add(skeleton.local(i), move))
                rotation = space.rotation(quat_euler(*turn))
                tracks[i].append((t, position, rotation))
        encoded = self.name.encode()
        out = bytearray(struct.pack("<ii", 1, len(encoded)) + encoded + struct.pack("<fi", self.duration, len(tracks)))
        for keys in tracks:
            out += struct.pack("<i", len(keys))
            for t, p, q in keys:
                out += KEY.pack(t, *p, *q)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, self.name + ".anim"), "wb") as f:
            f.write(out)


def cycle(t, period, start=0.0):
    """The phase 0..1 of a looping clip at time t. A clip whose renderable
    jumps back to a loop start repeats from there: its cycle begins at start,
    so the pose at the clip's end is the pose at start."""
    return ((t - start) / period) % 1.0


def wave(phase, offset=0.0):
    return math.sin(2 * math.pi * (phase + offset))


def ease(t):
    t = clamp(t)
    return t * t * (3 - 2 * t)


def blend_poses(a, b, t):
    """Interpolates two pose dictionaries (turns and moves) by t."""
    out = {}
    for name in set(a) | set(b):
        ta, ma = a.get(name, ((0, 0, 0), (0, 0, 0)))
        tb, mb = b.get(name, ((0, 0, 0), (0, 0, 0)))
        out[name] = (lerp(ta, tb, t), lerp(ma, mb, t))
    return out


def keyframes(frames):
    """A pose function through (time, pose) frames, eased between them."""
    def pose(t):
        if t <= frames[0][0]:
            return frames[0][1]
        for (ta, a), (tb, b) in zip(frames, frames[1:]):
            if t <= tb:
                return blend_poses(a, b, ease((t - ta) / (tb - ta)))
        return frames[-1][1]
    return pose
