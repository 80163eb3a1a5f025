#!/usr/bin/env python3
"""Pages drawn by the Python module on one thread or on two at once: the
same PAGES pages of the bundled example's lines, each thread drawing its
share into a directory of its own (the whole process is timed with
bench/paired-runs: interpreter, numpy, module, reading and drawing).

    pages_in_threads.py THREADS [PAGES]
"""
import pathlib
import sys
import tempfile
import threading

import fieldplot

root = pathlib.Path(__file__).resolve().parents[2]
threads = int(sys.argv[1])
pages = int(sys.argv[2]) if len(sys.argv) > 2 else 16
lines = fieldplot.read_field_lines(root / "examples" / "FL_BXZ_160160160_m20_AKp.dat")

with tempfile.TemporaryDirectory() as scratch, fieldplot.report_to(None):
    def draw(t):
        out = pathlib.Path(scratch) / str(t)
        out.mkdir()
        for p in range(t, pages, threads):
            fieldplot.draw_page(out / f"FL_BXZ_160160160_m20_AKp_{p}.ps", lines,
                                tilt=-20.0, label="AKp")

    workers = [threading.Thread(target=draw, args=(t,)) for t in range(threads)]
    for w in workers:
        w.start()
    for w in workers:
        w.join()
print(f"{pages} pages on {threads} threads")
