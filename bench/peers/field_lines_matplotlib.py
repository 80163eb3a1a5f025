#!/usr/bin/env python3
"""Field lines in the X-Z plane coloured by field magnitude, the way a
physicist would draw them with matplotlib (segments in a LineCollection with a
logarithmic colour scale), written as PostScript.

Usage: field_lines_matplotlib.py <file.npz> <out.ps>
"""
import sys

import matplotlib

matplotlib.use("PS")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from matplotlib.collections import LineCollection  # noqa: E402
from matplotlib.colors import LogNorm  # noqa: E402


def main():
    data = np.load(sys.argv[1])
    x, z, b, starts = data["x"], data["z"], data["b"], data["starts"]
    points = np.stack([x, z], axis=1)
    # One segment per pair of consecutive points of the same line.
    last_of_line = np.zeros(len(x), dtype=bool)
    last_of_line[starts[1:] - 1] = True
    keep = ~last_of_line[:-1]
    segments = np.stack([points[:-1], points[1:]], axis=1)[keep]
    colours = np.maximum(b[1:][keep], 1e-3)
    fig, ax = plt.subplots(figsize=(7.1, 7.1))
    lines = LineCollection(segments, cmap="plasma", norm=LogNorm(1, 1000), linewidths=0.5)
    lines.set_array(colours)
    ax.add_collection(lines)
    ax.set_xlim(-20, 20)
    ax.set_ylim(-20, 20)
    ax.set_aspect("equal")
    ax.set_xlabel("X GSM")
    ax.set_ylabel("Z GSM")
    fig.colorbar(lines, ax=ax, label="|B| (nT)")
    fig.savefig(sys.argv[2])


if __name__ == "__main__":
    main()
