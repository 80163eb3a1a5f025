#!/usr/bin/env python3
"""Traces and draws every grid file of a directory on a Dask cluster.

One task per grid file: load the grid, trace field lines from the default
seeds of trace_field_lines, write the field-line file and draw its page into
OUTPUT_DIR/<grid name>/, with the libraries' report in report.txt there.
The files are those trace_field_lines and plot_field_lines_xz write for the
same grid and tilt.

A grid that cannot be drawn (a file cut short, a worker that died) is
reported with its name and the reason, and the others are still drawn; the
summary then says how many failed and the status is 1. A failed grid's
directory keeps at most an unfinished page or file under its ".partial"
name, named in the report: the hidden temporaries of a writer that was
killed are removed.

Without --scheduler a local cluster of worker processes is started (one
thread each: the libraries' state is process-wide, so a process runs one
task at a time); with --scheduler tcp://host:8786 the same script runs on an
existing cluster, whose workers must import fieldplot and see the files.

Examples:
    python3 examples/dask_trace_and_draw.py grids/ --tilt -20 --workers 2
    python3 examples/dask_trace_and_draw.py /shared/grids --scheduler tcp://head:8786
"""

import argparse
import re
import sys
from pathlib import Path


def grid_tilt(path, default):
    """The tilt of a grid: a tag _p15 or _m20 in its name, else `default`."""
    m = re.search(r"_([pm])(\d\d)(?=[_.])", path.name)
    if m is None:
        return default
    return -int(m.group(2)) if m.group(1) == "m" else int(m.group(2))


def clean_failed(directory):
    """After a failure: removes the hidden temporaries a killed writer left
    in a grid's own directory; returns the unfinished files kept there."""
    d = Path(directory)
    if not d.is_dir():
        return []
    for p in d.iterdir():
        if p.name.startswith(".") and p.is_file():
            p.unlink()
    return sorted(str(p) for p in d.iterdir() if ".partial" in p.name)


def trace_and_draw(grid_path, output_dir, tilt, label, latitudes, seed_radius, step):
    """One grid: its field-line file and page. Runs in a worker."""
    import fieldplot

    out = Path(output_dir)
    out.mkdir(parents=True, exist_ok=True)
    with fieldplot.report_to(out / "report.txt"):
        grid = fieldplot.Grid(grid_path)
        seeds = fieldplot.footpoint_seeds(tilt, latitudes, seed_radius)
        lines = grid.trace(seeds, step=step)
        lines_path = out / fieldplot.field_line_file_name(grid.shape, tilt, label)
        fieldplot.write_field_lines(lines_path, lines)
        page = lines_path.with_suffix(".ps")
        fieldplot.draw_page(page, lines, tilt=tilt, label=label)
    return {"grid": str(grid_path), "lines": len(lines), "field_lines": str(lines_path),
            "page": str(page)}


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("grid_dir", type=Path, help="directory of grid files (*.dat)")
    parser.add_argument("--output-dir", type=Path, default=Path("pages"),
                        help="where each grid's directory goes (default: pages)")
    parser.add_argument("--scheduler", help="address of a running Dask scheduler "
                        "(default: start a local cluster)")
    parser.add_argument("--workers", type=int, default=2,
                        help="worker processes of the local cluster (default 2)")
    parser.add_argument("--tilt", type=int, default=0,
                        help="dipole tilt, degrees, of grids whose name has no _pNN/_mNN tag")
    parser.add_argument("--label", default="DIP", help="activity label of the file names")
    parser.add_argument("--latitudes", default="30,85,5",
                        help="FROM,TO,STEP magnetic latitudes of the seeds (default 30,85,5)")
    parser.add_argument("--seed-radius", type=float, default=1.0,
                        help="radius of the seeds' sphere, Earth radii (default 1)")
    parser.add_argument("--step", type=float, default=0.1, help="tracer step (default 0.1)")
    args = parser.parse_args(argv)

    grids = sorted(p for p in args.grid_dir.glob("*.dat") if p.is_file())
    if not grids:
        parser.error(f"no grid file (*.dat) in {args.grid_dir}")
    latitudes = tuple(float(v) for v in args.latitudes.split(","))

    from dask.distributed import Client, LocalCluster, as_completed

    if args.scheduler:
        client, cluster = Client(args.scheduler), None
    else:
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    failed = []
    try:
        futures = {
            client.submit(trace_and_draw, str(g.resolve()),
                          str((args.output_dir / g.stem).resolve()), grid_tilt(g, args.tilt),
                          args.label, latitudes, args.seed_radius, args.step, pure=False): g
            for g in grids
        }
        results = {}
        for future in as_completed(futures):
            grid = futures[future]
            try:
                results[grid] = future.result()
            except Exception as e:  # a stop of the libraries, a dead worker: this grid only
                kept = clean_failed((args.output_dir / grid.stem).resolve())
                failed.append((grid, str(e).strip() or type(e).__name__, kept))
        for grid in grids:  # in the order of the files
            if grid in results:
                r = results[grid]
                print(f"{r['grid']}: {r['lines']} lines -> {r['page']}")
        for grid, message, kept in sorted(failed):
            print(f"{grid}: failed: {message}", file=sys.stderr)
            for name in kept:
                print(f"{grid}: unfinished file kept: {name}", file=sys.stderr)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    drawn = len(grids) - len(failed)
    summary = f"drew {drawn} of {len(grids)} grids" + (f"; {len(failed)} failed" if failed else "")
    print(summary, file=sys.stderr if failed else sys.stdout)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
