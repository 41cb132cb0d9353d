"""Vectors as 3-tuples, quaternions as (x, y, z, w), angles in degrees."""

import math


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def normalize(a, fallback=(0.0, 1.0, 0.0)):
    n = length(a)
    return mul(a, 1.0 / n) if n > 1e-9 else fallback


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


# ---- quaternions -------------------------------------------------------------

IDENTITY_Q = (0.0, 0.0, 0.0, 1.0)


def quat_axis(axis, degrees):
    axis = normalize(axis)
    half = math.radians(degrees) / 2
    s = math.sin(half)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(half))


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def quat_euler(x=0.0, y=0.0, z=0.0):
    """Turns about x, then y, then z (each about the parent's axes)."""
    return quat_mul(quat_axis((0, 0, 1), z), quat_mul(quat_axis((0, 1, 0), y), quat_axis((1, 0, 0), x)))


def frame(forward, up_hint=(0.0, 1.0, 0.0)):
    """An orthonormal (forward, up, side) triple with forward as given."""
    f = normalize(forward)
    if abs(dot(f, normalize(up_hint))) > 0.999:
        up_hint = (1.0, 0.0, 0.0) if abs(f[0]) < 0.9 else (0.0, 0.0, 1.0)
    side = normalize(cross(f, up_hint))
    up = cross(side, f)
    return f, up, side


def curve(stations):
    """A smooth function through (x, value) stations, flat at each station's
    neighbours' slope (Catmull-Rom), held beyond the ends."""
    xs = [s[0] for s in stations]
    ys = [s[1] for s in stations]

    def at(x):
        if x <= xs[0]:
            return ys[0]
        if x >= xs[-1]:
            return ys[-1]
        i = 0
        while x > xs[i + 1]:
            i += 1
        x0, x1 = xs[i], xs[i + 1]
        y0, y1 = ys[i], ys[i + 1]
        m0 = (ys[i + 1] - ys[i - 1]) / (xs[i + 1] - xs[i - 1]) if i > 0 else (y1 - y0) / (x1 - x0)
        m1 = (ys[i + 2] - ys[i]) / (xs[i + 2] - xs[i]) if i + 2 < len(xs) else (y1 - y0) / (x1 - x0)
        h = x1 - x0
        t = (x - x0) / h
        t2, t3 = t * t, t * t * t
        return ((2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * h * m0 + (-2 * t3 + 3 * t2) * y1 +
                (t3 - t2) * h * m1)
    return at
