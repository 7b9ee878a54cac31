#!/usr/bin/env python3
"""Builds the meshes shipped in res/: the build stage, the three axis arrows
and the small test model. Run it from anywhere; it rewrites the files in
res/ next to this script's folder. The output is deterministic, so running
it again changes nothing unless this script changed.

Frame: millimetres, origin at the centre of the stage's top surface, X right,
Y back, Z up. Every solid is closed and its facets wind counter-clockwise
seen from outside, with outward unit normals.
"""
import math
import struct
import sys
from pathlib import Path

STAGE_SIZE = 140.0       # the printer's build stage, X and Y
STAGE_THICKNESS = 3.0    # below z = 0, so the top surface is z = 0
SHAFT_RADIUS = 0.6
HEAD_RADIUS = 2.4
HEAD_LENGTH = 8.0
ROUND_SIDES = 16         # sides of the arrow shafts, heads and the test model


def f32(value):
    """The value as the application stores it (a 32-bit float)."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normal_of(a, b, c):
    n = cross(sub(b, a), sub(c, a))
    length = math.sqrt(n[0] ** 2 + n[1] ** 2 + n[2] ** 2)
    if length == 0:
        raise ValueError("degenerate facet %r %r %r" % (a, b, c))
    return (n[0] / length, n[1] / length, n[2] / length)


def quad(a, b, c, d):
    """Two facets of a planar quadrilateral a-b-c-d, counter-clockwise."""
    return [(a, b, c), (a, c, d)]


def box(x0, x1, y0, y1, z0, z1):
    p = lambda x, y, z: (x, y, z)
    return (quad(p(x0, y0, z0), p(x0, y1, z0), p(x1, y1, z0), p(x1, y0, z0))      # bottom
            + quad(p(x0, y0, z1), p(x1, y0, z1), p(x1, y1, z1), p(x0, y1, z1))    # top
            + quad(p(x0, y0, z0), p(x1, y0, z0), p(x1, y0, z1), p(x0, y0, z1))    # front
            + quad(p(x1, y1, z0), p(x0, y1, z0), p(x0, y1, z1), p(x1, y1, z1))    # back
            + quad(p(x0, y1, z0), p(x0, y0, z0), p(x0, y0, z1), p(x0, y1, z1))    # left
            + quad(p(x1, y0, z0), p(x1, y1, z0), p(x1, y1, z1), p(x1, y0, z1)))   # right


def ring(radius, z, sides):
    return [(radius * math.cos(2 * math.pi * i / sides), radius * math.sin(2 * math.pi * i / sides), z)
            for i in range(sides)]


def lathe(profile, sides):
    """A closed solid of revolution about +Z. `profile` lists (radius, z)
    from the bottom centre to the top centre; a radius of 0 is a point on
    the axis (a cone tip or a cap's centre)."""
    rings = [ring(r, z, sides) if r > 0 else [(0.0, 0.0, z)] * sides for r, z in profile]
    facets = []
    for lower, upper in zip(rings, rings[1:]):
        for i in range(sides):
            j = (i + 1) % sides
            a, b, c, d = lower[i], lower[j], upper[j], upper[i]
            if a == b:              # lower edge collapses to the axis
                facets.append((a, c, d))
            elif c == d:            # upper edge collapses to the axis
                facets.append((a, b, c))
            else:
                facets += quad(a, b, c, d)
    return facets


def arrow(length):
    """Shaft from the origin to `length`, head from there to length + HEAD_LENGTH, along +Z."""
    return lathe([(0, 0), (SHAFT_RADIUS, 0), (SHAFT_RADIUS, length), (HEAD_RADIUS, length),
                  (0, length + HEAD_LENGTH)], ROUND_SIDES)


def turn_to_x(facets):
    # +Z onto +X: (x, y, z) -> (z, y, -x) keeps the winding (a proper rotation).
    return [tuple((v[2], v[1], -v[0]) for v in f) for f in facets]


def turn_to_y(facets):
    # +Z onto +Y: (x, y, z) -> (x, z, -y).
    return [tuple((v[0], v[2], -v[1]) for v in f) for f in facets]


def test_model():
    """A 16-sided tower that narrows from 24 mm to 14 mm over 12 mm, with a
    6 mm collar on top: small, quick to print, no overhang that needs support."""
    return lathe([(0, 0), (12, 0), (12, 1.0), (7, 12), (3, 12), (3, 18), (0, 18)], ROUND_SIDES)


def number(value):
    return "%13e" % (f32(value) + 0.0)  # + 0.0: no "-0" in the files


def ascii_stl(facets):
    lines = ["solid ascii"]
    for a, b, c in facets:
        n = normal_of(a, b, c)
        lines.append("  facet normal %s %s %s" % tuple(number(x) for x in n))
        lines.append("    outer loop")
        for v in (a, b, c):
            lines.append("      vertex  %s %s %s" % tuple(number(x) for x in v))
        lines.append("    endloop")
        lines.append("  endfacet")
    lines.append("endsolid")
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def main():
    res = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "res"
    half = STAGE_SIZE / 2
    meshes = {
        "stage.stl": box(-half, half, -half, half, -STAGE_THICKNESS, 0.0),
        "x_final.stl": turn_to_x(arrow(70.0)),
        "y_final.stl": turn_to_y(arrow(70.0)),
        "z_final.stl": arrow(150.0),
        "test.stl": test_model(),
    }
    res.mkdir(parents=True, exist_ok=True)
    for name, facets in meshes.items():
        (res / name).write_bytes(ascii_stl(facets))
        print("%-12s %4d facets" % (name, len(facets)))


if __name__ == "__main__":
    main()
