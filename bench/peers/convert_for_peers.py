#!/usr/bin/env python3
"""Converts a field-line file into the layouts the peer tools read best (not timed):

- <stem>.gnuplot.dat: "x z |B|" per point, one block per line, blocks separated
  by a blank line (gnuplot's native layout for separate curves);
- <stem>.npz: NumPy arrays x, z, b (all points) and the start offsets of the
  lines, for matplotlib.

Usage: convert_for_peers.py <field-line file> <output stem>
"""
import sys

import numpy as np


def main():
    source, stem = sys.argv[1], sys.argv[2]
    xs, zs, bs, starts = [], [], [], []
    with open(source) as f, open(stem + ".gnuplot.dat", "w") as g:
        while True:
            line = f.readline()
            if not line:
                break
            if not line.strip():
                continue
            count = int(line.split()[0])
            starts.append(len(xs))
            for _ in range(count):
                v = [float(t) for t in f.readline().replace(",", " ").split()[:6]]
                b = (v[3] ** 2 + v[4] ** 2 + v[5] ** 2) ** 0.5
                xs.append(v[0])
                zs.append(v[2])
                bs.append(b)
                g.write("%g %g %g\n" % (v[0], v[2], b))
            g.write("\n")
    starts.append(len(xs))
    np.savez(stem + ".npz", x=np.array(xs, dtype=np.float32), z=np.array(zs, dtype=np.float32),
             b=np.array(bs, dtype=np.float32), starts=np.array(starts, dtype=np.int64))


if __name__ == "__main__":
    main()
