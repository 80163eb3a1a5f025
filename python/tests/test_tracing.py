"""IGRF-14 at points and field lines traced through a dipole, IGRF-14 or a
grid from Python: the physics they must get right, the program's own
files and summary table for the same input, and the libraries' refusals."""

import math

import numpy as np
import pytest

import fieldplot
from conftest import ghostscript_accepts, mask_clock, program, run


def geo(r, lat, lon):
    la, lo = math.radians(lat), math.radians(lon)
    return [r * math.cos(la) * math.cos(lo), r * math.cos(la) * math.sin(lo), r * math.sin(la)]


@pytest.mark.parametrize("time, position, b", [
    # The published check values, at the exact positions the rounded
    # (0.696364, 0.122788, 0.707107), ... stand for.
    ("2020-01-01", geo(1.0, 45.0, 10.0), (-44939.96, -6706.36, -13554.85)),
    ("2025-01-01", geo(1.5, -30.0, -160.0), (-10681.28, -6317.73, 1728.37)),
    ("2027-07-02T12:00", geo(1.02, 70.0, -100.0), (3993.11, 22591.18, -49125.83)),  # 2027.5
])
def test_igrf_gives_the_published_check_values(time, position, b):
    got = fieldplot.igrf(position, time)
    assert got.dtype == np.float64 and got.shape == (3,)
    np.testing.assert_allclose(got, b, atol=0.01)


def test_igrf_broadcasts_positions_against_instants():
    p = np.array([geo(1.0, 45.0, 10.0), geo(1.5, -30.0, -160.0)])
    t = np.array(["2020-01-01", "2025-01-01", "2027-07-02T12:00"], dtype="datetime64[us]")
    grid = fieldplot.igrf(p[:, None, :], t[None, :])
    assert grid.shape == (2, 3, 3)
    for i in range(2):
        for k in range(3):
            np.testing.assert_array_equal(grid[i, k], fieldplot.igrf(p[i], t[k]))
    with pytest.raises(ValueError, match="do not broadcast"):
        fieldplot.igrf(p, t)


@pytest.mark.parametrize("time, message", [
    ("1899-12-31T23:00Z", "*** Zencalib/igrf14_decimal_year: year 1899 outside the IGRF-14 "
                          "range 1900.0-2030.0"),
    ("2030-06-01", "*** Zencalib/igrf14_geo_field: year 2030.4137 outside the IGRF-14 range "
                   "1900.0-2030.0"),
])
def test_igrf_refuses_instants_outside_the_model(time, message):
    with pytest.raises(fieldplot.StopError) as stop:
        fieldplot.igrf([[1.0, 0.0, 0.0], [0.0, 1.0, 0.0]], time)
    assert str(stop.value) == message
    np.testing.assert_allclose(fieldplot.igrf([0.0, 0.0, 1.0], "2030-01-01")[2], -55000, rtol=0.1)


def l_shell(points, tilt_degrees):
    t = math.radians(tilt_degrees)
    x, y, z = (points[:, k].astype(np.float64) for k in range(3))
    zs = x * math.sin(t) + z * math.cos(t)
    r = np.sqrt(x * x + y * y + z * z)
    return r / (1.0 - (zs / r) ** 2)


def test_dipole_lines_keep_their_l_shell_and_end_on_the_sphere():
    traced = fieldplot.trace(model="dipole", tilt=-20)
    s = traced.summary
    assert len(traced) == 48 and traced.file_name == "FL_BXZ_DIPOLE____m20_DIP.dat"
    for line in traced.lines:
        l_values = l_shell(line, -20)
        # The file's single precision bounds what can be seen of the tracer.
        np.testing.assert_allclose(l_values, l_values[0], rtol=1e-5)
    closed = s["topology"] == "closed"
    assert closed.sum() == 40  # up to 75 degrees: L up to 14.9, inside the box
    for end in ("first", "last"):
        on_earth = s[f"{end}_reason"] == "earth"
        r = np.sqrt(s[f"{end}_x"] ** 2 + s[f"{end}_y"] ** 2 + s[f"{end}_z"] ** 2)
        assert np.all(np.abs(r[on_earth] - 1.0) < 1e-4)
        assert set(s[f"{end}_reason"][~on_earth]) == {"outer_box"}
    np.testing.assert_allclose(s["bmin_l"][closed], 1.0 / np.cos(np.radians(s["last_mlat"][closed])) ** 2,
                               rtol=1e-5)


@pytest.mark.parametrize("latitude, imf, topology", [
    (65.0, 0.0, "closed"),
    (65.0, -10.0, "closed"),
    (75.0, 0.0, "closed"),         # L 14.9, inside the box
    (75.0, -10.0, "open_north"),   # beyond the separatrix of a 10 nT southward field
    (80.0, 0.0, "open_north"),     # L 33: leaves the box
])
def test_a_southward_imf_opens_the_lines_beyond_the_separatrix(latitude, imf, topology):
    seed = [geo(1.0, latitude, 180.0)]  # midnight, tilt 0: GSM X negative
    traced = fieldplot.trace(seed, "dipole", tilt=0, imf=(0, 0, imf))
    assert traced.summary["topology"].tolist() == [topology]
    np.testing.assert_allclose(traced.summary["last_mlt"], [0.0], atol=1e-9)


def test_a_line_stopped_by_the_point_limit_is_flagged():
    traced = fieldplot.trace([[5.0, 0.0, 0.0]], "dipole", tilt=0, max_points=10)
    s = traced.summary
    assert s["topology"].tolist() == ["stopped"]
    assert s["first_reason"].tolist() == ["points"] and s["last_reason"].tolist() == ["points"]
    assert s["points"].tolist() == [19] and traced.lines[0].shape == (19, 6)


def table(path):
    lines = path.read_text().splitlines()
    header = lines[0].split("\t")
    rows = [line.split("\t") for line in lines[1:]]
    return {name: [row[k] for row in rows] for k, name in enumerate(header)}


def as_table_text(value):
    if isinstance(value, (str, np.str_)):
        return str(value)
    if isinstance(value, (int, np.integer)):
        return str(value)
    return "nan" if math.isnan(value) else "%.9g" % (float(value) + 0.0)


@pytest.fixture(scope="module")
def grid_file(tmp_path_factory):
    p = tmp_path_factory.mktemp("grid") / "grid.dat"
    fieldplot.write_dipole_grid(p, cells=20, tilt=-20, imf=(0, 0, -5))
    return p


@pytest.mark.parametrize("args, kwargs", [
    (["--model", "dipole", "--tilt", "-20", "--imf", "0,0,-10", "--latitudes", "30,85,2.5"],
     dict(model="dipole", tilt=-20, imf=(0, 0, -10), latitudes=(30, 85, 2.5))),
    (["--model", "igrf", "--time", "2026-03-20T12:00Z", "--seed-radius", "1.5",
      "--tolerance", "1e-7", "--box", "-30,15,-20,20,-25,25", "--max-points", "300"],
     dict(model="igrf", time="2026-03-20T12:00Z", seed_radius=1.5, tolerance=1e-7,
          box=(-30, 15, -20, 20, -25, 25), max_points=300)),
    (["--model", "dipole", "--time", "2024-06-21T06:00", "--inner-radius", "2", "--step", "0.3",
      "--max-length", "25", "--seed-radius", "2.5"],
     dict(model="dipole", time="2024-06-21T06:00", inner_radius=2, step=0.3, max_length=25,
          seed_radius=2.5)),
    (["--tilt", "-20", "--interpolation", "trilinear", "--time", "2026-03-20T12:00",
      "--seed-radius", "3", "GRID"],
     dict(model="grid", tilt=-20, interpolation="trilinear", time="2026-03-20T12:00",
          seed_radius=3)),
    (["--tilt", "-20", "--max-points", "40", "--rint", "4", "GRID"],
     dict(model="grid", tilt=-20, max_points=40, rint=4)),
], ids=["dipole-imf", "igrf", "dipole-of-an-instant", "grid-trilinear", "grid-stopped"])
def test_lines_and_summary_are_the_program_s(tmp_path, grid_file, args, kwargs):
    args = [str(grid_file) if a == "GRID" else a for a in args]
    status, out, err = run([program("trace_field_lines"), "--summary", str(tmp_path / "lines.tsv"),
                            "--output-dir", str(tmp_path)] + args)
    assert status == 0, err
    if kwargs["model"] == "grid":
        kwargs["grid"] = grid_file
    traced = fieldplot.trace(**kwargs)
    want = table(tmp_path / "lines.tsv")
    assert list(traced.summary) == list(want)
    for name, column in traced.summary.items():
        assert [as_table_text(v) for v in column] == want[name], name
    assert traced.summary["topology"].dtype.kind == "U"
    assert traced.summary["seed"].dtype == np.int32
    assert f"field-line file: {tmp_path}/{traced.file_name}" in out
    (tmp_path / "python").mkdir()
    saved = traced.save(tmp_path / "python")
    assert open(saved, "rb").read() == (tmp_path / traced.file_name).read_bytes()


def test_lines_from_a_seed_file_and_their_page_are_the_program_s(tmp_path, monkeypatch):
    seeds = tmp_path / "seeds.txt"
    seeds.write_text("3 0 0\n-6, 0, 1\n0 0 -2\n")
    traced = fieldplot.trace(seeds, "dipole", time="2026-06-21T17:00Z", imf=(0, 0, -5),
                             label="SEE")
    np.testing.assert_array_equal(traced.summary["seed_x"], [3.0, -6.0, 0.0])
    status, _, err = run([program("trace_field_lines"), "--model", "dipole", "--time",
                          "2026-06-21T17:00Z", "--imf", "0,0,-5", "--label", "SEE", "--seeds",
                          str(seeds)], cwd=tmp_path)
    assert status == 0, err
    status, _, err = run([program("plot_field_lines_xz")], stdin=traced.file_name + "\n",
                         cwd=tmp_path)
    assert status == 0, err
    ps = tmp_path / traced.file_name.replace(".dat", ".ps")
    (tmp_path / "python").mkdir()
    monkeypatch.chdir(tmp_path / "python")  # the document's name is in it
    traced.page(title=ps.name).save(ps.name)
    assert mask_clock(open(ps.name, "rb").read()) == mask_clock(ps.read_bytes())
    ghostscript_accepts(ps.name)


@pytest.mark.parametrize("kwargs, message", [
    (dict(tolerance=1.0), "tolerance 1: an error from 1e-12 to 0.01 Earth radii"),
    (dict(inner_radius=0.5), "inner radius 0.5: a radius from 1 to 10 Earth radii"),
    (dict(max_length=0.0), "max length 0: a length above 0 and at most 10000 Earth radii"),
    (dict(max_points=1), "max points 1: a whole number from 2 to 999"),
    (dict(step=3), "step 3: a step above 0 and at most 2 Earth radii"),
    (dict(box=(-20, 20, 5, 5, -20, 20)), "box -20,20,5,5,-20,20: X1,X2,Y1,Y2,Z1,Z2 with each lower "
                                         "limit below the upper, within 1000 Earth radii"),
    (dict(tilt=95), "tilt 95: a whole number of degrees from -90 to 90"),
    (dict(imf=(0, math.nan, 1)), "uniform field 0,nan,1: three finite numbers BX,BY,BZ (nT)"),
    (dict(seeds=[[1, 2, math.inf]]), "seed 1 (1,2,inf): three finite numbers X,Y,Z"),
    (dict(seeds=np.full((5001, 3), 2.0)), "5001 seed points: at most 5000 (the plotter reads at "
                                          "most 5000 lines)"),
    (dict(latitudes=(0, 89.9, 0.01)), "latitudes 0,89.9,0.01: more than 1250 latitudes (the "
                                      "plotter reads at most 5000 lines)"),
    (dict(model="igrf", tilt=None, time="1850-01-01"),
     "*** Zencalib/igrf14_decimal_year: year 1850 outside the IGRF-14 range 1900.0-2030.0"),
    (dict(model="grid", interpolation="cubic"), 'interpolation "cubic": averaging or trilinear'),
    (dict(model="grid", rint=25), "rint 25: a radius above 0 and at most 20 Earth radii"),
])
def test_bad_settings_are_refused_with_the_library_s_message(grid_file, kwargs, message):
    kwargs = dict(dict(model="dipole", tilt=0), **kwargs)
    if kwargs["model"] == "grid":
        kwargs["grid"] = grid_file
    with pytest.raises(fieldplot.StopError) as stop:
        fieldplot.trace(**kwargs)
    assert str(stop.value) == message
    assert stop.value.status == 1


@pytest.mark.parametrize("option, value, rule", [
    ("--tolerance", "1", "an error from 1e-12 to 0.01 Earth radii"),
    ("--inner-radius", "0.5", "a radius from 1 to 10 Earth radii"),
    ("--max-points", "1", "a whole number from 2 to 999"),
    ("--box", "-20,20,5,5,-20,20", "X1,X2,Y1,Y2,Z1,Z2 with each lower limit below the upper"),
])
def test_the_program_refuses_the_same_values_by_the_same_rule(tmp_path, option, value, rule):
    status, _, err = run([program("trace_field_lines"), "--model", "dipole", "--tilt", "0",
                          "--output-dir", str(tmp_path), option, value])
    assert status == 2 and rule in err
    assert not list(tmp_path.iterdir())


@pytest.mark.parametrize("kwargs, message", [
    (dict(model="tsyganenko"), "model 'tsyganenko': one of dipole, igrf, grid"),
    (dict(model="igrf"), 'model "igrf" needs time'),
    (dict(model="igrf", time="2020-01-01", tilt=3), 'model "igrf" takes the tilt of time'),
    (dict(model="dipole"), 'model "dipole" needs tilt or time, one of them'),
    (dict(model="dipole", tilt=2.5), "tilt is a whole number of degrees"),
    (dict(model="dipole", tilt=0, interpolation="trilinear"), "are for model \"grid\""),
    (dict(model="grid", tilt=0), 'model "grid" needs grid='),
    (dict(model="dipole", tilt=0, seeds=[[3, 0, 0]], latitudes=(30, 40, 5)),
     "latitudes and seed_radius place the default seeds"),
    (dict(model="dipole", tilt=0, seeds=[3, 0]), r"seeds must be of shape \(..., 3\)"),
    (dict(model="dipole", tilt=0, time=["2020-01-01", "2021-01-01"]), "time is one instant"),
])
def test_arguments_that_do_not_fit_together_are_value_errors(kwargs, message):
    with pytest.raises(ValueError, match=message):
        fieldplot.trace(**kwargs)
