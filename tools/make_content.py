#!/usr/bin/env python3
"""Writes the game's art into Assets/: meshes and animation files in the
engine's binary layouts, and PNG textures (model maps, terrain ground sets
with diffuse, normal, specular and emissive maps, UI images and particle
images). The characters, enemies and world pieces are modelled, skinned and
animated by their own modules in tools/art; the rest is made here from
simple shapes. Everything comes from fixed shapes and seeded noise, so the
output is the same on every run.

Run from the repository root:  python3 tools/make_content.py
The renderer's default textures and the stand-in skybox are written by
tools/make_textures.py.
"""

import math
import os
import random
import struct
import zlib

from make_textures import value_noise
from art import balls, barrage, bat, booster_tube, frog, hornet, pelican, portal, snail, snake, tiger, tongue, \
    trampoline, vulture

ROOT = "Assets"

# The modelled pieces, each building its own folders (tools/art).
PIECES = (frog, pelican, tongue, snake, hornet, snail, tiger, vulture, bat, balls, trampoline, barrage, portal,
          booster_tube)

# ---------------------------------------------------------------- PNG files


def write_png(path, width, height, pixels):
    """pixels: rows top to bottom, each a list of (r, g, b, a)."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def clamp8(v):
    return max(0, min(255, int(round(v))))


def image(size, shade):
    return [[tuple(clamp8(c) for c in shade(x, y)) for x in range(size)] for y in range(size)]


def texture_set(folder, name, base, seed, size=32, glow=None, shiny=0.4):
    """Writes the four maps of one model or ground folder."""
    noise = value_noise(seed, size, 4)
    fine = value_noise(seed + 1, size, 8)

    def height(x, y):
        return 0.65 * noise(x, y) + 0.35 * fine(x, y)

    def diffuse(x, y):
        h = height(x, y)
        return (base[0] * (0.7 + 0.5 * h), base[1] * (0.7 + 0.5 * h), base[2] * (0.7 + 0.5 * h), 255)

    def normal(x, y):
        dx = height((x + 1) % size, y) - height((x - 1) % size, y)
        dy = height(x, (y + 1) % size) - height(x, (y - 1) % size)
        n = (-dx * 4.0, dy * 4.0, 1.0)
        length = math.sqrt(sum(c * c for c in n))
        return tuple(128 + 127 * c / length for c in n) + (255,)

    def specular(x, y):
        s = 255 * shiny * (0.6 + 0.4 * fine(x, y))
        return (s, s, s, 255)

    def emissive(x, y):
        if glow is None:
            return (0, 0, 0, 255)
        g = 1.0 if noise(x, y) > 0.7 else 0.0
        return (glow[0] * g, glow[1] * g, glow[2] * g, 255)

    write_png(f"{folder}/Diffuse/{name}.png", size, size, image(size, diffuse))
    write_png(f"{folder}/Normal/{name}_normal.png", size, size, image(size, normal))
    write_png(f"{folder}/Specular/{name}_specular.png", size, size, image(size, specular))
    write_png(f"{folder}/Emmisive/{name}_emissive.png", size, size, image(size, emissive))


def diffuse_only(folder, name, base, seed, size=16):
    noise = value_noise(seed, size, 4)
    write_png(f"{folder}/Diffuse/{name}.png", size, size,
              image(size, lambda x, y: tuple(c * (0.75 + 0.35 * noise(x, y)) for c in base) + (255,)))


# ---------------------------------------------------------------- meshes

VERTEX = struct.Struct("<3f3f2f6f4f4f")
BONE = struct.Struct("<3f4f16fii")
assert VERTEX.size == 88 and BONE.size == 100

IDENTITY = (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)


def translation(x, y, z):
    return (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1)


def vertex(p, n, uv, bones=(0, 0, 0, 0), weights=(0, 0, 0, 0)):
    return (p, n, uv, bones, weights)


def write_mesh(path, vertices, indices, bones=()):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(struct.pack("<ii", len(vertices), len(indices)))
        for p, n, uv, b, w in vertices:
            f.write(VERTEX.pack(*p, *n, *uv, 0, 0, 0, 0, 0, 0, *b, *w))
        f.write(struct.pack(f"<{len(indices)}I", *indices))
        f.write(struct.pack("<i", len(bones)))
        for position, rotation, offset, parent in bones:
            f.write(BONE.pack(*position, *rotation, *offset, 0, parent))


def box(sx, sy, sz, cx=0.0, cy=0.0, cz=0.0, weigh=None):
    """A box with its faces wound counter-clockwise seen from outside."""
    vertices, indices = [], []
    faces = [((1, 0, 0), (0, 1, 0), (0, 0, 1)), ((-1, 0, 0), (0, -1, 0), (0, 0, 1)),
             ((0, 1, 0), (0, 0, 1), (1, 0, 0)), ((0, -1, 0), (0, 0, -1), (1, 0, 0)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0))]
    half = (sx / 2, sy / 2, sz / 2)
    for n, u, v in faces:
        base = len(vertices)
        for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = tuple((n[i] + u[i] * du + v[i] * dv) * half[i] + (cx, cy, cz)[i] for i in range(3))
            b, w = weigh(p) if weigh else ((0, 0, 0, 0), (0, 0, 0, 0))
            vertices.append(vertex(p, n, ((du + 1) / 2, (dv + 1) / 2), b, w))
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    return vertices, indices


def sphere(radius, rings=8, segments=12, squash=(1.0, 1.0, 1.0)):
    vertices, indices = [], []
    for r in range(rings + 1):
        phi = math.pi * r / rings
        for s in range(segments + 1):
            theta = 2 * math.pi * s / segments
            n = (math.sin(phi) * math.cos(theta), math.cos(phi), math.sin(phi) * math.sin(theta))
            p = tuple(radius * n[i] * squash[i] for i in range(3))
            vertices.append(vertex(p, n, (s / segments, 1 - r / rings)))
    for r in range(rings):
        for s in range(segments):
            a = r * (segments + 1) + s
            b = a + segments + 1
            indices += [a, a + 1, b, a + 1, b + 1, b]
    return vertices, indices


def merge(*parts):
    vertices, indices = [], []
    for v, i in parts:
        indices += [k + len(vertices) for k in i]
        vertices += v
    return vertices, indices


def moved(shape, dx, dy, dz):
    vertices, indices = shape
    return [vertex((p[0] + dx, p[1] + dy, p[2] + dz), n, uv, b, w) for p, n, uv, b, w in vertices], indices


def two_bone_bar(length=200.0, thickness=40.0, segments=8):
    """A bar along +x from 0 to length, skinned to two bones that meet at its
    middle: bone 0 at the origin, bone 1 (its child) at length / 2."""
    joint = length / 2
    blend = length / segments

    def weigh(p):
        t = min(1.0, max(0.0, (p[0] - (joint - blend / 2)) / blend))
        return (0, 1, 0, 0), (1 - t, t, 0, 0)

    parts = [box(length / segments, thickness, thickness, (k + 0.5) * length / segments, 0, 0, weigh)
             for k in range(segments)]
    vertices, indices = merge(*parts)
    bones = [((0, 0, 0), (0, 0, 0, 1), IDENTITY, -1),
             ((joint, 0, 0), (0, 0, 0, 1), translation(-joint, 0, 0), 0)]
    return vertices, indices, bones


# ---------------------------------------------------------------- animations

KEY = struct.Struct("<f3f4f")
assert KEY.size == 32


def z_rotation(degrees):
    half = math.radians(degrees) / 2
    return (0.0, 0.0, math.sin(half), math.cos(half))


def write_animation(path, name, duration, tracks):
    """tracks: per bone a list of (time, position, rotation)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    encoded = name.encode()
    with open(path, "wb") as f:
        f.write(struct.pack("<ii", 1, len(encoded)) + encoded + struct.pack("<fi", duration, len(tracks)))
        for keys in tracks:
            f.write(struct.pack("<i", len(keys)))
            for time, position, rotation in keys:
                f.write(KEY.pack(time, *position, *rotation))


def bend_clip(path, name, joint, duration, degrees):
    root = [(0.0, (0, 0, 0), (0, 0, 0, 1))]
    bend = [(0.0, (joint, 0, 0), z_rotation(0)), (duration / 2, (joint, 0, 0), z_rotation(degrees)),
            (duration, (joint, 0, 0), z_rotation(0))]
    write_animation(path, name, duration, [root, bend])


# ---------------------------------------------------------------- the content


def model(folder, shape, colour, seed, full_maps=False, glow=None):
    name = os.path.basename(folder)
    write_mesh(f"{folder}/{name}.mesh", *shape)
    if full_maps:
        texture_set(folder, name.lower(), colour, seed, glow=glow)
    else:
        diffuse_only(folder, name.lower(), colour, seed)


def main():
    random.seed(7)
    cube = box(100, 100, 100)
    ball = sphere(50)

    # Test shapes: a box, a sphere and the skinned two-bone bar with one clip.
    model(f"{ROOT}/GameObjects/Box", cube, (200, 120, 60), 1, full_maps=True)
    model(f"{ROOT}/GameObjects/Sphere", ball, (90, 140, 220), 2, full_maps=True)
    bar = two_bone_bar()
    model(f"{ROOT}/GameObjects/SkinnedBar", bar, (220, 200, 80), 3, full_maps=True)
    bend_clip(f"{ROOT}/GameObjects/SkinnedBar/bar_bend.anim", "bar_bend", 100.0, 1.0, 90.0)

    # The pods and the objects the levels name that have no piece of their
    # own yet.
    pod = merge(sphere(60, squash=(1.0, 0.6, 1.0)), box(30, 80, 30, 0, 60, 0))
    model(f"{ROOT}/GameObjects/Zepapod", pod, (120, 200, 140), 4, full_maps=True, glow=(80, 255, 160))
    model(f"{ROOT}/GameObjects/ZepapodGold", pod, (240, 200, 60), 5, full_maps=True, glow=(255, 220, 80))
    # The pods the editor's pod tools place. A character's pod is the pod in
    # its character's colours with a mark of it: the frog's eyes, the
    # pelican's beak, the snake's beads; the shop pod serves the credits too.
    frog_eyes = merge(moved(sphere(12, 4, 6), -22, 30, 40), moved(sphere(12, 4, 6), 22, 30, 40))
    beak = box(26, 14, 50, 0, 10, 60)
    beads = merge(*(moved(sphere(9, 4, 6), 62 * math.cos(a), -6, 62 * math.sin(a))
                    for a in (2 * math.pi * k / 8 for k in range(8))))
    pod_kinds = (("ZepapodFrog", merge(pod, frog_eyes), (80, 190, 70), 48, (140, 255, 110)),
                 ("ZepapodPelican", merge(pod, beak), (235, 235, 225), 49, (255, 230, 150)),
                 ("ZepapodSnake", merge(pod, beads), (90, 160, 60), 50, (190, 255, 90)),
                 ("LevelPod", pod, (90, 140, 220), 51, (120, 180, 255)),
                 ("ChallengePod", pod, (200, 70, 60), 52, (255, 110, 80)),
                 ("ShopPod", pod, (200, 140, 230), 53, (240, 170, 255)))
    for folder, shape, colour, seed, glow in pod_kinds:
        model(f"{ROOT}/GameObjects/{folder}", shape, colour, seed, full_maps=True, glow=glow)
    # The pods' door clips: the pod holds still while its door opens or
    # closes, so the clips carry one resting key.
    for folder in ("Zepapod", "ZepapodGold") + tuple(kind[0] for kind in pod_kinds):
        for clip, duration in (("open", 0.6), ("close", 0.4)):
            write_animation(f"{ROOT}/GameObjects/{folder}/{clip}.anim", clip, duration,
                            [[(0.0, (0, 0, 0), (0, 0, 0, 1)), (duration, (0, 0, 0), (0, 0, 0, 1))]])
    model(f"{ROOT}/GameObjects/FogPlane", box(1000, 1000, 1), (255, 255, 255), 9)
    # The poles the tongue catches: a cannon barrel along its up vector, a
    # post to swing from and a gear to ride around.
    model(f"{ROOT}/GameObjects/LaunchPole", merge(box(40, 70, 40), sphere(24)), (90, 90, 110), 44)
    model(f"{ROOT}/GameObjects/SwingerPole", merge(box(16, 60, 16), sphere(14)), (200, 170, 90), 45)
    model(f"{ROOT}/GameObjects/RotatorPole", sphere(30, squash=(1.0, 1.0, 0.3)), (170, 170, 190), 46)
    # The booster ring the pelican flies through.
    model(f"{ROOT}/GameObjects/BoosterRing", sphere(60, squash=(0.3, 1.0, 1.0)), (250, 180, 40), 27,
          glow=(255, 200, 60))
    model(f"{ROOT}/GameObjects/VacuumRing", sphere(60, squash=(1.0, 1.0, 0.2)), (160, 100, 200), 13)
    # The model the editor shows for objects that have none of their own in
    # play, the lights among them.
    model(f"{ROOT}/GameObjects/Default", sphere(15), (255, 240, 160), 43, glow=(255, 240, 160))
    model(f"{ROOT}/GameObjects/Switches/DefaultSwitch", box(60, 30, 60), (200, 60, 60), 14)
    model(f"{ROOT}/GameObjects/Switches/SwitchOn", box(60, 20, 60), (60, 200, 60), 15)
    model(f"{ROOT}/GameObjects/DeathTriggers/DeathBall", sphere(40), (60, 20, 20), 16, glow=(255, 40, 20))

    # The snake's planets (radius 170).
    model(f"{ROOT}/GameObjects/MagnetPlanet", sphere(170, rings=10, segments=16), (150, 60, 60), 45,
          glow=(255, 90, 60))
    model(f"{ROOT}/GameObjects/RotatorPlanet", sphere(170, rings=10, segments=16), (70, 90, 170), 46,
          glow=(90, 140, 255))

    for piece in PIECES:
        piece.build(ROOT)

    # The forest environment: ground sets for terrain, a prop, an edge set
    # and a wall.
    forest = f"{ROOT}/Environment/Forest"
    texture_set(f"{forest}/Ground/DefaultGround", "defaultground", (120, 95, 60), 30, size=64, shiny=0.2)
    texture_set(f"{forest}/Ground/DefaultGroundBlend", "defaultgroundblend", (80, 150, 60), 31, size=64,
                shiny=0.3)
    texture_set(f"{forest}/Ground/Rock", "rock", (130, 130, 135), 32, size=64, shiny=0.6)
    texture_set(f"{forest}/Ground/Lava", "lava", (200, 60, 20), 33, size=64, glow=(255, 120, 20))
    model(f"{forest}/Props/Stone", sphere(80, rings=5, segments=7, squash=(1.0, 0.7, 0.9)), (140, 140, 130), 34,
          full_maps=True)
    model(f"{forest}/Props/Stump", box(60, 80, 60), (110, 80, 50), 35)
    model(f"{forest}/Edges/Grass/Plain/GrassEdge", box(200, 30, 100), (70, 160, 50), 36)
    # The end pieces bend down over the ends of a slope.
    model(f"{forest}/Edges/Grass/Plain/GrassEdge_Left", box(200, 30, 100, 0, -8, 0), (60, 150, 45), 39)
    model(f"{forest}/Edges/Grass/Plain/GrassEdge_Right", box(200, 30, 100, 0, -8, 0), (60, 150, 45), 40)
    model(f"{forest}/Edges/Grass/Grass_Wall/GrassWall", box(200, 200, 50), (90, 120, 70), 37)
    model(f"{forest}/Walls/StoneWall", box(300, 300, 50), (120, 120, 120), 38)

    # UI images.
    def panel(x, y, size=64):
        edge = min(x, y, size - 1 - x, size - 1 - y)
        return (40, 60, 110, 255) if edge > 3 else (220, 220, 240, 255)
    write_png(f"{ROOT}/UI/panel.png", 64, 64, image(64, panel))

    def button(x, y, size=32):
        d = math.hypot(x - 15.5, y - 15.5) / 16
        return (250, 180, 40, 255 if d < 0.9 else 0) if d < 1 else (0, 0, 0, 0)
    write_png(f"{ROOT}/UI/button.png", 32, 32, image(32, button))

    def arrow(x, y):
        inside = x >= 8 and abs(y - 15.5) <= (31 - x) * 0.6
        return (255, 255, 255, 255) if inside else (0, 0, 0, 0)
    write_png(f"{ROOT}/UI/arrow.png", 32, 32, image(32, arrow))

    # Particle images.
    def spark(x, y):
        d = math.hypot(x - 15.5, y - 15.5) / 16
        a = max(0.0, 1 - d) ** 2
        return (255, 240, 200, 255 * a)
    write_png(f"{ROOT}/Particles/spark.png", 32, 32, image(32, spark))
    smoke_noise = value_noise(40, 32, 4)

    def smoke(x, y):
        d = math.hypot(x - 15.5, y - 15.5) / 16
        a = max(0.0, 1 - d) * (0.5 + 0.5 * smoke_noise(x, y))
        return (200, 200, 200, 255 * a)
    write_png(f"{ROOT}/Particles/smoke.png", 32, 32, image(32, smoke))

    def leaf(x, y):
        inside = ((x - 15.5) / 14) ** 2 + ((y - 15.5) / 7) ** 2 <= 1
        return (90, 170, 60, 255) if inside else (0, 0, 0, 0)
    write_png(f"{ROOT}/Particles/leaf.png", 32, 32, image(32, leaf))

    # The characters' impact puff and death burst.
    def poof(x, y):
        d = math.hypot(x - 15.5, y - 15.5) / 16
        a = max(0.0, 1 - d) * (0.6 + 0.4 * smoke_noise(x, y))
        return (240, 240, 230, 255 * a)
    write_png(f"{ROOT}/Particles/RivudezizPoof.png", 32, 32, image(32, poof))

    def burst(x, y):
        d = math.hypot(x - 15.5, y - 15.5) / 16
        a = max(0.0, 1 - d) ** 1.5
        return (255, 150, 60, 255 * a)
    write_png(f"{ROOT}/Particles/RivudezizDeathExplosion.png", 32, 32, image(32, burst))

    # A defeated enemy's splash and the vulture cannon's muzzle flash.
    def splash(x, y):
        d = math.hypot(x - 15.5, y - 15.5) / 16
        a = max(0.0, 1 - d) ** 1.2
        return (160, 230, 90, 255 * a)
    write_png(f"{ROOT}/Particles/EnemyDeathSplash.png", 32, 32, image(32, splash))

    def flash(x, y):
        d = math.hypot(x - 15.5, y - 15.5) / 16
        a = max(0.0, 1 - d) ** 2.5
        return (255, 220, 120, 255 * a)
    write_png(f"{ROOT}/Particles/VultureCanonShoot.png", 32, 32, image(32, flash))


if __name__ == "__main__":
    main()
