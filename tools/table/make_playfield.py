#!/usr/bin/env python3
"""Writes the table's static playfield (assets/scenes/templates/playfield.yaml).

Only computed geometry lives here: the surface, the glass, the outer walls,
the arch, the guides and the lower lane walls. Every device (flippers, slingshots, posts,
lamps, lanes, kicker, drain, plunger) is a hand-kept template in assets/scenes/templates/,
placed by assets/scenes/table.yaml.

Table-local units (1 unit ~ 5 cm): the playfield spans x -5..5 and z -10.5..10.5 at y = 0,
the flippers at -z (the player's end), the arch at +z. Run it after changing the geometry;
the YAML it writes is committed.
"""

import math
import os
import sys

import yaml

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))

WALL_HEIGHT = 0.7
BALL_RADIUS = 0.27
WALL_THICK = 0.16

CX = -0.4            # centre line of the flipper area (the plunger lane takes the right edge)
HALF = 5.0           # half width of the playfield proper
TOP = 10.5
BOTTOM = -10.5
LANE_WALL = CX + HALF          # 4.6: wall between the playfield and the plunger lane
OUTER_RIGHT = 5.4
ARCH_CENTRE_Z = 5.3
ARCH_RADIUS = 5.4
FLIPPER_PIVOT_Z = -7.6
FLIPPER_PIVOT_DX = 1.95


class _Dumper(yaml.SafeDumper):
    # Every wall spells out its own material: no anchors for a reader to chase.
    def ignore_aliases(self, data):
        return True


def _is_scalar(value):
    return not isinstance(value, (list, dict))


def _represent_list(dumper, data):
    flow = all(_is_scalar(v) or (isinstance(v, list) and all(map(_is_scalar, v))) for v in data)
    return dumper.represent_sequence("tag:yaml.org,2002:seq", data, flow_style=flow)


def _represent_dict(dumper, data):
    flow = len(data) <= 6 and all(_is_scalar(v) or (isinstance(v, list) and len(v) <= 4 and
                                                     all(map(_is_scalar, v)))
                                  for v in data.values())
    return dumper.represent_mapping("tag:yaml.org,2002:map", data.items(), flow_style=flow)


def _represent_float(dumper, data):
    text = f"{data:.4f}".rstrip("0").rstrip(".")
    if text in ("-0", ""):
        text = "0"
    tag = "tag:yaml.org,2002:int" if "." not in text else "tag:yaml.org,2002:float"
    return dumper.represent_scalar(tag, text)


_Dumper.add_representer(list, _represent_list)
_Dumper.add_representer(tuple, _represent_list)
_Dumper.add_representer(dict, _represent_dict)
_Dumper.add_representer(float, _represent_float)


def write(path, roots, header):
    text = "".join(f"# {line}\n" if line else "#\n" for line in header.splitlines())
    body = yaml.dump({"objects": roots}, Dumper=_Dumper, sort_keys=False, width=120)
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text + body)


def material(color, **extra):
    m = {"shader": "Standard", "color": color}
    m.update(extra)
    return m


def renderer(mesh, mat):
    return {"type": "MeshRenderer", "mesh": mesh, "materials": [mat]}


def box_collider(size, material_):
    return {"type": "BoxCollider", "size": list(size), "center": [0, 0, 0], "material": material_}


def obj(name, position=(0, 0, 0), rotation=(0, 0, 0), components=(), children=(), layer=None):
    o = {"name": name}
    if layer is not None:
        o["layer"] = layer
    t = {"position": [float(v) for v in position]}
    if any(rotation):
        t["rotation"] = [float(v) for v in rotation]
    o["transform"] = t
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


# Mixed with the ball's 0.25 by average: walls give back 0.3, rubber 0.7.
WALL_MATERIAL = {"friction": 0.1, "bounciness": 0.35}
RUBBER_MATERIAL = {"friction": 0.3, "bounciness": 1.15}
CHROME = material([0.75, 0.78, 0.85, 1], floats={"_Glossiness": 0.8, "_Metallic": 0.75})
WOOD = material([0.5, 0.27, 0.12, 1], floats={"_Glossiness": 0.35})


def wall(name, a, b, height=WALL_HEIGHT, thick=WALL_THICK, mat=CHROME):
    """A straight wall from point a to point b (x, z) on the playfield."""
    ax, az = a
    bx, bz = b
    length = math.hypot(bx - ax, bz - az)
    yaw = math.degrees(math.atan2(bx - ax, bz - az))
    centre = ((ax + bx) / 2, height / 2, (az + bz) / 2)
    size = (thick, height, length + thick)
    return obj(name, centre, (0, yaw, 0), components=[
        renderer({"primitive": "box", "size": list(size)}, mat),
        box_collider(size, WALL_MATERIAL),
    ])


def arc(prefix, centre, radius, start_deg, end_deg, segments):
    """Wall segments along a circle; angles measured from +x toward +z."""
    cx, cz = centre
    points = []
    for i in range(segments + 1):
        t = math.radians(start_deg + (end_deg - start_deg) * i / segments)
        points.append((cx + radius * math.cos(t), cz + radius * math.sin(t)))
    return [wall(f"{prefix}{i}", points[i], points[i + 1]) for i in range(segments)]


# The inlane guide falls to the flipper's pivot at this slope, steeper than the resting bat
# (28 degrees), so a ball rolling down it meets the flipper briskly. It passes under the
# slingshot's bottom side with a ball's width to spare.
INLANE_SLOPE = 38.0
DIVIDER_X = 4.15
DIVIDER_TOP_Z = -4.1
# Above each outlane the side wall turns in a little and ends on a rubber post, so a ball
# running down the side is thrown back toward the inlane rather than straight down the
# outlane; the outlane stays open between that post and the divider's.
KICK_IN_TOP = (HALF - WALL_THICK / 2, -1.6)
KICK_IN_END = (4.6, -3.25)


def lower_walls(sign):
    """The outlane divider with its post, the inlane guide and the apron wall of one side
    (-1 left, +1 right)."""
    def p(dx, z):
        return (CX + sign * dx, z)
    name = "Left" if sign < 0 else "Right"
    end = (FLIPPER_PIVOT_DX + 0.3, FLIPPER_PIVOT_Z + 0.28)
    guide_top_z = end[1] + (DIVIDER_X - end[0]) * math.tan(math.radians(INLANE_SLOPE))
    return obj(f"{name}Lower", children=[
        wall(f"{name}OutlaneDivider", p(DIVIDER_X, DIVIDER_TOP_Z), p(DIVIDER_X, guide_top_z)),
        # A rubber post on the divider's top: a ball coming down the side meets it and is as
        # likely to be sent back into play as down the outlane.
        post(f"{name}OutlanePost", p(DIVIDER_X, DIVIDER_TOP_Z), 0.18),
        wall(f"{name}KickIn", p(*KICK_IN_TOP), p(*KICK_IN_END)),
        post(f"{name}KickInPost", p(*KICK_IN_END), 0.2),
        wall(f"{name}InlaneGuide", p(DIVIDER_X, guide_top_z), p(*end)),
        # Under the outlane and the flipper, funnelling to the drain.
        wall(f"{name}Apron", p(4.95, -8.7), p(2.6, -9.8)),
    ])


def post(name, at, radius, height=WALL_HEIGHT):
    """A round rubber post; it collides as a sphere at ball height, as the post template does."""
    x, z = at
    return obj(name, (x, height / 2, z), components=[
        renderer({"primitive": "cylinder", "radius": radius, "height": height},
                 material([0.12, 0.12, 0.13, 1], floats={"_Glossiness": 0.25})),
        {"type": "SphereCollider", "radius": radius, "center": [0, BALL_RADIUS - height / 2, 0],
         "material": RUBBER_MATERIAL},
    ])


def top_lane_guides():
    return obj("TopLaneGuides", children=[
        wall(f"Guide{i}", (x, 7.5), (x, 8.7), height=0.5, thick=0.12)
        for i, x in enumerate([CX - 1.8, CX - 0.6, CX + 0.6, CX + 1.8])])


def playfield():
    width = OUTER_RIGHT * 2
    length = TOP - BOTTOM
    return obj("Playfield", children=[
        # Thick, so nothing pressed into it can pass through.
        obj("Surface", (0, -0.5, 0), components=[
            # The printed playfield (assets/art/playfield.svg, rasterised by the build).
            renderer({"primitive": "box", "size": [width, 1.0, length]},
                     material([1, 1, 1, 1], mainTexture="art/playfield.png",
                              floats={"_Glossiness": 0.3})),
            box_collider((width, 1.0, length), {"friction": 0.06, "bounciness": 0.1}),
        ]),
        # A clear glass lid keeps every ball on the table; it sits on the layer ray casts
        # skip, so touches and the camera see through it. It shows a faint reflection of
        # the room's two long strip lights overhead.
        obj("Glass", (0, 1.25, 0), layer=2, components=[
            {"type": "BoxCollider", "size": [width, 0.1, length], "center": [0, 0, 0],
             "material": {"friction": 0.0, "bounciness": 0.2}},
            {"type": "GlassPane", "size": [width, length], "lightHeight": 25,
             "lightSpacing": 7, "lightLength": 160, "lightWidth": 3,
             "color": [0.07, 0.07, 0.08, 1]}]),
        # Chrome mirrors the table as seen from its middle, at the ball's height.
        obj("Reflections", (0, 0.6, 0), components=[{"type": "ReflectionProbe"}]),
        wall("WallLeft", (-OUTER_RIGHT, BOTTOM), (-OUTER_RIGHT, ARCH_CENTRE_Z), mat=WOOD),
        wall("WallRight", (OUTER_RIGHT, BOTTOM), (OUTER_RIGHT, ARCH_CENTRE_Z), mat=WOOD),
        wall("WallBottom", (-OUTER_RIGHT, BOTTOM), (OUTER_RIGHT, BOTTOM), mat=WOOD),
        obj("Arch", children=arc("Arch", (0, ARCH_CENTRE_Z), ARCH_RADIUS, 0, 180, 28)),
        # Turns a ball coming round the arch and down the left edge into the playfield.
        wall("OrbitGuide", (-OUTER_RIGHT, 3.4), (-4.1, 1.9), mat=WOOD),
        lower_walls(-1),
        lower_walls(1),
        # Between the playfield and the plunger lane.
        wall("LaneWall", (LANE_WALL, BOTTOM), (LANE_WALL, 4.2)),
        top_lane_guides(),
    ])


def main():
    write("scenes/templates/playfield.yaml", [playfield()],
          "The table's static playfield: surface, glass, walls, arch and guides.\n"
          "Generated by tools/table/make_playfield.py; edit that script, not this file.\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
