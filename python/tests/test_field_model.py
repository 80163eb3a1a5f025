"""Grids, the field at points, traced lines and the chain's files: equal to
the programs and to single calls, and usable again after every error."""

import os

import numpy as np
import pytest

import fieldplot
from conftest import hexf, program, run


@pytest.fixture(scope="module")
def grids(tmp_path_factory):
    d = tmp_path_factory.mktemp("grids")
    paths = {}
    for cells, tilt, imf in ((16, -20, (0, 0, -5)), (12, 15, (0, 0, 0))):
        p = d / f"grid_{cells}.dat"
        fieldplot.write_dipole_grid(p, cells=cells, tilt=tilt, imf=imf)
        paths[cells] = (p, tilt)
    return paths


def test_the_dipole_grid_equals_the_program_s(grids, tmp_path):
    p, tilt = grids[16]
    status, _, err = run([program("make_dipole_grid"), "--tilt", str(tilt), "--cells", "16",
                          "--imf", "0,0,-5", str(tmp_path / "g.dat")])
    assert status == 0, err
    assert (tmp_path / "g.dat").read_bytes() == p.read_bytes()


def test_traced_lines_written_equal_the_program_s_file(grids, tmp_path):
    p, tilt = grids[16]
    status, _, err = run([program("trace_field_lines"), "--tilt", str(tilt), "--seed-radius", "3",
                          "--output-dir", str(tmp_path), str(p)])
    assert status == 0, err
    name = fieldplot.field_line_file_name((16, 16, 16), tilt, "DIP")
    grid = fieldplot.Grid(p)
    lines, seeds = grid.trace(fieldplot.footpoint_seeds(tilt, radius=3.0), return_seeds=True)
    assert all(line.dtype == np.float32 and line.shape[1] == 6 for line in lines)
    assert np.all(np.diff(seeds) >= 0)
    fieldplot.write_field_lines(tmp_path / "python.dat", lines)
    assert (tmp_path / "python.dat").read_bytes() == (tmp_path / name).read_bytes()
    back = fieldplot.read_field_lines(tmp_path / name)
    assert len(back) == len(lines) and all(np.array_equal(a, b) for a, b in zip(back, lines))
    # The same call again gives the same lines: each trace starts as a run does.
    again = grid.trace(fieldplot.footpoint_seeds(tilt, radius=3.0))
    assert all(np.array_equal(a, b) for a, b in zip(again, lines))


def test_field_equals_give_model_b_bit_for_bit_and_loops(grids, reference):
    p, _ = grids[16]
    rng = np.random.default_rng(3)
    pts = np.concatenate([rng.uniform(-21, 21, size=(200, 3)),
                          [[20.0, 0, 0], [-20.1, 0, 0], [0.1, 0.1, 0.1]]]).astype(np.float32)
    grid = fieldplot.Grid(p, rint=3.0)
    b, found = grid.field(pts)
    want = reference([f"field {p} {hexf(3.0)} " + " ".join(hexf(v) for v in q) for q in pts])
    for q, bq, fq, w in zip(pts, b, found, want):
        inside = np.all(np.isfinite(bq))
        if inside:
            assert bq.astype(np.float64).tolist() == w[:3].tolist(), q
        assert fq == (w[3] == 0), q
    assert not np.all(np.isfinite(b[200]))  # x = 20 lies outside
    loop = [grid.field(q) for q in pts[:20]]
    assert all(np.array_equal(lb, bq, equal_nan=True) and lf == fq
               for (lb, lf), bq, fq in zip(loop, b[:20], found[:20]))


def test_grids_live_side_by_side_and_load_again(grids):
    a = fieldplot.Grid(grids[16][0])
    b = fieldplot.Grid(grids[12][0])
    assert a.shape == (16, 16, 16) and b.shape == (12, 12, 12)
    assert a.cell_size == (2.5, 2.5, 2.5) and a.rint == 2.5
    pa, _ = a.field([5.0, 0.0, 5.0])
    pb, _ = b.field([5.0, 0.0, 5.0])
    assert not np.array_equal(pa, pb)
    assert np.array_equal(fieldplot.Grid(grids[16][0]).field([5.0, 0.0, 5.0])[0], pa)
    assert np.array_equal(a.field([5.0, 0.0, 5.0])[0], pa)


@pytest.mark.parametrize("text, message", [
    ("2 2 2 5\n", "nbvec only 4 or 7"),
    ("2 2 x 4\n", 'line 1: "x" is not an integer'),
    ("", "end of file"),
    (None, "cannot open"),
])
def test_bad_grid_files_raise_stop_error_and_a_grid_loads_after(grids, tmp_path, text, message):
    path = tmp_path / "bad.dat"
    if text is not None:
        path.write_text(text)
    with pytest.raises(fieldplot.StopError, match=message) as stop:
        fieldplot.Grid(path)
    assert stop.value.status == 1
    grid = fieldplot.Grid(grids[12][0])
    assert grid.field([5.0, 0.0, 5.0])[1]


def test_bad_arguments(grids, tmp_path):
    grid = fieldplot.Grid(grids[12][0])
    with pytest.raises(ValueError, match="rint"):
        grid.rint = 0
    with pytest.raises(ValueError, match="shape"):
        grid.field(np.zeros((4, 2)))
    with pytest.raises(ValueError, match="step"):
        grid.trace([[3.0, 0, 0]], step=0)
    with pytest.raises(fieldplot.StopError, match="1 cells: a whole number from 2 to 400"):
        fieldplot.write_dipole_grid(tmp_path / "g.dat", cells=1)
    with pytest.raises(ValueError, match=r"field line 2: .*\(n, 6\)"):
        fieldplot.write_field_lines(tmp_path / "l.dat", [np.zeros((2, 6)), np.zeros((2, 3))])
    with pytest.raises(fieldplot.StopError, match="cannot write"):
        fieldplot.write_field_lines(tmp_path / "missing" / "l.dat", [np.zeros((2, 6))])
    with pytest.raises(fieldplot.StopError, match=r'line 2: "x" is not a number'):
        (tmp_path / "bad.dat").write_text("1\n1 2 x 4 5 6\n")
        fieldplot.read_field_lines(tmp_path / "bad.dat")
    assert not os.path.exists(tmp_path / "missing")


def test_threads_calling_at_once_get_the_serial_results(grids):
    import threading

    grid = fieldplot.Grid(grids[16][0])
    rng = np.random.default_rng(11)
    pts = rng.uniform(-15, 15, size=(2000, 3)).astype(np.float32)
    times = np.datetime64("2003-01-01T00:00:00") + rng.integers(0, 50, 2000) * np.timedelta64(1, "h")
    want_b = grid.field(pts)[0]
    want_t = fieldplot.transform(pts, "GEO", "GSM", times)
    results = []

    def work():
        for _ in range(5):
            results.append((np.array_equal(grid.field(pts)[0], want_b, equal_nan=True),
                            np.array_equal(fieldplot.transform(pts, "GEO", "GSM", times), want_t)))

    threads = [threading.Thread(target=work) for _ in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert results == [(True, True)] * 20
