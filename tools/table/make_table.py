#!/usr/bin/env python3
"""Writes the table's scene data (assets/scenes/table.yaml and its templates).

The table is laid out here in table-local units (1 unit ~ 5 cm): the playfield spans
x -5..5 and z -10.5..10.5 at y = 0, the flippers at -z (the player's end), the arch at +z.
Run it after changing the layout; the YAML it writes is committed.
"""

import math
import os
import sys

import yaml

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))

# Playfield incline, degrees: the +z end is higher.
INCLINE = 9.0
GRAVITY = [0, -85, 0]
BALL_RADIUS = 0.27
WALL_HEIGHT = 0.7
WALL_THICK = 0.16

LAYER_BALL = 8
LAYER_CAMERA_OBSTACLE = 0
LAYER_FLIPPER = 9


class _Dumper(yaml.SafeDumper):
    pass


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


# --- components -------------------------------------------------------------------------

def material(color, emission=None, shader="Standard", **extra):
    m = {"shader": shader, "color": color}
    if emission is not None:
        m["emission"] = emission
    m.update(extra)
    return m


def renderer(mesh, mat):
    return {"type": "MeshRenderer", "mesh": mesh, "materials": [mat]}


def box_collider(size, material_=None, trigger=False, center=(0, 0, 0)):
    c = {"type": "BoxCollider", "size": list(size), "center": list(center)}
    if trigger:
        c["isTrigger"] = True
    if material_:
        c["material"] = material_
    return c


def obj(name, position=(0, 0, 0), rotation=(0, 0, 0), scale=None, components=(),
        children=(), layer=None, tag=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    t = {"position": [float(v) for v in position]}
    if any(rotation):
        t["rotation"] = [float(v) for v in rotation]
    if scale is not None:
        t["scale"] = [float(v) for v in scale]
    o["transform"] = t
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


WALL_MATERIAL = {"friction": 0.1, "bounciness": 0.35}
RUBBER = {"friction": 0.3, "bounciness": 0.7}
CHROME = material([0.75, 0.78, 0.85, 1], floats={"_Glossiness": 0.8})
WOOD = material([0.55, 0.33, 0.16, 1])


def wall(name, a, b, height=WALL_HEIGHT, thick=WALL_THICK, mat=CHROME, phys=WALL_MATERIAL):
    """A straight wall from point a to point b (x, z) on the playfield."""
    ax, az = a
    bx, bz = b
    length = math.hypot(bx - ax, bz - az)
    yaw = math.degrees(math.atan2(bx - ax, bz - az))
    centre = ((ax + bx) / 2, height / 2, (az + bz) / 2)
    size = (thick, height, length + thick)
    return obj(name, centre, (0, yaw, 0), components=[
        renderer({"primitive": "box", "size": list(size)}, mat),
        box_collider(size, phys),
    ])


def arc(prefix, centre, radius, start_deg, end_deg, segments):
    """Wall segments along a circle; angles measured from +x toward +z."""
    cx, cz = centre
    points = []
    for i in range(segments + 1):
        t = math.radians(start_deg + (end_deg - start_deg) * i / segments)
        points.append((cx + radius * math.cos(t), cz + radius * math.sin(t)))
    return [wall(f"{prefix}{i}", points[i], points[i + 1]) for i in range(segments)]


def cylinder_post(name, x, z, radius=0.2, height=WALL_HEIGHT, mat=None, phys=RUBBER):
    mat = mat or material([0.95, 0.95, 0.9, 1])
    return obj(name, (x, height / 2, z), components=[
        renderer({"primitive": "cylinder", "radius": radius, "height": height}, mat),
        # A ball rolling on the playfield meets a post only at its own height, where a sphere
        # is the same shape as the post and far cheaper to test against.
        {"type": "SphereCollider", "radius": radius, "center": [0, BALL_RADIUS - height / 2, 0],
         "material": phys},
    ])


def audio_source(clip, volume=1.0, group="Sfx"):
    return {"type": "AudioSource", "clip": f"sounds/{clip}.wav", "volume": volume,
            "outputGroup": group}


def sound_object(name, clip, volume=1.0):
    return obj(name, components=[audio_source(clip, volume)])


# --- the playfield ------------------------------------------------------------------------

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
FLIPPER_LENGTH = 1.55
FLIPPER_REST = 28.0
FLIPPER_STROKE = 55.0


def side(sign):
    """The lower playfield features on one side: sign -1 left, +1 right."""
    def p(dx, z):
        return (CX + sign * dx, z)
    name = "Left" if sign < 0 else "Right"
    red = material([0.85, 0.1, 0.12, 1])
    white = material([0.95, 0.95, 0.95, 1])
    parts = [
        wall(f"{name}OutlaneDivider", p(4.15, -4.6), p(4.15, -6.8)),
        wall(f"{name}InlaneGuide", p(4.15, -6.8), p(FLIPPER_PIVOT_DX + 0.3, FLIPPER_PIVOT_Z + 0.28)),
        # The slingshot: its face toward the centre is rubber and kicks.
        wall(f"{name}SlingOuter", p(3.35, -4.1), p(3.35, -6.0), mat=white),
        wall(f"{name}SlingBottom", p(3.35, -6.0), p(2.6, -6.3), mat=white),
        wall(f"{name}SlingFace", p(3.35, -4.1), p(2.6, -6.3), mat=red,
             phys={"friction": 0.2, "bounciness": 0.95}),
        # Round posts at the slingshot's corners, so no ball can rest where its walls meet.
        cylinder_post(f"{name}SlingTopPost", *p(3.35, -4.1), radius=0.16, mat=white),
        cylinder_post(f"{name}SlingLowPost", *p(2.6, -6.3), radius=0.14, mat=white),
        # Apron under the outlane and the flipper, funnelling to the drain.
        wall(f"{name}Apron", p(4.95, -8.7), p(2.6, -9.8)),
    ]
    return obj(f"{name}Lower", children=parts)


def flipper(sign):
    """A flipper on a hinge: pivot at the origin, the bat along local +x."""
    is_right = sign > 0
    name = "FlipperRight" if is_right else "FlipperLeft"
    pivot_x = CX + sign * FLIPPER_PIVOT_DX
    yaw = 180.0 - FLIPPER_REST if is_right else FLIPPER_REST
    r0, r1, length = 0.24, 0.11, FLIPPER_LENGTH
    outline = []
    for i in range(9):                       # round pivot end, back half
        a = math.radians(90 + 180 * i / 8)
        outline.append([r0 * math.cos(a), r0 * math.sin(a)])
    for i in range(9):                       # round tip, front half
        a = math.radians(-90 + 180 * i / 8)
        outline.append([length + r1 * math.cos(a), r1 * math.sin(a)])
    height = 0.5
    # The collider's hull needs fewer points than the drawn outline: each one costs in every
    # contact test against the ball.
    hull_outline = []
    for i in range(5):
        a = math.radians(90 + 180 * i / 4)
        hull_outline.append([r0 * math.cos(a), r0 * math.sin(a)])
    for i in range(5):
        a = math.radians(-90 + 180 * i / 4)
        hull_outline.append([length + r1 * math.cos(a), r1 * math.sin(a)])
    hull = [[x, y, z] for x, z in hull_outline for y in (0.0, height)]
    lo, hi = (0.0, FLIPPER_STROKE) if is_right else (-FLIPPER_STROKE, 0.0)
    key = "right" if is_right else "left"
    return obj(name, (pivot_x, 0.02, FLIPPER_PIVOT_Z), (0, yaw, 0), layer=LAYER_FLIPPER, children=[
        sound_object("SoundUp", "flipper_up"),
        sound_object("SoundDown", "flipper_down", 0.7),
    ], components=[
        renderer({"primitive": "extrusion", "outline": outline, "depth": height, "bevel": 0.06},
                 material([0.97, 0.97, 0.95, 1])),
        {"type": "MeshCollider", "convex": True, "vertices": hull, "indices": [],
         "material": {"friction": 0.35, "bounciness": 0.15}},
        {"type": "Rigidbody", "mass": 12.0, "drag": 0.0, "angularDrag": 0.0, "useGravity": True,
         "collisionDetection": "Continuous"},
        {"type": "HingeJoint", "anchor": [0, 0, 0], "axis": [0, 1, 0], "useLimits": True,
         "limits": {"min": lo, "max": hi}, "useMotor": True,
         "motor": {"targetVelocity": 0.0, "force": 0.0, "freeSpin": False}},
        {"type": "FlipperScript", "pinball": "Table", "hinge": f"Table/Flippers/{name}",
         "targetVel": 3500.0, "power": 100000.0, "inputKeyName": key, "isRight": is_right,
         "audioSourceUp": f"Table/Flippers/{name}/SoundUp",
         "audioSourceDown": f"Table/Flippers/{name}/SoundDown"},
    ])


def plunger_lane():
    lane_x = (LANE_WALL + OUTER_RIGHT) / 2
    plunger_base_z = BOTTOM + 0.2
    rest_length = 1.2
    return obj("PlungerLane", children=[
        wall("LaneWall", (LANE_WALL, BOTTOM), (LANE_WALL, 4.2)),
        obj("BallStart", (lane_x, BALL_RADIUS + 0.05, plunger_base_z + rest_length + 0.6)),
        # Pulling shrinks the plunger along z toward its base, the ball riding down on it.
        obj("Plunger", (lane_x, 0.3, plunger_base_z), children=[
            sound_object("SoundRelease", "plunger_release"),
            obj("Rod", (0, 0, rest_length / 2), components=[
                renderer({"primitive": "box", "size": [0.46, 0.46, rest_length]},
                         material([0.8, 0.1, 0.1, 1], floats={"_Glossiness": 0.6}))]),
        ], components=[
            box_collider((0.5, 0.5, rest_length), {"friction": 0.5, "bounciness": 0.0},
                         center=(0, 0, rest_length / 2)),
            {"type": "TweenPresets", "presets": [
                {"name": "resetZ", "kind": "Scale", "mode": "To", "vector": [1, 1, 1],
                 "local": True, "duration": 0.25, "easing": "easeOutCubic"}]},
            {"type": "PlungerScript", "flippers": ["Table/Flippers/FlipperLeft",
                                                   "Table/Flippers/FlipperRight"],
             "addIncrement": 0.05, "maxAdd": 0.9, "forceMultiplier": 170.0,
             "audioRelease": "Table/PlungerLane/Plunger/SoundRelease",
             "tweenNameResetZ": "resetZ"},
        ]),
        # Reports each ball that leaves the lane: a small skill-shot payment.
        obj("LaneExit", (lane_x, 0.3, 3.2), components=[
            box_collider((0.6, 0.6, 0.3), trigger=True),
            {"type": "SensorStartScript", "onStart": [
                {"target": "Table", "component": "PinballScript", "operation": "AddScore",
                 "arg": 100}]},
        ]),
    ])


def lamp(name, position, color, active=False):
    return obj(name, position, active=active, components=[
        renderer({"primitive": "cylinder", "radius": 0.22, "height": 0.04},
                 material(color, emission=[c * 2.5 for c in color[:3]] + [1])),
    ])


def top_lanes():
    lanes = []
    xs = [CX - 1.2, CX, CX + 1.2]
    for i, x in enumerate(xs):
        lamp_path = f"Table/TopLanes/Lamp{i}"
        lanes.append(lamp(f"Lamp{i}", (x, 0.02, 7.2), [1.0, 0.75, 0.1, 1]))
        lanes.append(obj(f"Lane{i}", (x, 0.3, 8.1), children=[
            obj("Switch", (0, -0.25, 0), components=[
                renderer({"primitive": "box", "size": [0.08, 0.08, 0.35]},
                         material([0.8, 0.8, 0.85, 1])),
                {"type": "Animator", "parameters": [{"name": "down", "type": "Trigger"}],
                 "states": [{"name": "Up"}, {"name": "Dip", "clip": {"position": [
                     {"time": 0.0, "value": [0, -0.25, 0]}, {"time": 0.06, "value": [0, -0.3, 0]},
                     {"time": 0.2, "value": [0, -0.25, 0]}]}}],
                 "transitions": [
                     {"from": "Any", "to": "Dip",
                      "conditions": [{"parameter": "down", "mode": "If"}]},
                     {"from": "Dip", "to": "Up", "hasExitTime": True, "exitTime": 1.0}]},
            ]),
        ], components=[
            box_collider((0.5, 0.6, 0.3), trigger=True),
            {"type": "PassScript", "animator": f"Table/TopLanes/Lane{i}/Switch", "onPassDown": [
                {"target": lamp_path, "component": "SceneObject", "operation": "SetActive",
                 "arg": True},
                {"target": "Table", "component": "PinballScript", "operation": "AddScore",
                 "arg": 500}]},
        ]))
    for i, x in enumerate([CX - 1.8, CX - 0.6, CX + 0.6, CX + 1.8]):
        lanes.append(wall(f"Guide{i}", (x, 7.5), (x, 8.7), height=0.5, thick=0.12))
    return obj("TopLanes", children=lanes)


def kicker():
    return obj("Kicker", (CX - 3.3, 0.0, 3.0), (0, 135, 0), children=[
        sound_object("SoundKick", "kicker"),
    ], components=[
        renderer({"primitive": "cylinder", "radius": 0.38, "height": 0.02},
                 material([0.05, 0.05, 0.06, 1])),
        {"type": "SphereCollider", "radius": 0.3, "center": [0, 0.27, 0], "isTrigger": True},
        {"type": "SensorPushScript", "force": 70.0, "delay": 0.8,
         "audioRelease": "Table/Kicker/SoundKick",
         "onPush": [{"target": "Table", "component": "PinballScript", "operation": "AddScore",
                     "arg": 250}]},
    ])


def drain():
    return obj("Drain", (CX, 0.3, BOTTOM + 0.55), children=[
        sound_object("SoundDrain", "drain"),
    ], components=[
        box_collider((2 * HALF - 0.1, 1.0, 0.9), trigger=True),
        {"type": "SensorEndScript", "pinball": "Table", "audioSourceEnd": "Table/Drain/SoundDrain",
         "audioSourceStart": "Table/PlungerLane/Plunger/SoundRelease"},
    ])


def playfield():
    width = OUTER_RIGHT * 2
    length = TOP - BOTTOM
    parts = [
        # Thick, so nothing pressed into it can pass through.
        obj("Surface", (0, -0.5, 0), components=[
            renderer({"primitive": "box", "size": [width, 1.0, length]},
                     material([0.1, 0.2, 0.45, 1], floats={"_Glossiness": 0.5})),
            box_collider((width, 1.0, length), {"friction": 0.06, "bounciness": 0.1}),
        ]),
        # Painted bands: the barn-red apron and the meadow under the upper playfield.
        obj("Apron", (CX, 0.005, -9.2), components=[
            renderer({"primitive": "box", "size": [2 * HALF, 0.01, 2.6]},
                     material([0.42, 0.07, 0.06, 1]))]),
        obj("Meadow", (CX, 0.005, 4.0), components=[
            renderer({"primitive": "box", "size": [2 * HALF - 0.6, 0.01, 7.0]},
                     material([0.12, 0.36, 0.14, 1]))]),
        # A clear glass lid keeps every ball on the table; it sits on the layer ray casts
        # skip, so touches and the camera see through it.
        obj("Glass", (0, 1.25, 0), layer=2, components=[
            box_collider((width, 0.1, length), {"friction": 0.0, "bounciness": 0.2})]),
        wall("WallLeft", (-OUTER_RIGHT, BOTTOM), (-OUTER_RIGHT, ARCH_CENTRE_Z), mat=WOOD),
        wall("WallRight", (OUTER_RIGHT, BOTTOM), (OUTER_RIGHT, ARCH_CENTRE_Z), mat=WOOD),
        wall("WallBottom", (-OUTER_RIGHT, BOTTOM), (OUTER_RIGHT, BOTTOM), mat=WOOD),
        obj("Arch", children=arc("Arch", (0, ARCH_CENTRE_Z), ARCH_RADIUS, 0, 180, 28)),
        # Turns a ball coming round the arch and down the left edge into the playfield.
        wall("OrbitGuide", (-OUTER_RIGHT, 3.4), (-4.1, 1.9), mat=WOOD),
    ]
    return obj("Playfield", children=parts)


def inserts():
    """Lamp inserts painted into the playfield; the lamps of the light show will drive them."""
    colours = [[1.0, 0.25, 0.2, 1], [1.0, 0.75, 0.1, 1], [0.3, 1.0, 0.4, 1], [0.3, 0.7, 1.0, 1]]
    parts = []
    for i, z in enumerate([-4.6, -3.6, -2.6, -1.6, -0.6]):
        c = colours[i % len(colours)]
        parts.append(obj(f"Insert{i}", (CX, 0.003, z), components=[
            renderer({"primitive": "cylinder", "radius": 0.28 - 0.02 * i, "height": 0.01},
                     material(c, emission=[v * 0.9 for v in c[:3]] + [1]))]))
    for side_sign in (-1, 1):
        for i, z in enumerate([-1.0, 0.2, 1.4]):
            c = colours[(i + 1) % len(colours)]
            parts.append(obj(f"Arrow{'L' if side_sign < 0 else 'R'}{i}",
                             (CX + side_sign * 2.6, 0.003, z), (0, 45 * side_sign, 0), components=[
                renderer({"primitive": "box", "size": [0.32, 0.01, 0.32]},
                         material(c, emission=[v * 0.7 for v in c[:3]] + [1]))]))
    return obj("Inserts", children=parts)


def posts():
    # Rubber posts in the upper playfield; the pop bumpers will take this ground.
    spots = [(CX - 1.6, 4.8), (CX + 1.6, 4.8), (CX, 2.6), (CX - 2.9, 6.4), (CX + 2.9, 6.4)]
    return obj("Posts", children=[cylinder_post(f"Post{i}", x, z, radius=0.3)
                                  for i, (x, z) in enumerate(spots)])


def lights():
    warm = [1.0, 0.92, 0.8, 1]
    return obj("Lights", children=[
        obj("Sun", (0, 20, -10), (55, 20, 0), components=[
            {"type": "Light", "lightType": "Directional", "color": warm, "intensity": 0.9,
             "shadows": "Soft"}]),
        obj("LampTop", (CX, 3.5, 6.0), components=[
            {"type": "Light", "color": [0.6, 0.8, 1.0, 1], "intensity": 1.4, "range": 9}]),
        obj("LampMiddle", (CX, 3.5, 0.0), components=[
            {"type": "Light", "color": [1.0, 0.85, 0.6, 1], "intensity": 1.0, "range": 9}]),
        obj("LampBottom", (CX, 3.0, -7.0), components=[
            {"type": "Light", "color": [1.0, 0.5, 0.4, 1], "intensity": 1.2, "range": 8}]),
    ])


def rect(anchor_min, anchor_max, offset_min=(0, 0), offset_max=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "offsetMin": list(offset_min), "offsetMax": list(offset_max), "pivot": list(pivot)}


def label(name, text, anchor_min, anchor_max, size=48, align="MiddleCenter",
          color=(1, 1, 1, 1), extra=(), active=None, offset_min=(0, 0), offset_max=(0, 0)):
    return obj(name, active=active, components=[
        rect(anchor_min, anchor_max, offset_min, offset_max),
        {"type": "Text", "text": text, "fontSize": size, "alignment": align,
         "color": list(color)},
        *extra,
    ])


def button(name, caption, anchor_min, anchor_max, on_click, color, active=None, extra=(),
           size=44, offset_min=(0, 0), offset_max=(0, 0)):
    return obj(name, active=active, components=[
        rect(anchor_min, anchor_max, offset_min, offset_max),
        {"type": "Image", "color": list(color)},
        {"type": "Button", "targetGraphic": f"UI/{name}", "onClick": on_click},
        *extra,
    ], children=[
        label("Caption", caption, (0, 0), (1, 1), size=size),
    ])


def interface():
    gold = (1.0, 0.82, 0.3, 1)
    return obj("UI", components=[
        {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
        rect((0, 0), (1, 1)),
    ], children=[
        obj("TopBar", components=[rect((0, 1), (1, 1), (0, -190), (0, 0)),
                                  {"type": "Image", "color": [0.02, 0.03, 0.08, 0.72],
                                   "raycastTarget": False}]),
        label("ScoreCaption", "SCORE", (0.03, 1), (0.5, 1), 30, "UpperLeft", gold,
              offset_min=(0, -70), offset_max=(0, -20)),
        label("Score", "0", (0.03, 1), (0.5, 1), 64, "UpperLeft",
              offset_min=(0, -170), offset_max=(0, -70)),
        label("BestCaption", "BEST", (0.5, 1), (0.8, 1), 30, "UpperRight", gold,
              offset_min=(0, -70), offset_max=(0, -20)),
        label("Best", "0", (0.5, 1), (0.8, 1), 52, "UpperRight",
              offset_min=(0, -160), offset_max=(0, -70)),
        label("Life", "Life 0/3", (0.25, 1), (0.75, 1), 40, "MiddleCenter",
              offset_min=(0, -250), offset_max=(0, -190),
              extra=[{"type": "UILifeScript", "pinballManager": "Table"}]),
        button("PauseButton", "II", (1, 1), (1, 1),
               [{"target": "Table", "component": "PinballScript", "operation": "PauseGame"}],
               (0.85, 0.2, 0.15, 0.95), offset_min=(-170, -170), offset_max=(-30, -30),
               size=56, extra=[
                   {"type": "FadeGroup", "alpha": 1.0},
                   {"type": "ButtonPauseScript", "fadeGroup": "UI/PauseButton",
                    "pinballScript": "Table", "lblPause": "UI/PauseLabel"}]),
        label("PauseLabel", "PAUSED", (0, 0.45), (1, 0.55), 120, color=gold, active=False),
        label("Help", "Shift/Z  Shift/M: flippers   Space: plunger   P: pause   T: nudge",
              (0, 0), (1, 0), 28, offset_min=(0, 10), offset_max=(0, 60),
              color=(0.85, 0.9, 1.0, 0.85),
              extra=[{"type": "UIGameOverScript", "pinball": "Table"}]),
        obj("GameOver", active=False, components=[
            rect((0.1, 0.38), (0.9, 0.62)),
            {"type": "Image", "color": [0.02, 0.03, 0.1, 0.85]},
        ], children=[
            label("Title", "GAME OVER", (0, 0.5), (1, 1), 110, color=gold),
            obj("NewGame", components=[
                rect((0.25, 0.1), (0.75, 0.42)),
                {"type": "Image", "color": [0.15, 0.55, 0.25, 1]},
                {"type": "Button", "targetGraphic": "UI/GameOver/NewGame", "onClick": [
                    {"target": "Table", "component": "PinballScript", "operation": "NewGame"}]},
            ], children=[label("Caption", "New game (N)", (0, 0), (1, 1), 50)]),
        ]),
        obj("Score Counter", components=[
            {"type": "ScoreCounter", "scoreText": "UI/Score", "bestScoreText": "UI/Best",
             "bestScoreKey": "sumHS"},
            {"type": "UIScoreScript", "pinballManager": "Table",
             "audioSourceAddScore": "UI/Score Counter"},
            audio_source("score", 0.5),
        ]),
        obj("Keys", components=[
            {"type": "AndroidQuitScript", "escCount": 2},
            {"type": "KeyCommandScript", "key": "p", "target": "Table",
             "component": "PinballScript", "operation": "PauseGame"},
            {"type": "KeyCommandScript", "key": "n", "target": "Table",
             "component": "PinballScript", "operation": "NewGame", "onlyAfterGameOver": "Table"},
            {"type": "KeyCommandScript", "key": "t", "target": "Table",
             "component": "PinballScript", "operation": "BallsShake"},
        ]),
    ])


def camera():
    return obj("Main Camera", (-CX, 9.0, 18.0), (25, 180, 0), tag="MainCamera", components=[
        {"type": "Camera", "fieldOfView": 60.0, "nearClipPlane": 0.3, "farClipPlane": 300.0,
         "backgroundColor": [0.07, 0.04, 0.14, 1]},
        {"type": "AudioListener"},
        # Looking down a little more than the default shows more of the table on a phone.
        {"type": "StandardCamera", "target": "Table/PlungerLane/BallStart",
         "orbit": {"xRotation": -32.0}},
        {"type": "CollisionHandler", "collisionLayer": 1 << LAYER_CAMERA_OBSTACLE},
        {"type": "BallCameraScript", "stdCamera": "Main Camera", "initDistance": -7.0},
    ])


def table():
    voices = [{"key": k, "audio": f"sounds/{k}.wav"}
              for k in ("newgame", "gameover", "mission", "missioncomplete", "extraball",
                        "jackpot")]
    # Turned round so the player's end faces the follow camera, which looks along world -z
    # from behind the ball; the far end is raised by the incline.
    return obj("Table", (0, 0, 0), (-INCLINE, 180, 0), components=[
        # Flippers meet only balls: no contact work against the walls and floor they sit by.
        {"type": "PhysicsSettings", "gravity": GRAVITY, "solverIterations": 4,
         "ignoreCollisions": [{"a": LAYER_FLIPPER, "b": 0}]},
        {"type": "PinballScript", "initRotation": [-INCLINE, 180, 0], "ballParent": "Table/Balls",
         "ballTemplate": {"template": "scenes/templates/ball.yaml"},
         "ballStartPosition": "Table/PlungerLane/BallStart", "ballCamera": "Main Camera",
         "plungerScript": "Table/PlungerLane/Plunger", "isMobile": True, "maxLife": 3,
         "voices": voices, "pauseSnapshot": "audio/mixer.yaml#Paused",
         "unpauseSnapshot": "audio/mixer.yaml#Unpaused",
         "pinballNewGameEvent": [
             {"target": "UI/GameOver", "component": "SceneObject", "operation": "SetActive",
              "arg": False}] + [
             {"target": f"Table/TopLanes/Lamp{i}", "component": "SceneObject",
              "operation": "SetActive", "arg": False} for i in range(3)],
         "pinballGameoverEvent": [
             {"target": "UI/GameOver", "component": "SceneObject", "operation": "SetActive",
              "arg": True}]},
    ], children=[
        playfield(),
        obj("Flippers", children=[flipper(-1), flipper(1)]),
        side(-1),
        side(1),
        plunger_lane(),
        top_lanes(),
        kicker(),
        posts(),
        inserts(),
        drain(),
        obj("Balls"),
    ])


def ball():
    return obj("Ball", layer=LAYER_BALL, children=[sound_object("SoundHit", "ball_hit", 0.6)],
               components=[
        renderer({"primitive": "sphere", "radius": BALL_RADIUS},
                 material([0.85, 0.87, 0.9, 1], floats={"_Glossiness": 0.95})),
        {"type": "SphereCollider", "radius": BALL_RADIUS,
         "material": {"friction": 0.2, "bounciness": 0.25}},
        {"type": "Rigidbody", "mass": 4.0, "drag": 0.0, "angularDrag": 0.05,
         "collisionDetection": "Continuous"},
        {"type": "BallScript", "audioSourceCollision": "Ball/SoundHit", "audioEnabled": True,
         "force": 20.0},
    ])


HEADER = """Generated by tools/table/make_table.py; edit that script, not this file.
"""


def main():
    write("scenes/table.yaml", [camera(), lights(), table(), interface()],
          "Tractor Beam: the table, its camera and its status display.\n" + HEADER)
    write("scenes/templates/ball.yaml", [ball()], "The ball, cloned for every serve.\n" + HEADER)
    return 0


if __name__ == "__main__":
    sys.exit(main())
