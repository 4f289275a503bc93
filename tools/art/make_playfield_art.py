#!/usr/bin/env python3
"""Writes the printed playfield (assets/art/playfield.svg) from the table's layout.

The walls, guides, posts and inserts are read from assets/scenes/templates/playfield.yaml
and assets/scenes/table.yaml, so the print lines up with what the ball meets: lanes and shots
are outlined where the walls stand, and every lamp gets its insert shape printed under it
(seen as coloured plastic while the lamp is dark). Hand-drawn parts (sky, farm, labels) are
written here as SVG. Run it after changing the layout; the SVG it writes is committed, and
the build rasterises it (cmake/GeneratedArt.cmake).

Drawing units are table units seen from above with the player at the bottom: X is the
table's x, Y is minus its z. The surface's texture runs along z, so the drawing is turned
into the texture's frame by one transform at the top of the file.
"""

import math
import os

import yaml

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
OUT = os.path.join(ASSETS, "art", "playfield.svg")

X0, X1 = -5.4, 5.4
Z0, Z1 = -10.5, 10.5


def load(path):
    with open(os.path.join(ASSETS, path), encoding="utf-8") as f:
        return yaml.safe_load(f)


def f(v):
    return f"{v:.3f}".rstrip("0").rstrip(".")


def renderer(obj):
    for c in obj.get("components", []) or []:
        if c.get("type") == "MeshRenderer":
            return c
    return None


def walk(objs, base=(0.0, 0.0, 0.0), turn=0.0):
    """Yields (object, x, z, yaw in degrees) for every object, positions made table-local."""
    for o in objs or []:
        t = o.get("transform", {}) or {}
        p = t.get("position", [0, 0, 0]) or [0, 0, 0]
        r = t.get("rotation", [0, 0, 0]) or [0, 0, 0]
        c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))
        x = base[0] + p[0] * c + p[2] * s
        z = base[2] - p[0] * s + p[2] * c
        yaw = turn + r[1]
        yield o, x, z, yaw
        yield from walk(o.get("children"), (x, 0.0, z), yaw)


def colour(rgb, scale=1.0):
    r, g, b = (max(0, min(255, int(255 * min(1.0, v * scale)))) for v in rgb[:3])
    return f"#{r:02x}{g:02x}{b:02x}"


def wall_path(x, z, yaw, length, width):
    """Outline of a wall's footprint (a box turned by yaw) in drawing units."""
    dx, dz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    hx, hz = dx * length / 2, dz * length / 2
    nx, nz = dz * width / 2, -dx * width / 2
    pts = [(x - hx - nx, z - hz - nz), (x + hx - nx, z + hz - nz), (x + hx + nx, z + hz + nz),
           (x - hx + nx, z - hz + nz)]
    return "M" + " L".join(f"{f(px)},{f(-pz)}" for px, pz in pts) + " Z"


def star(cx, cy, outer, inner, points=5, rot=-90.0):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rot + i * 180.0 / points)
        pts.append(f"{f(cx + r * math.cos(a))},{f(cy + r * math.sin(a))}")
    return "M" + " L".join(pts) + " Z"


def arrow(cx, cy, yaw, size):
    """An arrow pointing along the table's +z turned by yaw (up the table in the drawing)."""
    shape = [(0, -1.0), (0.8, -0.1), (0.35, -0.1), (0.35, 0.8), (-0.35, 0.8), (-0.35, -0.1),
             (-0.8, -0.1)]
    a = math.radians(yaw)
    c, s = math.cos(a), math.sin(a)
    pts = []
    for px, py in shape:
        # In the drawing a turn by yaw about the table's y is a clockwise turn.
        qx, qy = px * c - py * s, px * s + py * c
        pts.append(f"{f(cx + qx * size)},{f(cy + qy * size)}")
    return "M" + " L".join(pts) + " Z"


def sky_and_farm():
    out = []
    out.append('<rect x="-5.4" y="-10.5" width="10.8" height="21" fill="url(#night)"/>')
    # Stars of the alien night sky over the upper field.
    import random
    rng = random.Random(7)
    for _ in range(140):
        x = rng.uniform(-5.3, 5.3)
        y = rng.uniform(-10.4, 1.0)
        r = rng.choice([0.018, 0.025, 0.035, 0.05])
        out.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="#fff6d8" '
                   f'opacity="{f(rng.uniform(0.4, 1.0))}"/>')
    # Two moons.
    out.append('<circle cx="3.1" cy="-7.4" r="0.9" fill="url(#moon)"/>')
    out.append('<circle cx="3.45" cy="-7.6" r="0.8" fill="#1c0f3c" opacity="0.55"/>')
    out.append('<circle cx="-3.6" cy="-5.2" r="0.35" fill="#b6f0ff" opacity="0.7"/>')
    # The saucer over the field with its beam falling on the farm.
    out.append('<path d="M-1.6,-2.9 L0.8,-2.9 L2.6,3.2 L-3.4,3.2 Z" fill="url(#beam)"/>')
    out.append('<ellipse cx="-0.4" cy="-3.1" rx="1.7" ry="0.42" fill="#5d6b80" '
               'stroke="#c9e7ff" stroke-width="0.05"/>')
    out.append('<ellipse cx="-0.4" cy="-3.35" rx="0.75" ry="0.42" fill="#7fe3ff" opacity="0.8"/>')
    for i in range(7):
        x = -1.8 + i * 0.47
        out.append(f'<circle cx="{f(x)}" cy="-3.0" r="0.07" fill="#fff27a"/>')
    # Hills and fields of the farm on the lower field.
    out.append('<path d="M-5.4,1.4 C-3.5,0.4 -1.5,1.2 0.2,0.7 C2,0.2 3.8,0.9 5.4,0.5 '
               'L5.4,10.5 L-5.4,10.5 Z" fill="#1f4a24"/>')
    out.append('<path d="M-5.4,2.6 C-3,1.6 -0.5,2.7 1.6,2.0 C3.2,1.5 4.4,2.0 5.4,1.8 '
               'L5.4,10.5 L-5.4,10.5 Z" fill="#2d5e2a"/>')
    # Furrows of a ploughed field.
    for i in range(9):
        y = 3.2 + i * 0.5
        out.append(f'<path d="M-5.4,{f(y)} Q-0.4,{f(y - 0.35)} 5.4,{f(y + 0.1)}" '
                   'stroke="#244d22" stroke-width="0.12" fill="none"/>')
    # A crop circle where the beam lands.
    out.append('<circle cx="-0.4" cy="2.4" r="1.25" fill="none" stroke="#cfe89a" '
               'stroke-width="0.06" opacity="0.7"/>')
    out.append('<circle cx="-0.4" cy="2.4" r="0.8" fill="none" stroke="#cfe89a" '
               'stroke-width="0.05" opacity="0.6"/>')
    # A fence along the farm's edge.
    for i in range(23):
        x = -5.2 + i * 0.45
        out.append(f'<rect x="{f(x)}" y="{f(1.5 + 0.15 * math.sin(i))}" width="0.06" '
                   'height="0.35" fill="#8a5a2e"/>')
    # The apron at the player's end, where the table's name is printed.
    out.append('<path d="M-5.4,7.9 L-4.2,7.9 L-0.4,9.6 L3.4,7.9 L4.6,7.9 L4.6,10.5 '
               'L-5.4,10.5 Z" fill="#5a1a12"/>')
    return out


def main():
    playfield = load("scenes/templates/playfield.yaml")
    table = load("scenes/table.yaml")
    body = []
    body += sky_and_farm()

    # Lanes and shots: a bright rim along every wall and guide.
    rims = []
    for o, x, z, yaw in walk(playfield["objects"]):
        mr = renderer(o)
        if not mr or o.get("name") in ("Surface", "Apron", "Meadow"):
            continue
        mesh = mr.get("mesh", {})
        if mesh.get("primitive") == "box":
            sx, _, sz = mesh["size"]
            if sx > 5:
                continue
            rims.append(wall_path(x, z, yaw, sz + 0.1, sx + 0.14))
        elif mesh.get("primitive") == "cylinder":
            rims.append(f"M{f(x + mesh['radius'] + 0.07)},{f(-z)} a{f(mesh['radius'] + 0.07)},"
                        f"{f(mesh['radius'] + 0.07)} 0 1 0 0.0001,0 Z")
    body.append(f'<path d="{" ".join(rims)}" fill="none" stroke="#ffd34d" stroke-width="0.06" '
                'stroke-linejoin="round" opacity="0.85"/>')

    # The shooter lane and the orbit, outlined as shots.
    body.append('<path d="M5,9.8 L5,-4.4" stroke="#7fe3ff" stroke-width="0.05" '
                'stroke-dasharray="0.3,0.2" fill="none"/>')

    # Inserts: a printed shape under each lamp, its plastic colour darker than the lamp.
    the_table = next(o for o in table["objects"] if o.get("name") == "Table")
    for o, x, z, yaw in walk(the_table.get("children")):
        tpl = o.get("template", "")
        colour_rgb = None
        for c in o.get("components", []) or []:
            if c.get("type") == "LightScript" and c.get("colorEnabled"):
                colour_rgb = c["colorEnabled"]
        mr = renderer(o)
        if not colour_rgb and mr and mr.get("materials") and "color" in mr["materials"][0]:
            colour_rgb = mr["materials"][0]["color"]
        if tpl.endswith("/lamp.yaml"):
            rgb = colour_rgb or [1, 0.8, 0.2]
            body.append(f'<circle cx="{f(x)}" cy="{f(-z)}" r="0.4" fill="#10061e" '
                        'stroke="#fff3c4" stroke-width="0.05"/>')
            body.append(f'<circle cx="{f(x)}" cy="{f(-z)}" r="0.32" fill="{colour(rgb, 0.45)}"/>')
            if o.get("name", "").startswith(("Lamp", "Lane")):
                body.append(f'<path d="{star(x, -z, 0.7, 0.33)}" fill="none" stroke="#fff3c4" '
                            'stroke-width="0.04" opacity="0.8"/>')
        elif tpl.endswith(("/arrow_insert.yaml", "/arrow_lamp.yaml")):
            rgb = colour_rgb or [0.35, 0.85, 1]
            body.append(f'<path d="{arrow(x, -z, yaw, 0.5)}" fill="{colour(rgb, 0.4)}" '
                        'stroke="#fff3c4" stroke-width="0.04" stroke-linejoin="round"/>')

    # Labels: lanes, missions and the table's name.
    text = ('font-family="DejaVu Sans" font-weight="bold" text-anchor="middle" '
            'fill="#fff3c4" stroke="#10061e" stroke-width="0.02"')
    for i, letter in enumerate("UFO"):
        body.append(f'<text x="{f(-1.6 + 1.2 * i)}" y="-6.55" font-size="0.42" {text}>'
                    f'{letter}</text>')
    body.append(f'<text x="-3.0" y="-2.2" font-size="0.3" {text}>BARN</text>')
    body.append(f'<text x="2.2" y="-2.2" font-size="0.3" {text}>SILO</text>')
    body.append(f'<text x="-0.4" y="5.25" font-size="0.28" {text}>TRACTOR POWER</text>')
    body.append(f'<text x="-0.4" y="-0.1" font-size="0.26" {text}>ABDUCT</text>')
    body.append('<text x="-0.4" y="10.05" font-size="0.62" font-family="DejaVu Sans" '
                'font-weight="bold" text-anchor="middle" fill="#7fe3ff" stroke="#0a2a3a" '
                'stroke-width="0.04" letter-spacing="0.06">TRACTOR BEAM</text>')

    defs = """<defs>
  <linearGradient id="night" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#0b0624"/><stop offset="0.35" stop-color="#24104e"/>
    <stop offset="0.55" stop-color="#3b1a63"/><stop offset="1" stop-color="#1a0d2e"/>
  </linearGradient>
  <radialGradient id="moon"><stop offset="0" stop-color="#fff6d0"/>
    <stop offset="1" stop-color="#e0c27a"/></radialGradient>
  <linearGradient id="beam" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#aef7ff" stop-opacity="0.55"/>
    <stop offset="1" stop-color="#aef7ff" stop-opacity="0.08"/>
  </linearGradient>
</defs>"""
    # The texture runs along the table's z (across the image) and x (up the image).
    svg = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- The printed playfield. Written by tools/art/make_playfield_art.py; edit that "
        "script, not this file. -->",
        '<svg xmlns="http://www.w3.org/2000/svg" width="2048" height="1024" '
        'viewBox="0 0 21 10.8" preserveAspectRatio="none">',
        defs,
        '<g transform="matrix(0,-1,-1,0,10.5,5.4)">',
        *body,
        "</g>",
        "</svg>",
    ]
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as fh:
        fh.write("\n".join(svg) + "\n")


if __name__ == "__main__":
    main()
