"""The collectible balls, made at the size they have in play: the normal
ball a glowing blue orb, the gold ball a banded gold sphere studded with a
star, the diamond a cut gem, and the collected diamond (shown where a
diamond was taken before) the same gem as a pale glass ghost."""

import math

from .files import fresh, save
from .geometry import normalize, smoothstep
from .mesh import Mesh, Space, disc, ellipsoid, limb, torus
from .paint import Atlas, Texel, blend, shade


def orb_painter(s, t):
    """A swirl of light round the orb."""
    swirl = 0.5 + 0.5 * math.sin(2 * math.pi * (s * 2 + t * 1.5))
    c = blend((40, 130, 230), (170, 230, 255), swirl * smoothstep(0.0, 0.5, math.sin(math.pi * t)))
    return Texel(c, 0.2 * swirl, 0.9, glow=shade(c, 0.25 + 0.2 * swirl))


def gold_painter(s, t):
    c = blend((200, 140, 20), (255, 222, 90), 0.5 + 0.5 * math.cos(2 * math.pi * (s * 6)) * math.sin(math.pi * t))
    return Texel(c, 0.0, 1.0, glow=shade(c, 0.25))


def band_painter(s, t):
    c = blend((170, 110, 10), (250, 200, 60), 0.5 + 0.5 * math.cos(2 * math.pi * s * 2))
    return Texel(c, 0.3, 1.0, glow=shade(c, 0.2))


def star_painter(s, t):
    # The disc's rim at t = 1: a five-pointed star of light in its middle.
    angle = 2 * math.pi * s
    reach = 0.55 + 0.45 * math.cos(5 * angle) ** 8
    c = (255, 250, 200) if t < reach else (230, 170, 30)
    return Texel(c, 0.0, 1.0, glow=shade(c, 0.7 if t < reach else 0.2))


def build_normal(root):
    folder = fresh(f"{root}/GameObjects/ZepaNormal")
    atlas = Atlas(32, 32, bump=1.0)
    uv = atlas.region(0, 0, 1, 1, orb_painter)
    mesh = Mesh(None, Space())
    mesh.surface(ellipsoid((0, 0, 0), (20, 20, 20), ((0, 1, 0), (0, 0, 1), (1, 0, 0))), 18, 12, uv)
    mesh.fit((-20, -20, -20), (20, 20, 20))
    save(folder, "ZepaNormal", mesh, atlas, glow=True)


def build_gold(root):
    folder = fresh(f"{root}/GameObjects/ZepaGold")
    atlas = Atlas(32, 32, bump=1.5)
    ball_uv = atlas.region(0, 0, 1, 0.5, gold_painter)
    band_uv = atlas.region(0, 0.5, 0.5, 1, band_painter)
    star_uv = atlas.region(0.5, 0.5, 1, 1, star_painter)
    mesh = Mesh(None, Space())
    mesh.surface(ellipsoid((0, 0, 0), (20.5, 20.5, 20.5), ((0, 1, 0), (0, 0, 1), (1, 0, 0))), 16, 12, ball_uv)
    # A raised band round the middle and a star on each face.
    mesh.surface(torus((0, 0, 0), 20.5, 3.5, ((1, 0, 0), (0, 0, 1), (0, 1, 0))), 8, 24, band_uv)
    for z in (1, -1):
        mesh.surface(disc((0, 0, 19.0 * z), 11, ((1, 0, 0), (0, z, 0), (0, 0, z)), bulge=3.5), 20, 4, star_uv,
                     inside=(0, 0, 0))
    mesh.fit((-24, -24, -24), (24, 24, 24))
    save(folder, "ZepaGold", mesh, atlas, glow=True)


# The gem: a six-sided brilliant. Its girdle's corners lie on x, so its box
# is 48 wide, 48 high and 41.57 deep (the depth a hexagon of radius 24 has).
GIRDLE_Y, TABLE_Y, CULET_Y = 6.0, 24.0, -24.0
GIRDLE_R, TABLE_R = 24.0, 13.0


def gem_facets():
    """The flat facets of the gem as triangles: a hexagonal table, crown
    facets down to the girdle, and a pavilion cut in two rows to the culet."""
    def ring(radius, y, turn=0.0):
        return [(radius * math.cos(math.pi / 3 * k + turn), y, radius * math.sin(math.pi / 3 * k + turn))
                for k in range(6)]
    girdle = ring(GIRDLE_R, GIRDLE_Y)
    table = ring(TABLE_R, TABLE_Y, math.pi / 6)
    low = ring(GIRDLE_R * 0.55, GIRDLE_Y - 16.0, math.pi / 6)
    top, culet = (0.0, TABLE_Y, 0.0), (0.0, CULET_Y, 0.0)
    faces = []
    for k in range(6):
        n, p = (k + 1) % 6, (k + 5) % 6
        faces.append((top, table[k], table[n]))
        faces.append((girdle[k], girdle[n], table[k]))
        faces.append((table[p], girdle[k], table[k]))
        faces.append((girdle[k], girdle[n], low[k]))
        faces.append((low[p], girdle[k], low[k]))
        faces.append((low[p], low[k], culet))
    return faces


def gem_painter(base, glow):
    def paint(s, t):
        sparkle = 0.5 + 0.5 * math.sin(2 * math.pi * (s * 3 + t * 2))
        c = blend(base, (255, 255, 255), 0.35 * sparkle)
        return Texel(c, 0.0, 1.0, glow=shade(glow, 0.12 + 0.3 * sparkle ** 4))
    return paint


def build_gem(mesh, uv):
    """Each facet its own flat triangle, wound outward, so the cuts catch
    the light one by one."""
    for a, b, c in gem_facets():
        ab = tuple(b[i] - a[i] for i in range(3))
        ac = tuple(c[i] - a[i] for i in range(3))
        n = normalize((ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2], ab[0] * ac[1] - ab[1] * ac[0]))
        centre = tuple((a[i] + b[i] + c[i]) / 3 for i in range(3))
        if sum(n[i] * centre[i] for i in range(3)) < 0:
            b, c = c, b
            n = tuple(-x for x in n)
        base = len(mesh.vertices)
        u0, v0, u1, v1 = uv
        for k, p in enumerate((a, b, c)):
            # Each facet takes a spot of the atlas by its height and turn.
            s = 0.5 + math.atan2(p[2], p[0]) / (2 * math.pi)
            t = (p[1] - CULET_Y) / (TABLE_Y - CULET_Y)
            mesh.vertices.append([p, n, (u0 + (u1 - u0) * s, v0 + (v1 - v0) * t), (0, 0, 0, 0), (0.0, 0.0, 0.0, 0.0)])
        mesh.indices += [base, base + 1, base + 2]


def build_diamond(root):
    folder = fresh(f"{root}/GameObjects/ZepaDiamond")
    atlas = Atlas(32, 32, bump=1.0)
    uv = atlas.region(0, 0, 1, 1, gem_painter((150, 230, 255), (120, 220, 255)))
    mesh = Mesh(None, Space())
    build_gem(mesh, uv)
    save(folder, "ZepaDiamond", mesh, atlas, glow=True)


def build_collected(root):
    """A glass ghost of the gem: only its edges, thin and pale, so a
    diamond taken before reads as such."""
    folder = fresh(f"{root}/GameObjects/ZepaDiamondCollected")
    atlas = Atlas(16, 16, bump=1.0)
    uv = atlas.region(0, 0, 1, 1, lambda s, t: Texel((200, 215, 230), 0.0, 0.8, glow=(24, 34, 44)))
    mesh = Mesh(None, Space())
    edges = set()
    for a, b, c in gem_facets():
        for p, q in ((a, b), (b, c), (c, a)):
            key = tuple(sorted((tuple(round(x, 3) for x in p), tuple(round(x, 3) for x in q))))
            edges.add(key)
    for p, q in sorted(edges):
        if p == q:
            continue
        mesh.surface(limb(p, q, 1.3, 1.3, cap=0.05), 5, 2, uv)
    mesh.fit((-24, -24, -20.784609), (24, 24, 20.784609))
    save(folder, "ZepaDiamondCollected", mesh, atlas, glow=True, bump=False)


def build(root):
    build_normal(root)
    build_gold(root)
    build_diamond(root)
    build_collected(root)
