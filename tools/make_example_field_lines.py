#!/usr/bin/env python3
"""Writes the bundled example field-line file.

Field lines of a tilted dipole (30000 nT at one Earth radius) with a uniform
southward interplanetary field of 5 nT added, traced in the X-Z plane of the
GSM frame from footpoints on the noon and midnight meridians of both
hemispheres. Lines traced from both ends of the same closed field line come
out as near-duplicates, as they do from a real tracer; the field magnitude
runs from tens of thousands of nT near the Earth to a few nT far out, so
every colour band of the plot is used.

Usage: tools/make_example_field_lines.py [tilt_degrees] > examples/FL_....dat
The default tilt is -20 degrees (the name then carries "m20").
"""
import math
import sys

B0 = 30000.0      # dipole field at the equator at one Earth radius, nT
IMF_BZ = -5.0     # uniform interplanetary field, nT (southward)
STEP = 0.15       # integration step, Earth radii
MAX_POINTS = 2000
BOX = 20.0        # tracing stops beyond |X| or |Z| of this, Earth radii


def field(x, y, z, sin_t, cos_t):
    # To solar-magnetic coordinates (rotation about Y by the tilt).
    xs = x * cos_t - z * sin_t
    zs = x * sin_t + z * cos_t
    r2 = xs * xs + y * y + zs * zs
    r5 = r2 * r2 * math.sqrt(r2)
    bxs = -3.0 * B0 * xs * zs / r5
    by = -3.0 * B0 * y * zs / r5
    bzs = -B0 * (3.0 * zs * zs - r2) / r5
    # Back to GSM.
    bx = bxs * cos_t + bzs * sin_t
    bz = -bxs * sin_t + bzs * cos_t
    return bx, by, bz + IMF_BZ


def trace(x, z, sign, sin_t, cos_t):
    points = []
    for _ in range(MAX_POINTS):
        bx, by, bz = field(x, 0.0, z, sin_t, cos_t)
        points.append((x, 0.0, z, bx, by, bz))

        def direction(px, pz):
            fx, _, fz = field(px, 0.0, pz, sin_t, cos_t)
            n = math.hypot(fx, fz)
            return sign * fx / n, sign * fz / n

        k1 = direction(x, z)
        k2 = direction(x + 0.5 * STEP * k1[0], z + 0.5 * STEP * k1[1])
        k3 = direction(x + 0.5 * STEP * k2[0], z + 0.5 * STEP * k2[1])
        k4 = direction(x + STEP * k3[0], z + STEP * k3[1])
        x += STEP * (k1[0] + 2 * k2[0] + 2 * k3[0] + k4[0]) / 6.0
        z += STEP * (k1[1] + 2 * k2[1] + 2 * k3[1] + k4[1]) / 6.0
        if math.hypot(x, z) < 1.0 or abs(x) > BOX or abs(z) > BOX:
            break
    return points


def main():
    tilt = float(sys.argv[1]) if len(sys.argv) > 1 else -20.0
    t = math.radians(tilt)
    sin_t, cos_t = math.sin(t), math.cos(t)
    out = sys.stdout
    lat = 30.0
    while lat <= 84.0:
        for noon in (True, False):
            for north in (True, False):
                # Footpoint at 1.02 Earth radii in solar-magnetic coordinates.
                la = math.radians(lat if north else -lat)
                xs = 1.02 * math.cos(la) * (1.0 if noon else -1.0)
                zs = 1.02 * math.sin(la)
                x = xs * cos_t + zs * sin_t
                z = -xs * sin_t + zs * cos_t
                # Away from the Earth: along the field in the south, against it in the north.
                sign = -1.0 if north else 1.0
                points = trace(x, z, sign, sin_t, cos_t)
                out.write("%d\n" % len(points))
                for p in points:
                    out.write("%9.4f %9.4f %9.4f %11.3f %11.3f %11.3f\n" % p)
        lat += 0.75


if __name__ == "__main__":
    main()
