#!/usr/bin/env python3
"""A million positions changed from GSE to GSM by fieldplot.transform, the
same positions and instants as transform_loop.cpp (the whole process is
timed: interpreter, numpy, module, arrays and the call).

    transform_python.py one|hourly
"""
import sys

import numpy as np

import fieldplot

n = 1_000_000
i = np.arange(n, dtype=np.int64)
p = np.empty((n, 3), dtype=np.float32)
p[:, 0] = (i % 1000).astype(np.float32) * np.float32(0.04) - np.float32(20.0)
p[:, 1] = (i // 1000 % 100).astype(np.float32) * np.float32(0.4) - np.float32(20.0)
p[:, 2] = (i % 777).astype(np.float32) * np.float32(0.05) - np.float32(19.0)
start = np.datetime64("2001-01-01T00:00:00", "s")
if len(sys.argv) > 1 and sys.argv[1] == "hourly":
    times = start + (i // 1000) * np.timedelta64(3600, "s")
else:
    times = start
q = fieldplot.transform(p, "GSE", "GSM", times)
print(f"checksum {q.astype(np.float64).sum():.6e}")
