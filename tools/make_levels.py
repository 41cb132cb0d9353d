#!/usr/bin/env python3
"""Writes the shipped levels, the level template, the start-level file and the
shape files of the models the levels use, in the layout the game's writer
prints (so a level saved unchanged from the editor stays the same file).

Run from the repository root: python3 tools/make_levels.py
"""
import functools
import math
import os
import struct
from xml.etree import ElementTree

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


# ---- A small element tree printed the way the game's XML library prints ----

class E:
    def __init__(self, name, **attributes):
        self.name = name
        self.attributes = []
        self.children = []
        for key, value in attributes.items():
            self.set(key, value)

    def set(self, key, value):
        # As the game's XML library does: a key set again keeps its place.
        for i, (k, _) in enumerate(self.attributes):
            if k == key:
                self.attributes[i] = (key, value)
                return self
        self.attributes.append((key, value))
        return self

    def add(self, child):
        self.children.append(child)
        return child

    def text(self, depth=0):
        pad = "    " * depth
        attrs = "".join(f' {k}="{fmt(v)}"' for k, v in self.attributes)
        if not self.children:
            return f"{pad}<{self.name}{attrs} />\n"
        inner = "".join(c.text(depth + 1) for c in self.children)
        return f"{pad}<{self.name}{attrs}>\n{inner}{pad}</{self.name}>\n"


def fmt(value):
    if isinstance(value, bool):
        return "1" if value else "0"
    if isinstance(value, float):
        # The game keeps every value as a 32-bit float.
        return "%f" % struct.unpack("f", struct.pack("f", value))[0]
    return str(value)


def vec(name, x, y, z, w=None):
    e = E(name, x=float(x), y=float(y), z=float(z))
    if w is not None:
        e.set("w", float(w))
    return e


def write(path, element):
    path = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write(element.text())


# ---- The blocks every object element opens with ----------------------------

def object_block(position, scale=(1, 1, 1), extent=(0, 0, 0), color=(1, 1, 1, 1), up=(0, 1, 0), slow_down=0.0,
                 camera_depth=0.0, camera_rise=0.0):
    o = E("Object")
    o.add(vec("Position", *position, 0))
    o.add(vec("Up", *up, 0))
    o.add(vec("Dir", 0, 0, 1, 0))
    o.add(vec("Scale", *scale))
    o.add(vec("Extent", *extent))
    o.add(vec("CameraOffset", 0, camera_rise, camera_depth))
    o.set("CameraSlowDown", float(slow_down))
    o.add(vec("Color", *color))
    o.set("Locked", 1)
    o.add(E("MountedObjects"))
    return o


def interactable(element, position, mesh=None, model=None, extent=(0, 0, 0), friction=0.0, restitution=0.0,
                 scale=(1, 1, 1), color=(1, 1, 1, 1), inverse_mass=0.0, slow_down=0.0, up=(0, 1, 0),
                 camera_depth=0.0, camera_rise=0.0):
    element.add(object_block(position, scale, extent, color, up=up, slow_down=slow_down, camera_depth=camera_depth,
                             camera_rise=camera_rise))
    if model is not None:
        element.add(model)
    elif mesh is not None:
        element.add(E("Model", RenderableType=1, Mesh=mesh))
    else:
        element.add(E("Model", RenderableType=0))
    element.add(E("RigidBody", InverseMass=float(inverse_mass), Friction=float(friction),
                  Restitution=float(restitution)))
    element.set("TriggerCount", 0)
    element.add(E("Items"))
    return element


# ---- Object kinds ----------------------------------------------------------

def light(kind, position, direction, diffuse, specular, ambient, attenuation=(1, 0, 0), radius=1000.0,
          bloom=1.0, shadow=False, inner=math.pi / 6, outer=math.pi / 3):
    e = interactable(E("Light"), position, extent=(1.0, 1.0, 1.0))
    e.set("Type", kind)
    length = math.sqrt(sum(c * c for c in direction))
    e.add(vec("Direction", *(c / length for c in direction)))
    e.add(vec("Diffuse", *diffuse))
    e.add(vec("Specular", *specular))
    e.add(vec("Ambient", *ambient))
    e.set("ConstantAtt", float(attenuation[0]))
    e.set("LinearAtt", float(attenuation[1]))
    e.set("QuadraticAtt", float(attenuation[2]))
    e.set("InnerAngle", float(inner))
    e.set("OuterAngle", float(outer))
    e.set("TargetDistance", 300.0)
    e.set("BloomFactor", float(bloom))
    e.set("Radius", float(radius))
    e.set("ShadowCaster", 1 if shadow else 0)
    return e


POD_EXTENT = (60.0, 68.0, 60.0)
# The pods' camera slow-down and camera distance, as the object-kind globals
# give every pod (the camera distance is what a pod puts into its camera
# offset while the camera looks at it, so a started level saves unchanged).
POD_CAMERA_SPEED = 0.05
POD_CAMERA_DEPTH = 300.0


def pod(position, kind=2, next_level="", exit_pod=False, level_pod=False, shop_pod=False, camera_rise=0.0):
    """A pod; camera_rise lifts the camera that looks at it (the offset's
    height, which the pod's turning leaves as it is)."""
    e = interactable(E("Zepapod"), position, mesh="Zepapod", extent=POD_EXTENT, slow_down=POD_CAMERA_SPEED,
                     camera_depth=POD_CAMERA_DEPTH, camera_rise=camera_rise)
    e.set("Type", kind)
    e.set("Force", 400.0)
    e.set("FailForce", 0.0)
    e.add(vec("FailDirection", 0, 1, 0))
    # After a level that was not finished the frog comes out again.
    e.set("FailType", 2)
    e.set("CameraSpeed", POD_CAMERA_SPEED)
    e.set("PelicanCharge", 1)
    e.set("NextLevel", next_level)
    e.set("LevelPod", 1 if level_pod else 0)
    for flag in ("ChallengePod", "ShopPod", "CreditsPod", "ChallengeExit", "ChallengeEntrance", "Checkpoint"):
        e.set(flag, 1 if flag == "ShopPod" and shop_pod else 0)
    e.add(vec("SleepPos", position[0], position[1] + 40, position[2]))
    e.set("MedalCount", 0)
    return e


def camera_pose(camera_type, position, zoom=0.0, angle=0.0, speed=30.0, cut_time=-1):
    """One "Parameters" element: a camera pose, its position relative to the
    trigger that holds it."""
    e = E("Parameters", CameraType=camera_type)
    e.add(vec("CamPosition", *position, 0))
    e.set("Zoom", float(zoom))
    e.set("Angle", float(angle))
    e.set("Speed", float(speed))
    e.set("CutTime", cut_time)
    return e


# Camera trigger kinds and the camera types their poses name.
CAMERA_STATIC, CAMERA_TRANSITION, CAMERA_TARGET, CAMERA_TARGET_ZOOM, CAMERA_CUT_SCENE = 1, 2, 3, 4, 5
CAMERA_CUT, CAMERA_FLIGHT, CAMERA_FROG = 2, 3, 5


def camera_trigger(position, radius, half_height, kind, poses):
    """A camera trigger: an invisible area radius wide either side of its
    centre and half_height up and down, holding its own pose (or, for a cut
    scene, its list of poses)."""
    # Saved as the game saves it: the bounds of its area, drawn blue.
    e = interactable(E("Camera"), position, scale=(radius, half_height, 1.0), extent=(radius, half_height, 1.0),
                     color=(0, 0, 1, 1))
    e.set("Type", kind)
    e.set("Radius", float(radius))
    for pose in poses:
        e.add(pose)
    return e


def fog(color, far, volume, cap):
    e = E("Fog")
    # The fog colour is the object's colour; its alpha stays 0.
    e.add(object_block((0, 0, -200), color=(*color[:3], 0.0)))
    e.set("Far", float(far))
    e.set("Volume", float(volume))
    e.set("Cap", float(cap))
    return e


# Mesh, and the half extents the mesh gives the ball.
BALLS = {0: ("ZepaNormal", (20.0, 20.0, 20.0)), 1: ("ZepaGold", (24.0, 24.0, 24.0)),
         2: ("ZepaDiamond", (24.0, 24.0, 20.784609))}


def ball(position, kind=0):
    mesh, extent = BALLS[kind]
    e = interactable(E("ZepaBall"), position, mesh=mesh, extent=extent)
    e.set("ZepaType", kind)
    e.set("InBoosterTube", 0)
    e.set("DiamondCollected", 0)
    e.set("Sound", "Coin")
    return e


# The half extents the stone mesh gives a prop.
STONE_EXTENT = (72.317154, 56.0, 66.759232)


def art_prop(position, mesh, extent, kind=0, scale=(1, 1, 1), friction=0.6, inverse_mass=0.0):
    e = interactable(E("ArtProp"), position, mesh=mesh, extent=extent, friction=friction, scale=scale,
                     inverse_mass=inverse_mass)
    e.set("Type", kind)
    return e


def particle_block(texture, scale, color, life_time=0.0, bloom=1.0, count=0.0, force=0.0):
    e = E("ParticleEffect", Texture=texture, Force=float(force), Count=float(count), LifeTime=float(life_time),
          Damping=1.0, Bloom=float(bloom))
    e.add(vec("Gravity", 0, 0, 0))
    e.add(vec("Scale", *scale))
    e.add(vec("Color", *color))
    e.add(vec("Offset", 0, 0, 0, 0))
    return e


def items_of(element):
    return next(child for child in element.children if child.name == "Items")


def line_mover(element, begin, end, speed, travel_type=4, path=None):
    """A line mover from begin to end on the element, with a particle path
    laid along the line when path gives (texture, spacing, color)."""
    items = items_of(element)
    mover = items.add(E("LineMover"))
    mover.add(E("General", TravelType=travel_type, Speed=float(speed)))
    mover.add(vec("BegPoint", *begin))
    mover.add(vec("EndPoint", *end))
    if path is not None:
        texture, spacing, color = path
        effect = items.add(E("LinePathEffect"))
        effect.add(particle_block(texture, (spacing, spacing, 1.0), color, bloom=1.5))
    return element


def rotation(element, speed, total_angle, clockwise=False):
    items_of(element).add(E("Rotation", Speed=float(speed), TotalAngle=float(total_angle), ClockWise=clockwise))
    return element


def levitation(element, force, frequency, damping):
    items_of(element).add(E("Levitation", Force=float(force), Frequency=float(frequency), Damping=float(damping)))
    return element


def target(element, priority):
    items_of(element).add(E("Target", Priority=priority))
    return element


# The edge pieces' shared incline value (Data/GameObjectGlobals.xml) and the
# bounds a piece keeps: its height alone.
EDGE_INCLINE = 0.5
EDGE_EXTENT = (30.0, 0.0, 0.0)
EDGE_SPACING = 200.0


def edge(position, mesh, up):
    return interactable(E("Edge"), position, mesh=mesh, extent=EDGE_EXTENT, up=(up[0], up[1], 0))


def edges_along(points, art="GrassEdge"):
    """A row of edge pieces along an open run of outline points, each showing
    the middle piece, or an end piece where the slope passes the incline
    threshold, as the land's own placement chooses."""
    pieces = []
    threshold = EDGE_INCLINE / 45.0
    for a, b in zip(points, points[1:]):
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy)
        slope = dy / dx if dx != 0 else 0.0
        mesh = art + "_Right" if slope < -threshold else art + "_Left" if slope > threshold else art
        up = (-dy / length, dx / length)
        count = max(1, int(length // EDGE_SPACING))
        for i in range(count):
            t = (i + 0.5) / count
            pieces.append(edge((a[0] + dx * t, a[1] + dy * t, PLANE), mesh, up))
    return pieces


def trampoline(position):
    return interactable(E("Trampoline"), position, mesh="Trampoline", extent=(100.0, 10.0, 50.0),
                        restitution=0.9)


# The extents of the pole meshes, as the game writes them back.
LAUNCH_POLE_EXTENT = (24.0, 35.0, 24.0)
SWINGER_POLE_EXTENT = (14.0, 30.0, 14.0)
ROTATOR_POLE_EXTENT = (30.0, 30.0, 9.0)


def launch_pole(position, up, force, on_trigger=False):
    """A cannon; it throws the frog along its up vector turned a right angle."""
    e = interactable(E("LaunchPole"), position, mesh="LaunchPole", extent=LAUNCH_POLE_EXTENT, up=up)
    e.set("Force", float(force))
    e.set("OnTrigger", 1 if on_trigger else 0)
    return e


def swinger_pole(position, max_tongue_length):
    e = interactable(E("SwingerPole"), position, mesh="SwingerPole", extent=SWINGER_POLE_EXTENT)
    e.set("MaxTongueLength", float(max_tongue_length))
    return e


def rotator_pole(position, radius, direction=0):
    e = interactable(E("RotatorPole"), position, mesh="RotatorPole", extent=ROTATOR_POLE_EXTENT)
    e.set("Radius", float(radius))
    e.set("RotationDirection", direction)
    return e


def perimeter_fraction(points, point):
    """Where a point of the outline lies along it, from the first point, as
    the game measures it: its perimeter runs from the first point back round
    to a point one unit short of it."""
    lengths = [math.dist(points[i][:2], points[(i + 1) % len(points)][:2]) for i in range(len(points))]
    total = sum(lengths) - 1.0
    walked = 0.0
    for i, length in enumerate(lengths):
        a, b = points[i], points[(i + 1) % len(points)]
        if length > 0:
            t = ((point[0] - a[0]) * (b[0] - a[0]) + (point[1] - a[1]) * (b[1] - a[1])) / (length * length)
            closest = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
            if 0.0 <= t <= 1.0 and math.dist(closest, point[:2]) < 1e-3:
                return (walked + t * length) / total
        walked += length
    raise ValueError(f"{point} is not on the outline")


def land(points, top, front, zones, depth=300.0, top_tile=(1.0, 1.0), front_tile=(1.0, 1.0)):
    """A land piece: points in order around the outline at its front plane z;
    zones are (begin point, end point, texture, blend amount), both points on
    the outline and the zone running in the order of the points."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    centre = ((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2, points[0][2])
    half = ((max(xs) - min(xs)) / 2, (max(ys) - min(ys)) / 2, depth / 2)
    model = E("Model", RenderableType=3, TopTexture=top, FrontTexture=front)
    for begin, end, texture, amount in zones:
        model.add(E("TextureBlendZone", StartBlendZone=perimeter_fraction(points, begin),
                    EndBlendZone=perimeter_fraction(points, end), BlendAmount=float(amount), TextureName=texture))
    model.set("TopTileX", float(top_tile[0]))
    model.set("TopTileY", float(top_tile[1]))
    model.set("FrontTileX", float(front_tile[0]))
    model.set("FrontTileY", float(front_tile[1]))

    e = E("Land")
    e.add(E("Collection"))
    interactable(e, centre, model=model, scale=half, extent=half, friction=0.8)
    e.add(E("General", TravelType=0, Speed=0.0, Separation=0.0))
    for x, y, z in points:
        e.add(E("Vertex", x=float(x), y=float(y), z=float(z)))
    for begin, end, _, _ in zones:
        zone = e.add(E("WorldBlendZone"))
        zone.add(vec("BegPoint", *begin))
        zone.add(vec("EndPoint", *end))
        zone.set("ClockWise", 1)
    return e


def level(name, globals_children, medals, objects, music="Default"):
    root = E(name)
    g = root.add(E("Globals", TimeMedal=float(medals[0]), DeathMedal=float(medals[1]),
                   ZepaballMedal=float(medals[2]), Music=music))
    g.add(vec("Gravity", 0, 300, 0))
    for child in globals_children:
        g.add(child)
    # The level light casts the shadows: the reader makes it a caster.
    for child in g.children:
        if child.name == "Light":
            child.set("ShadowCaster", 1)
    o = root.add(E("Objects"))
    # The writer lists objects by kind in the reading order, battles first
    # (writing one numbers its enemies).
    order = ["Battle", "LaunchPole", "SwingerPole", "RotatorPole", "Planet", "Camera", "DeathTrigger", "Zepapod", "Land",
             "ZepaBall", "BoosterTube", "BoosterRing", "ArtProp", "Hornet", "VultureSpawner", "Edge", "PortalTunnel",
             "Trampoline", "VacuumTube", "DeathBall", "Wall", "Gate", "BattleGate", "DirectiveTrigger", "SwitchGate",
             "Light"]
    for kind in order:
        for element in objects:
            if element.name == kind:
                o.add(element)
    return root


# The snake's world objects: planets of radius 170, portals joined by a
# tunnel, and a vacuum tube laid along Bezier segments.
PLANET_MAGNET, PLANET_ROTATOR = 22, 21


def planet(position, kind, spin=0.0):
    mesh = "MagnetPlanet" if kind == PLANET_MAGNET else "RotatorPlanet"
    e = interactable(E("Planet"), position, mesh=mesh, extent=(170.0, 170.0, 170.0))
    e.set("PlanetType", kind)
    if spin:
        rotation(e, abs(spin), 360.0, clockwise=spin < 0)
    return e


def portal(position, side):
    e = interactable(E("Portal"), position, mesh="Portal", extent=(15.0, 110.0, 40.0))
    e.set("Direction", float(side))
    # The side also turns the portal's direction vector.
    block = next(child for child in e.children if child.name == "Object")
    block.children[2] = vec("Dir", 0, 0, -1 if side < 0 else 1, 0)
    return e


def portal_tunnel(position, a, b):
    e = interactable(E("PortalTunnel"), position, scale=(150.0, 150.0, 1.0), extent=(150.0, 150.0, 1.0))
    e.add(a)
    e.add(b)
    return e


def path_centre(points):
    """Where a curve collection stands: the middle of its control points' box
    (at the first point's depth), as the game places it on its path."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return ((min(xs) + max(xs)) / 2.0, (min(ys) + max(ys)) / 2.0, points[0][2])


def vacuum_tube(segments, initial_speed, acceleration):
    e = E("VacuumTube")
    e.add(E("Collection"))
    interactable(e, path_centre([p for segment in segments for p in segment]), extent=(1.0, 1.0, 1.0))
    e.add(E("General", TravelType=0, Speed=0.0, Separation=VACUUM_TUBE_SEPARATION))
    for p0, p1, p2, p3 in segments:
        curve = e.add(E("Curve"))
        for name, p in (("ControlPointA", p0), ("ControlPointB", p1), ("ControlPointC", p2), ("ControlPointD", p3)):
            curve.add(vec(name, *p))
    e.set("InitialSpeed", float(initial_speed))
    e.set("Acceleration", float(acceleration))
    return e


# ---- The levels ------------------------------------------------------------

FRONT = -100.0   # the front plane of the ground; the play plane z = -200 lies inside it
PLANE = -200.0


def hill_height(outline, x):
    """The height of the top of an outline at x: its first edge that spans x."""
    for (x0, y0, _), (x1, y1, _) in zip(outline, outline[1:]):
        if x0 <= x <= x1 and x1 > x0:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return outline[0][1]


# The cannon hangs over the trampoline, in the way of the frog it throws
# straight up, and throws it on at 45 degrees over the gap to the island.
MEADOW_CANNON = (2107, 380, PLANE)
MEADOW_CANNON_UP = (0.70710678, -0.70710678, 0)
MEADOW_CANNON_FORCE = 380.0


def meadow():
    """The first level: a grass meadow that rises over a rocky hill with a
    gear above it, a trampoline and a cannon before a gap with two swinging
    poles over it, and a lava-lit island holding the exit pod."""
    z = FRONT
    ground = [(-1400, -80, z), (-200, -80, z), (300, -80, z), (700, 60, z), (1000, 220, z), (1300, 220, z),
              (1600, 40, z), (1900, -80, z), (2300, -80, z), (2300, -700, z), (-1400, -700, z)]
    ground_land = land(ground, "DefaultGroundBlend", "DefaultGround", [
        ((300, -80, z), (1600, 40, z), "Rock", 0.35),
        ((1900, -80, z), (2300, -80, z), "DefaultGround", 0.5),
    ], top_tile=(2.0, 1.0), front_tile=(4.0, 4.0))

    island = [(2700, -40, z), (3300, -40, z), (3700, -40, z), (3800, -300, z), (3300, -520, z), (2800, -380, z)]
    island_land = land(island, "DefaultGroundBlend", "Rock", [
        ((2700, -40, z), (3300, -40, z), "Lava", 0.4),
    ], front_tile=(3.0, 3.0))

    ledge = [(1050, 520, z), (1350, 520, z), (1300, 440, z), (1100, 440, z)]
    ledge_land = land(ledge, "Rock", "Rock", [], depth=200.0)

    # A pod on the way: the frog goes in and comes out again, and the pod
    # becomes the checkpoint.
    objects = [ground_land, island_land, ledge_land, pod((-800, -44, PLANE), kind=2)]
    # A line of balls over the first stretch, an arc that follows the hill
    # a hop above it, gold on the hilltop under the ledge and the diamond
    # above the trampoline's jump.
    for i in range(5):
        objects.append(ball((150 + 90 * i, 10, PLANE)))
    for x in (760, 860, 960, 1400, 1500, 1600, 1700):
        objects.append(ball((x, hill_height(ground, x) + 80, PLANE)))
    objects.append(ball((1100, 300, PLANE), kind=1))
    objects.append(ball((1220, 300, PLANE), kind=1))
    objects.append(ball((2150, 420, PLANE), kind=2))
    objects.append(art_prop((-250, -50, -260), "Stone", STONE_EXTENT))
    objects.append(art_prop((-120, -40, -320), "Stump", (30.0, 40.0, 30.0)))
    objects.append(art_prop((1200, 255, -300), "Stone", STONE_EXTENT))
    objects.append(trampoline((2100, -70, PLANE)))
    # The gap is too wide to hop: the cannon over the trampoline throws the
    # frog over to the island, or the frog swings across on the pole above it.
    objects.append(launch_pole(MEADOW_CANNON, MEADOW_CANNON_UP, MEADOW_CANNON_FORCE))
    objects.append(target(swinger_pole((2500, 300, PLANE), 260.0), 1))
    # A second one high over the gap, above the cannon's throw: caught on the
    # way up, it swings the frog under it and on over to the island.
    objects.append(target(swinger_pole((2450, 740, PLANE), 260.0), 1))
    # A gear above the hill's slope, for a ride around it; a lock-on target,
    # so the tongue can catch it.
    objects.append(target(rotator_pole((800, 380, PLANE), 90.0), 1))
    # Over the hill the view cuts to a wide set-up that takes in the hill
    # and the ledge; past it the frog's own camera takes over again.
    objects.append(camera_trigger((650, 150, PLANE), 150.0, 250.0, CAMERA_STATIC,
                                  [camera_pose(CAMERA_CUT, (500, 200, 2200))]))
    objects.append(camera_trigger((1800, 150, PLANE), 150.0, 250.0, CAMERA_TARGET,
                                  [camera_pose(CAMERA_FROG, (0, 0, 0))]))
    # A box platform that shuttles over the gap to the island along a path of
    # sparks, and a stump that swings to and fro above the trampoline.
    # The box mesh has no shape file, so the platform has no shapes to rub.
    platform = art_prop((2380, -60, PLANE), "Box", (160.0, 13.125, 50.0), scale=(1.6, 0.35, 1.0), friction=0.0)
    objects.append(line_mover(platform, (2380, -60, PLANE), (2620, -60, PLANE), 60.0,
                              path=("spark", 12.0, (1.0, 0.85, 0.45, 1.0))))
    # Items are listed in the order the reader makes them: the target first.
    stump = target(art_prop((2150, 170, -260), "Stump", (30.0, 40.0, 30.0)), 1)
    objects.append(rotation(stump, 40.0, 40.0))
    # A stone that bobs above the island: pushed up for a second, down for the next.
    objects.append(levitation(art_prop((2950, 220, -300), "Stone", STONE_EXTENT, inverse_mass=1.0), 60.0, math.pi,
                              0.95))
    # Grass along the top of the ground, from the start to the gap.
    objects.extend(edges_along(ground[:9]))
    objects.append(light(0, (60, 120, -120), (1, 0, 0), (1.0, 0.85, 0.6), (0.5, 0.45, 0.4), (0, 0, 0),
                         attenuation=(1.0, 0.002, 0.00001), radius=700.0))
    objects.append(light(0, (3000, 40, -150), (1, 0, 0), (1.0, 0.35, 0.1), (0.4, 0.2, 0.1), (0, 0, 0),
                         attenuation=(1.0, 0.001, 0.00002), radius=600.0, bloom=1.5))
    objects.append(light(1, (3500, 500, -200), (0, -1, 0), (0.8, 0.9, 1.0), (0.6, 0.6, 0.6), (0, 0, 0),
                         attenuation=(1.0, 0.0005, 0.0), radius=900.0, inner=0.35, outer=0.6))

    level_light = light(2, (0, 2000, 800), (0.35, -1.0, -0.45), (0.85, 0.82, 0.72), (0.3, 0.3, 0.3),
                        (0.22, 0.24, 0.3), shadow=True)
    globals_children = [
        level_light,
        pod((0, -44, PLANE), kind=2),
        pod((3500, -4, PLANE), kind=2, next_level="Hollow"),
        fog((0.55, 0.65, 0.78, 1.0), 5000.0, 0.3, 0.75),
    ]
    return level("Meadow", globals_children, (90, 2, 14), objects)


# ---- Enemies and death traps ------------------------------------------------

def effect_block(texture, force, count, life_time, damping, bloom, gravity, scale, color):
    e = E("ParticleEffect", Texture=texture, Force=float(force), Count=float(count), LifeTime=float(life_time),
          Damping=float(damping), Bloom=float(bloom))
    e.add(vec("Gravity", *gravity))
    e.add(vec("Scale", scale, scale, scale))
    e.add(vec("Color", *color))
    e.add(vec("Offset", 0, 0, 0, 0))
    return e


def enemy_splash(element):
    """The splash the object-kind globals give every enemy, which the writer
    keeps among the enemy's items."""
    splash = items_of(element).add(E("SplashEffect"))
    splash.add(effect_block("EnemyDeathSplash", 60.0, 24.0, 0.8, 0.96, 1.2, (0, -200, 0), 18.0, (0.9, 0.85, 0.7, 1.0)))
    return element


def hornet(position):
    e = interactable(E("Hornet"), position, mesh="Hornet", extent=(32.0, 20.0, 20.0))
    items_of(e).add(E("Levitation", Force=40.0, Frequency=1.5, Damping=0.9))
    return enemy_splash(e)


# The half extents the enemy meshes give.
PATROLLER_EXTENT = {"Snail": (35.0, 32.5, 30.0), "Tiger": (60.0, 30.0, 25.0)}


def patroller(kind, start, end, clockwise=True):
    """A snail or a tiger; the land it walks on mounts it. It faces -z on a
    clockwise path."""
    e = E(kind)
    interactable(e, start, mesh=kind, extent=PATROLLER_EXTENT[kind])
    e.attributes = [("TriggerCount", 0), ("Class", 0), ("ClockWisePath", 1 if clockwise else 0), ("BattleId", -1)]
    block = e.children[0]
    block.children[2] = vec("Dir", 0, 0, -1 if clockwise else 1, 0)
    enemy_splash(e)
    w = 0 if kind == "Tiger" else None
    e.add(vec("PathStart", *start, w=w))
    e.add(vec("PathEnd", *end, w=w))
    return e


def vulture_cannon(position, path_begin, path_end, spawn_time, trigger_at):
    """A line cannon that wakes when the player passes its checkpoint trigger;
    its bounds take in its flight path."""
    xs = [position[0] - 40.0, position[0] + 40.0, path_begin[0], path_end[0]]
    half_width = max(max(xs) - position[0], position[0] - min(xs))
    e = interactable(E("VultureSpawner"), position, mesh="VultureCannon", extent=(half_width, 60.0, 30.0))
    e.set("VultureType", 0)
    e.set("VultureSpeed", 300.0)
    e.set("SpawnTime", float(spawn_time))
    enemy_splash(e)
    shoot = items_of(e).add(E("ShootEffect", Separation=35.0))
    shoot.add(effect_block("VultureCanonShoot", 120.0, 12.0, 0.5, 0.9, 1.5, (0, 0, 0), 10.0, (1.0, 0.6, 0.2, 1.0)))
    line = e.add(E("LineShape"))
    line.add(vec("BegPoint", *path_begin))
    line.add(vec("EndPoint", *path_end))
    e.add(interactable(E("CheckpointTrigger"), trigger_at, scale=(60.0, 150.0, 50.0), extent=(60.0, 150.0, 50.0)))
    return e


def death_trigger(position, logical=False, scale=(1, 1, 1)):
    if logical:
        # A fall-out box draws blue in the editor.
        e = interactable(E("DeathTrigger"), position, scale=scale, extent=scale, color=(0, 0, 1, 1))
        e.set("DeathTriggerType", 32)
    else:
        e = interactable(E("DeathTrigger"), position, mesh="DeathBall", extent=(40.0, 40.0, 40.0))
        e.set("DeathTriggerType", 33)
    return e


@functools.lru_cache(maxsize=None)
def object_globals():
    return ElementTree.parse(os.path.join(ROOT, "Data/GameObjectGlobals.xml")).getroot()


def death_ball_reach(behaviour):
    """The reach of a death ball's behaviour (1 attack, 2 follow, 3 stalk),
    as the object globals give it."""
    name = {1: "AttackBehavior", 2: "FollowBehavior", 3: "StalkBehavior"}[behaviour]
    return float(object_globals().find("DeathBall").find(name).get("AttackRadius"))


def death_ball(position, behaviour):
    # A ball with a behaviour takes its bounds from the behaviour's reach, as
    # the editor's save writes them once the ball has been looked at.
    reach = death_ball_reach(behaviour)
    e = interactable(E("DeathBall"), position, mesh="DeathBall", extent=(reach, reach, 40.0), inverse_mass=1.0)
    e.set("BehaviorType", behaviour)
    return e


def hollow_hazards(ground):
    """The hollow's enemies and traps along the walk from the entry pod to the
    exit: a snail on the left slope, a tiger on the floor, a hornet above it,
    a vulture cannon at the right end that wakes half way, a spike ball on
    the right slope, a follow ball and an attack ball above the spike that
    wake as the frog jumps it, and a fall-out box under the level."""
    ground.children[1].children[-1].add(patroller("Snail", (-750, -70, PLANE), (-400, -117, PLANE)))
    ground.children[1].children[-1].add(patroller("Tiger", (-180, -125, PLANE), (180, -125, PLANE)))
    return [
        hornet((0, 170, PLANE)),
        vulture_cannon((850, 120, PLANE), (700, 120, PLANE), (-400, 120, PLANE), 3.0, (250, -60, PLANE)),
        death_trigger((450, -110, PLANE)),
        death_ball(HOLLOW_ATTACK_BALL, 1),
        death_ball(HOLLOW_FOLLOW_BALL, 2),
        death_trigger((1050, -1000, PLANE), logical=True, scale=(2500.0, 100.0, 100.0)),
    ]


# Where Hollow's two death balls rest: both high enough that only the jump
# over the spike reaches them, so that they wake and chase or dash while the
# frog is on its way, and never where it stands and waits (for the tiger,
# for the vultures, or in the enemy tests' spot above the entry pod).
HOLLOW_ATTACK_BALL = (520, 320, PLANE)
HOLLOW_FOLLOW_BALL = (300, 280, PLANE)


def battle(position, battle_id):
    """A battle over the enemies that carry its id; it fires on its gates
    once none of them is left active."""
    e = interactable(E("Battle"), position, extent=(1, 1, 1))
    e.set("Id", battle_id)
    return e


def battle_gate(position, tiles, battle_id, opens_to_left=False):
    """A gate locked until the battle with the id fires on it."""
    e = barrage("BattleGate", position, tiles, opens_to_left)
    e.set("BattleId", battle_id)
    return e


# Gate tiles are 120 wide and 150 high (their mesh scaled by 2 and 1.5): a
# gate of four stands 600 high, its centre 300 above its foot.
GATE_TILE_HEIGHT = 150.0
GATE_TILE_HALF_WIDTH = 60.0


def hollow_gates(ground, floor_y):
    """The flat past the hollow: two snails of one battle that the frog's
    tongue must beat before their battle gate lets it on, then a switch on
    the ground that unlocks the switch gate in front of the exit. Both gates
    open for a frog coming from the hollow."""
    mounted = ground.children[1].children[-1]
    # The land writes its mounted objects by kind: snails before the tiger.
    at = next(i for i, child in enumerate(mounted.children) if child.name == "Tiger")
    for start, end in ((1350, 1600), (1650, 1900)):
        snail = patroller("Snail", (start, floor_y + 30, PLANE), (end, floor_y + 30, PLANE))
        snail.attributes = [(k, 0 if k == "BattleId" else v) for k, v in snail.attributes]
        # The tongue locks on to them (the writer lists that item first).
        items_of(snail).children.insert(0, E("Target", Priority=1))
        mounted.children.insert(at, snail)
        at += 1
    gate_y = floor_y + 2 + 2 * GATE_TILE_HEIGHT
    gates = [
        battle_gate((2100, gate_y, PLANE), 4, 0, opens_to_left=True),
        switch_gate((2500, gate_y, PLANE), 4, [((2300, floor_y + 30, PLANE), 0, False)], opens_to_left=True),
    ]
    for gate in gates:
        # The size the built stack gives, as the writer stores it.
        block = gate.children[0]
        half = (GATE_TILE_HALF_WIDTH, 2 * GATE_TILE_HEIGHT, 1)
        block.children = [vec(c.name, *half) if c.name in ("Scale", "Extent") else c for c in block.children]
    return [battle((1625, floor_y + 250, PLANE), 0)] + gates


def hollow():
    """A small second level: one hollow of ground with a few balls and its
    hazards, then a flat with a battle behind its gate and a switch gate
    before the exit."""
    z = FRONT
    ground = [(-900, -80, z), (-300, -160, z), (300, -160, z), (900, -80, z), (3000, -80, z), (3000, -600, z),
              (-900, -600, z)]
    objects = [land(ground, "DefaultGround", "Rock", [((-300, -160, z), (300, -160, z), "Rock", 0.3)])]
    objects.extend(hollow_hazards(objects[0]))
    objects.extend(hollow_gates(objects[0], -80))
    for i in range(4):
        objects.append(ball((-135 + 90 * i, -100, PLANE)))
    objects.append(art_prop((500, -90, -300), "Stump", (30.0, 40.0, 30.0)))
    objects.append(light(0, (0, 80, -150), (1, 0, 0), (0.6, 0.8, 1.0), (0.3, 0.3, 0.3), (0, 0, 0),
                         attenuation=(1.0, 0.002, 0.0), radius=600.0))
    globals_children = [
        light(2, (0, 2000, 800), (-0.3, -1.0, -0.5), (0.6, 0.6, 0.75), (0.2, 0.2, 0.2), (0.18, 0.18, 0.25),
              shadow=True),
        pod((-600, -44, PLANE), kind=2),
        # Out of the hollow, back to the overworld.
        pod((2750, -4, PLANE), kind=2, next_level="Overworld"),
    ]
    return level("Hollow", globals_children, (45, 1, 4), objects)


# The Overworld's pods in the order a character walking right from the start
# pod meets them: the shop by the start, then the levels. A level pod shows
# its card within the pods' splash radius (900, Data/GameObjectGlobals.xml);
# level pods this far apart let the card of one fade before the next one's
# shows, and a character let out of a pod walks on into the next one.
OVERWORLD_POD_SPACING = 2200
OVERWORLD_SHOP_X = 500
OVERWORLD_LEVELS = [("Meadow", 2), ("Hollow", 2), ("Sky", 1), ("Coil", 3)]


def overworld():
    """The world the levels are reached from: one long stretch of ground
    ending in a cliff, with the start pod at its left end, the shop's pod,
    a pod into each level in turn, and an exit pod on to Meadow at its right
    end."""
    z = FRONT
    first = OVERWORLD_SHOP_X + 1400
    xs = [first + OVERWORLD_POD_SPACING * i for i in range(len(OVERWORLD_LEVELS))]
    exit_x = xs[-1] + 1800
    right = exit_x + 500
    ground = [(-1200, -80, z), (right, -80, z), (right, -600, z), (-1200, -600, z)]
    # The far end is closed; a frog that walks off the open end behind the
    # start pod falls out and comes back at its checkpoint.
    objects = [land(ground, "DefaultGroundBlend", "DefaultGround", [], top_tile=(3.0, 1.0), front_tile=(5.0, 3.0)),
               cliff(right, -80, left=False),
               pod((OVERWORLD_SHOP_X, -44, PLANE), kind=2, next_level="Shop", shop_pod=True)]
    for x, (name, kind) in zip(xs, OVERWORLD_LEVELS):
        objects.append(pod((x, -44, PLANE), kind=kind, next_level=name, level_pod=True))
    # A lamp over each pod, as the one the Overworld had over Meadow's.
    for x in [OVERWORLD_SHOP_X] + xs:
        objects.append(light(0, (x, 120, -150), (1, 0, 0), (0.9, 0.9, 1.0), (0.4, 0.4, 0.4), (0, 0, 0),
                             attenuation=(1.0, 0.002, 0.0), radius=700.0))
    globals_children = [
        light(2, (0, 2000, 800), (0.2, -1.0, -0.5), (0.8, 0.8, 0.7), (0.3, 0.3, 0.3), (0.22, 0.22, 0.28),
              shadow=True),
        pod((-700, -44, PLANE), kind=2),
        pod((exit_x, -44, PLANE), kind=2, next_level="Meadow"),
    ]
    return level("Overworld", globals_children, (60, 3, 0), objects)


def cliff(x, ground_y, left, height=3000.0, width=400.0, cap=300.0, cap_height=200.0):
    """A wall of rock at an end of a level's ground: nothing walks, falls or
    flies out past it, so no camera ever looks at the world from below. Its
    top juts out over the level: a charging pelican walks up a wall it is
    held against, and the jutting top turns it back where a plain wall would
    let it walk over and out."""
    z = FRONT
    bottom = ground_y - 620
    top = ground_y + height
    # It reaches 100 into the ground, so no seam opens where the two meet.
    if left:
        outer, inner = x - width, x + 100
        points = [(outer, top), (inner + cap, top), (inner + cap, top - cap_height), (inner, top - cap_height),
                  (inner, bottom), (outer, bottom)]
    else:
        inner, outer = x - 100, x + width
        points = [(inner - cap, top), (outer, top), (outer, bottom), (inner, bottom), (inner, top - cap_height),
                  (inner - cap, top - cap_height)]
    # Clockwise from the top left, as the ground's outline runs: the other
    # way round the land would not hold anything out.
    return land([(px, py, z) for px, py in points], "Rock", "Rock", [], front_tile=(1.0, 6.0))


def coil():
    """The snake's level, run to the left of its pod (the snake leaves a pod
    that way): out of the pod it crawls into a vacuum tube that lifts it over
    a wall and shoots it into a portal, which sends it on past a cliff it
    cannot climb, onto a turning planet over a drop that lets it fall to the
    lower floor. There a magnet planet hangs just over the snake's reach: a
    dance up into it is caught, and a leap lets go, so the snake drops clear
    of it to the floor that leads on to the exit pod."""
    z = FRONT
    # Past the turning planet the ground steps down, so that the snake it
    # lets go of drops clear of it instead of swinging back on to it.
    ground = [(-4700, -500, z), (-3150, -500, z), (-3150, -80, z), (600, -80, z), (600, -900, z), (-4700, -900, z)]
    ground_land = land(ground, "DefaultGroundBlend", "DefaultGround", [], top_tile=(4.0, 1.0), front_tile=(6.0, 3.0))
    low_wall = land([(-1120, -80, z), (-880, -80, z), (-880, 100, z), (-1120, 100, z)], "Rock", "Rock", [],
                    depth=200.0)
    cliff = land([(-2350, -80, z), (-2150, -80, z), (-2150, 900, z), (-2350, 900, z)], "Rock", "Rock", [],
                 depth=200.0)
    tube = vacuum_tube([
        ((-450, -40, PLANE), (-650, -40, PLANE), (-780, 260, PLANE), (-1000, 300, PLANE)),
        ((-1000, 300, PLANE), (-1400, 320, PLANE), (-1700, 20, PLANE), (-1950, 20, PLANE)),
    ], 400.0, 1.0)
    tunnel = portal_tunnel((-2300, 300, PLANE), portal((-2000, 20, PLANE), 1), portal((-2600, 20, PLANE), -1))
    objects = [ground_land, low_wall, cliff, tube, tunnel,
               planet((-3750, -270, PLANE), PLANET_MAGNET),
               planet((-3150, 60, PLANE), PLANET_ROTATOR, spin=240.0),
               light(0, (-1500, 200, -150), (1, 0, 0), (0.8, 0.9, 1.0), (0.4, 0.4, 0.4), (0, 0, 0),
                     attenuation=(1.0, 0.001, 0.0), radius=900.0)]
    for i in range(4):
        objects.append(ball((-1650 - 80 * i, -40, PLANE)))
    globals_children = [
        light(2, (0, 2000, 800), (0.25, -1.0, -0.5), (0.75, 0.8, 0.85), (0.3, 0.3, 0.3), (0.2, 0.22, 0.3),
              shadow=True),
        pod((0, -44, PLANE), kind=3),
        pod((-4300, -464, PLANE), kind=3, next_level="Overworld"),
    ]
    return level("Coil", globals_children, (60, 2, 4), objects)


# The title's camera: the start pod's camera rises over it, so the pod is
# out of view and the menu's words stand on the sky and far hills.
MENU_CAMERA_RISE = 560.0


def menu():
    """The title level the game opens on: a quiet backdrop behind the splash
    and the main menu, an evening sky over a ridge of far hills low in the
    view. The pods sit out of view below the camera. Its exit pod names the
    level a new game starts in when the game has no level of the starting
    name."""
    far = -2500.0
    ridge = [(-3600, -360, far), (-2400, -290, far), (-1300, -450, far), (-300, -330, far), (600, -420, far),
             (1500, -260, far), (2600, -380, far), (3600, -300, far), (3600, -2000, far), (-3600, -2000, far)]
    objects = [land(ridge, "DefaultGroundBlend", "Rock", [], depth=300.0, top_tile=(6.0, 1.0),
                    front_tile=(10.0, 3.0)),
               light(0, (0, 200, -1800), (1, 0, 0), (1.0, 0.7, 0.45), (0.3, 0.2, 0.1), (0, 0, 0),
                     attenuation=(1.0, 0.0003, 0.0), radius=3000.0)]
    globals_children = [
        light(2, (0, 2000, 800), (0.5, -0.4, -0.6), (0.75, 0.55, 0.45), (0.1, 0.1, 0.1), (0.16, 0.14, 0.24),
              shadow=True),
        pod((0, -44, PLANE), kind=2, camera_rise=MENU_CAMERA_RISE),
        pod((600, -44, PLANE), kind=2, next_level="Meadow", camera_rise=MENU_CAMERA_RISE),
    ]
    return level("Menu", globals_children, (60, 3, 0), objects)


# Where the shop's camera looks from: the pod's cut camera stands 10000 to
# its right at z = 2500, and the shop poses the character 260 in front of it.
SHOP_VIEW = (10000.0, -44.0, 2500.0)


def stone_wall(position, scale):
    """A scaled stone wall block; a prop's extent is its mesh's half size
    times its scale, as the level writer stores it. The block has no shape
    file, so no collision shapes, and the writer stores its friction as 0."""
    half = (150.0, 150.0, 25.0)
    return art_prop(position, "StoneWall", tuple(h * k for h, k in zip(half, scale)), scale=scale, friction=0.0)


def shop():
    """The skin shop: the character is let out of its pod at once and the
    camera cuts to a stone room beside it, where the shop screen shows the
    character in front of the camera, lit warm, on a stone floor before a
    stone wall. The room's blocks have no collision shapes (nothing moves
    there but the posed character), so they never push it."""
    x, y, _ = SHOP_VIEW
    objects = [
        # The back wall, filling the view from the floor up, and the floor.
        stone_wall((x, y + 200, 1300), (9.0, 5.0, 1.0)),
        stone_wall((x, y - 110, 1875), (9.0, 0.2, 21.0)),
        # Clear of the way the character slides out and in at a change.
        art_prop((x - 420, y - 36, 1750), "Stone", STONE_EXTENT),
        art_prop((x - 230, y - 40, 1450), "Stump", (30.0, 40.0, 30.0)),
        # A warm lamp before the character and a cool one on the wall.
        light(0, (x - 150, y + 250, 2380), (1, 0, 0), (1.0, 0.85, 0.6), (0.6, 0.5, 0.4), (0, 0, 0),
              attenuation=(1.0, 0.0015, 0.0), radius=900.0),
        light(0, (x + 300, y + 300, 1600), (1, 0, 0), (0.6, 0.7, 1.0), (0.3, 0.3, 0.4), (0, 0, 0),
              attenuation=(1.0, 0.001, 0.0), radius=1200.0),
    ]
    globals_children = [
        light(2, (0, 2000, 800), (0.2, -0.6, -1.0), (0.7, 0.65, 0.6), (0.4, 0.4, 0.4), (0.3, 0.28, 0.3),
              shadow=False),
        pod((0, -44, PLANE), kind=2),
        pod((600, -44, PLANE), kind=2, next_level="Overworld"),
    ]
    return level("Shop", globals_children, (60, 3, 0), objects, music="Menu")


def frog_yard():
    """The frog's test yard (tests only): flat ground from the start pod, a
    20 degree slope to the right, a wall far to the left, two balls over the
    flat and the exit pod beyond the slope."""
    z = FRONT
    ground = [(-1400, -80, z), (1000, -80, z), (1800, math.tan(math.radians(20)) * 800 - 80, z),
              (1800, -600, z), (-1400, -600, z)]
    wall = [(-1500, -80, z), (-1400, -80, z), (-1400, 900, z), (-1500, 900, z)]
    objects = [land(ground, "DefaultGroundBlend", "DefaultGround", []),
               land(wall, "Rock", "Rock", []),
               ball((600, -40, PLANE)), ball((700, -40, PLANE), kind=1)]
    globals_children = [
        light(2, (0, 2000, 800), (0.35, -1.0, -0.45), (0.85, 0.82, 0.72), (0.3, 0.3, 0.3),
              (0.22, 0.24, 0.3)),
        pod((0, -44, PLANE), kind=2),
        pod((5000, -44, PLANE), kind=2, next_level="Meadow"),
    ]
    return level("FrogYard", globals_children, (90, 2, 6), objects)


def booster_ring(position):
    return interactable(E("BoosterRing"), position, mesh="BoosterRing", extent=(18.0, 60.0, 60.0))


# A barrage tile is its mesh (60 wide, 100 high) scaled 2 wide and 1.5 high;
# the barrage's half extents are those of its stack, as it builds it.
BARRAGE_TILE_HALF_WIDTH = 60.0
BARRAGE_TILE_HEIGHT = 150.0


def barrage(kind, position, tiles, opens_to_left=False):
    half = (BARRAGE_TILE_HALF_WIDTH, BARRAGE_TILE_HEIGHT * tiles / 2.0, 1.0)
    e = interactable(E(kind), position, scale=half, extent=half)
    e.set("TileCount", tiles)
    if opens_to_left:
        # A gate turned to its other side opens for a player coming from -x.
        block = e.children[0]
        block.children = [vec("Dir", 0, 0, -1, 0) if c.name == "Dir" else c for c in block.children]
    return e


# The separations the tube tools give every tube of their kind.
BOOSTER_TUBE_SEPARATION = 320.0
VACUUM_TUBE_SEPARATION = 50.0


def booster_tube(points, separation=BOOSTER_TUBE_SEPARATION):
    """A tube along straight segments through the given points."""
    e = E("BoosterTube")
    e.add(E("Collection"))
    interactable(e, path_centre(points), extent=(1.0, 1.0, 1.0))
    e.add(E("General", TravelType=0, Speed=0.0, Separation=float(separation)))
    for a, b in zip(points, points[1:]):
        curve = e.add(E("Curve"))
        for k, name in enumerate(("ControlPointA", "ControlPointB", "ControlPointC", "ControlPointD")):
            t = k / 3.0
            curve.add(vec(name, a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2]))
    # The object-kind globals give every tube its start-ring offset.
    e.set("StartRingZOffset", 40.0)
    return e


def directive_trigger(position, radius, directive_type):
    """A circle that shows a button prompt the first time the player enters it."""
    e = interactable(E("DirectiveTrigger"), position, scale=(radius, radius, 1.0), extent=(radius, radius, 1.0))
    e.set("DirectiveType", directive_type)
    return e


def switch_gate(position, tiles, switches, opens_to_left=False):
    """A gate locked until all its switches are down; each switch is
    (position, reset time, in air)."""
    e = barrage("SwitchGate", position, tiles, opens_to_left)
    for where, reset_time, in_air in switches:
        item = interactable(E("Switch"), where, mesh="DefaultSwitch", scale=(2.0, 2.0, 2.0),
                            extent=(60.0, 30.0, 60.0))
        item.set("ResetTime", reset_time)
        item.set("IsInAir", 1 if in_air else 0)
        e.add(item)
    return e


def sky():
    """The pelican's level: it leaves its pod over a long ground strip, flies
    through three rings, bursts through a wall, passes a gate and rides a
    booster tube to the exit pod."""
    z = FRONT
    ground = [(-1200, -80, z), (12000, -80, z), (12000, -600, z), (-1200, -600, z)]
    # Cliffs close both ends: a pelican that flew off an end of the strip
    # went on under the ground, its camera facing the ground from below.
    objects = [land(ground, "DefaultGroundBlend", "DefaultGround", [], top_tile=(6.0, 1.0), front_tile=(8.0, 3.0)),
               cliff(-1200, -80, left=True, height=4000.0), cliff(12000, -80, left=False, height=4000.0)]
    for i in range(3):
        objects.append(booster_ring((700 + 350 * i, 250, PLANE)))
    objects.append(barrage("Wall", (2200, 250, PLANE), 6))
    objects.append(barrage("Gate", (5400, 220, PLANE), 4, opens_to_left=True))
    # A prompt to hold the trigger before the wall, and a gate that a
    # switch floating ahead of it unlocks.
    objects.append(directive_trigger((1500, 250, PLANE), 200.0, 91))
    objects.append(switch_gate((4300, 220, PLANE), 4, [((3300, 250, PLANE), 0, True)], opens_to_left=True))
    objects.append(booster_tube([(6400, 300, PLANE), (8400, 300, PLANE), (10400, 300, PLANE)]))
    for i in range(6):
        objects.append(ball((6800 + 500 * i, 300, PLANE)))
    objects.append(light(0, (6400, 400, -150), (1, 0, 0), (0.9, 0.9, 1.0), (0.4, 0.4, 0.4), (0, 0, 0),
                         attenuation=(1.0, 0.001, 0.0), radius=900.0))
    globals_children = [
        light(2, (0, 2000, 800), (0.25, -1.0, -0.5), (0.85, 0.85, 0.8), (0.3, 0.3, 0.3), (0.25, 0.25, 0.32),
              shadow=True),
        pod((0, 160, PLANE), kind=1),
        pod((11200, -44, PLANE), kind=1, next_level="Overworld"),
        fog((0.6, 0.75, 0.9, 1.0), 12000.0, 0.2, 0.7),
    ]
    return level("Sky", globals_children, (60, 2, 6), objects)


def pole_yard():
    """The poles' test yard (tests only): flat ground from the start pod, a
    trampoline at x = 600, a launch pole in the air at x = 1500 that throws
    up and to the right, a swinger pole high at x = 2300 and a rotator gear
    at x = 3100 (both lock-on targets, far enough apart that the tongue's
    search box holds one at a time), a wall at x = 3800 to flick into, and
    the exit pod far off."""
    z = FRONT
    ground = [(-1400, -80, z), (4000, -80, z), (4000, -600, z), (-1400, -600, z)]
    wall = [(3800, 300, z), (3880, 300, z), (3880, -80, z), (3800, -80, z)]
    throw = (0.6, 0.8)
    objects = [land(ground, "DefaultGroundBlend", "DefaultGround", []),
               land(wall, "DefaultGroundBlend", "DefaultGround", []),
               trampoline((600, -70, PLANE)),
               launch_pole((1500, 200, PLANE), (throw[1], -throw[0], 0), 400.0),
               target(swinger_pole((2300, 290, PLANE), 260.0), 1),
               target(rotator_pole((3100, 200, PLANE), 120.0, 1), 1)]
    globals_children = [
        light(2, (0, 2000, 800), (0.35, -1.0, -0.45), (0.85, 0.82, 0.72), (0.3, 0.3, 0.3),
              (0.22, 0.24, 0.3)),
        pod((0, -44, PLANE), kind=2),
        pod((6000, -44, PLANE), kind=2, next_level="Meadow"),
    ]
    return level("PoleYard", globals_children, (90, 2, 6), objects)


def template():
    """What a new level starts with: globals with a light and both pods, and
    no objects. The file is the inside of a level element; the game wraps it
    in one named after the new level."""
    root = E("Template")
    g = root.add(E("Globals", TimeMedal=60.0, DeathMedal=3.0, ZepaballMedal=0.0, Music="Default"))
    g.add(vec("Gravity", 0, 300, 0))
    g.add(light(2, (0, 2000, 800), (0.3, -1.0, -0.5), (0.8, 0.8, 0.8), (0.2, 0.2, 0.2), (0.25, 0.25, 0.25),
                shadow=True))
    g.add(pod((0, -44, PLANE), kind=2))
    g.add(pod((600, -44, PLANE), kind=2))
    root.add(E("Objects"))
    return "".join(child.text() for child in root.children)


# ---- Shape files ------------------------------------------------------------

def circle(radius, x=0.0, y=0.0):
    e = E("CircleShape", Radius=float(radius))
    e.add(vec("Center", x, y, 0, 0))
    return e


def box_shape(half_width, half_height, x=0.0, y=0.0, angle=0.0):
    e = E("BoxShape", Angle=float(angle))
    e.add(vec("Center", x, y, 0, 0))
    e.add(vec("Scale", half_width, half_height, 0))
    return e


def polygon(points):
    e = E("PolygonShape")
    for x, y in points:
        e.add(vec("Vertex", x, y, 0, 0))
    return e


def single(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def mesh_size(folder, scale=1.0):
    """The width and height the game gives a body of the folder's mesh at
    the scale it plays at: the extent of its vertices along x and y times
    the scale, taken in single precision as the game takes it. The shape
    file's root holds them, as the editor's save writes them, so a save with
    no edit leaves it as it was. The meshes are make_content.py's: run it
    first."""
    path = os.path.join(ROOT, folder, os.path.basename(folder) + ".mesh")
    with open(path, "rb") as f:
        data = f.read()
    count, _ = struct.unpack_from("<ii", data)
    stride = struct.calcsize("<3f3f2f6f4f4f")
    xs, ys = [], []
    for i in range(count):
        x, y = struct.unpack_from("<2f", data, 8 + i * stride)
        xs.append(x)
        ys.append(y)
    return (single(single(max(xs) - min(xs)) * single(scale)),
            single(single(max(ys) - min(ys)) * single(scale)))


def shape_root(folder, scale=1.0):
    width, height = mesh_size(folder, scale)
    return E("Shape", Width=width, Height=height)


def shape_file(folder, *shapes):
    root = shape_root(folder)
    basis = root.add(E("Basis"))
    for shape in shapes:
        basis.add(shape)
    write(f"{folder}/Shape.xml", root)


def frog_shapes():
    """The frog's five circles, in the order its code reads them: body, left
    foot, body, right foot, head. The feet reach lower than the body, so the
    frog stands on its feet; basis 0 is the sitting pose of "frog_idle",
    basis 1 the stretched pose of every other clip."""
    # The frog plays at 1.3 times its mesh, as the pelican does.
    root = shape_root("Assets/Character/Frog", 1.3)
    poses = (
        [(24, 0, 6), (10, -20, -24), (20, 14, 8), (10, 20, -24), (16, -16, 18)],
        [(24, 0, 10), (10, -22, -22), (20, 14, 12), (10, 22, -22), (16, -16, 22)],
    )
    for pose in poses:
        basis = root.add(E("Basis"))
        for radius, x, y in pose:
            basis.add(circle(radius, x, y))
    write("Assets/Character/Frog/Shape.xml", root)


def pelican_shapes():
    # One basis per clip, in clip order: charge, charge walking, flying idle,
    # attack, hit. The pelican places its shapes with +x along its flight and
    # +y up. Shapes 0 to 2 are the front probes (0 the bill's tip), 3 the
    # body, 4 the tail, 5 and 6 the wings above and below it, 7 the ground
    # probe under the feet.
    root = shape_root("Assets/Character/Pelican", 1.3)
    layouts = (
        (0.0, 0.0),
        (0.0, -6.0),
        (-8.0, 0.0),
        (10.0, 0.0),
        (-12.0, 4.0),
    )
    for reach, sink in layouts:
        basis = root.add(E("Basis"))
        for radius, x, y in ((12.0, 58.0 + reach, 0.0), (12.0, 50.0 + reach, 20.0), (12.0, 50.0 + reach, -20.0),
                             (42.0, 0.0, 0.0), (20.0, -32.0, 0.0), (20.0, 4.0, 30.0), (20.0, 4.0, -30.0),
                             (12.0, 0.0, -40.0 + sink)):
            basis.add(circle(radius, x, y))
    write("Assets/Character/Pelican/Shape.xml", root)


def shapes():
    frog_shapes()
    pelican_shapes()
    for name in ("Zepapod", "ZepapodGold", "ZepapodFrog", "ZepapodPelican", "ZepapodSnake", "LevelPod", "ChallengePod",
                 "ShopPod"):
        shape_file(f"Assets/GameObjects/{name}", circle(60.0))
    shape_file("Assets/GameObjects/ZepaNormal", circle(20.0))
    shape_file("Assets/GameObjects/ZepaGold", circle(24.0))
    for name in ("ZepaDiamond", "ZepaDiamondCollected"):
        shape_file(f"Assets/GameObjects/{name}", circle(24.0))
    shape_file("Assets/GameObjects/Trampoline", box_shape(100.0, 10.0))
    for name in ("LaunchPole", "SwingerPole", "RotatorPole"):
        shape_file(f"Assets/GameObjects/{name}", circle(30.0))
    stone = [(80 * math.cos(2 * math.pi * k / 8), 56 * math.sin(2 * math.pi * k / 8)) for k in range(8)]
    shape_file("Assets/Environment/Forest/Props/Stone", polygon(stone))
    shape_file("Assets/Environment/Forest/Props/Stump", box_shape(30.0, 40.0))
    for name in ("MagnetPlanet", "RotatorPlanet"):
        shape_file(f"Assets/GameObjects/{name}", circle(170.0))
    # The portal's two layouts: basis 0 for side -1, basis 1 for side +1.
    root = shape_root("Assets/GameObjects/Portal")
    for offset in (-5.0, 5.0):
        root.add(E("Basis")).add(circle(100.0, x=offset))
    write("Assets/GameObjects/Portal/Shape.xml", root)
    shape_file("Assets/Enemies/Hornet", circle(24.0))
    shape_file("Assets/Enemies/Tiger", circle(30.0))
    shape_file("Assets/Enemies/Vulture", circle(20.0))
    shape_file("Assets/Enemies/VultureCannon", box_shape(40.0, 60.0))
    shape_file("Assets/GameObjects/DeathTriggers/DeathBall", circle(40.0))
    # The snail has one collision set per facing: its shell sits behind it.
    # Basis 0 is the one it takes facing -z, when it crawls toward +x.
    root = shape_root("Assets/Enemies/Snail")
    for shell in (-12.0, 12.0):
        basis = root.add(E("Basis"))
        basis.add(circle(30.0, x=shell))
    write("Assets/Enemies/Snail/Shape.xml", root)


def main():
    write("Assets/Levels/Meadow.xml", meadow())
    write("Assets/Levels/Hollow.xml", hollow())
    write("Assets/Levels/Overworld.xml", overworld())
    write("Assets/Levels/Coil.xml", coil())
    write("Assets/Levels/Menu.xml", menu())
    write("Assets/Levels/Shop.xml", shop())
    write("tests/characters/data/FrogYard.xml", frog_yard())
    write("Assets/Levels/Sky.xml", sky())
    write("tests/world/data/PoleYard.xml", pole_yard())
    with open(os.path.join(ROOT, "Assets/Levels/LevelTemplate.txt"), "w") as out:
        out.write(template())
    write("Data/StartLevelId.xml", E("StartLevelId", StartLevel="Menu"))
    shapes()


if __name__ == "__main__":
    main()
