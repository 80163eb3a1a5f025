"""The Dask example: a directory of small grids traced and drawn on a local
cluster of worker processes, every page and file equal to the programs'."""

import os
import subprocess
import sys

import pytest

import fieldplot
from conftest import ROOT, mask_clock, program, run

pytest.importorskip("dask.distributed")


def test_a_directory_of_grids_on_a_local_cluster(tmp_path):
    grids = tmp_path / "grids"
    grids.mkdir()
    tilts = {"step_001_m20.dat": -20, "step_002_p15.dat": 15, "step_003.dat": 5}
    for name, tilt in tilts.items():
        fieldplot.write_dipole_grid(grids / name, cells=10, tilt=tilt, imf=(0, 0, -5))
    out = tmp_path / "pages"
    env = dict(os.environ)
    p = subprocess.run([sys.executable, str(ROOT / "examples" / "dask_trace_and_draw.py"), str(grids),
                        "--output-dir", str(out), "--workers", "2", "--tilt", "5",
                        "--seed-radius", "4"],
                       capture_output=True, text=True, env=env, timeout=240)
    assert p.returncode == 0, p.stdout + p.stderr
    assert p.stdout.count(" lines -> ") == 3

    for name, tilt in tilts.items():
        d = out / name[:-4]
        lines = d / fieldplot.field_line_file_name((10, 10, 10), tilt, "DIP")
        page = lines.with_suffix(".ps")
        assert "read, nvt,ntot=" in (d / "report.txt").read_text()
        ours_lines, ours_page = lines.read_bytes(), page.read_bytes()
        status, _, err = run([program("trace_field_lines"), "--tilt", str(tilt), "--seed-radius", "4",
                              "--output-dir", str(d), str(grids / name)])
        assert status == 0, err
        assert lines.read_bytes() == ours_lines
        status, _, err = run([program("plot_field_lines_xz")], stdin=f"{lines}\n")
        assert status == 0, err
        assert mask_clock(page.read_bytes()) == mask_clock(ours_page)


# Loaded by every process of the cluster (on PYTHONPATH): the page of a grid
# named "kill" dies half-written, as a worker killed while writing does.
KILLER = '''
import os, signal
import fieldplot
_draw_page = fieldplot.draw_page
def draw_page(path, *args, **kwargs):
    if "kill" in str(path):
        with open(os.path.join(os.path.dirname(str(path)), ".page.ps.4242.1.tmp"), "w") as f:
            f.write("%!PS-Adobe-3.0")
        os.kill(os.getpid(), signal.SIGKILL)
    return _draw_page(path, *args, **kwargs)
fieldplot.draw_page = draw_page
'''


def test_failed_grids_are_reported_and_the_others_drawn(tmp_path):
    grids = tmp_path / "grids"
    grids.mkdir()
    for name in ("step_001.dat", "step_003.dat", "step_004_kill.dat"):
        fieldplot.write_dipole_grid(grids / name, cells=8, tilt=0)
    text = (grids / "step_001.dat").read_text().splitlines(keepends=True)
    (grids / "step_002_cut.dat").write_text("".join(text[:200]))
    hooks = tmp_path / "hooks"
    hooks.mkdir()
    (hooks / "sitecustomize.py").write_text(KILLER)
    env = dict(os.environ, PYTHONPATH=f"{hooks}{os.pathsep}{os.environ['PYTHONPATH']}",
               DASK_DISTRIBUTED__SCHEDULER__ALLOWED_FAILURES="0")
    out = tmp_path / "pages"
    p = subprocess.run([sys.executable, str(ROOT / "examples" / "dask_trace_and_draw.py"), str(grids),
                        "--output-dir", str(out), "--workers", "2", "--seed-radius", "4"],
                       capture_output=True, text=True, env=env, timeout=240)
    assert p.returncode == 1, p.stdout + p.stderr
    assert p.stdout.count(" lines -> ") == 2
    assert "step_002_cut.dat: failed: trace_field_lines: " in p.stderr
    assert "the file ends after 199 of 512 cell records" in p.stderr
    assert "step_004_kill.dat: failed: " in p.stderr
    assert p.stderr.rstrip().endswith("drew 2 of 4 grids; 2 failed")
    assert (out / "step_003" / fieldplot.field_line_file_name((8, 8, 8), 0, "DIP")).exists()
    hidden = [q for q in out.rglob(".*")]
    assert hidden == []
