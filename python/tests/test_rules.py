"""What the programs refuse, the module refuses with the same message: one
rule, in the libraries, for every front. Nothing is written on a refusal."""

import math

import numpy as np
import pytest

import fieldplot
from conftest import program, run


@pytest.fixture(scope="module")
def grid(tmp_path_factory):
    p = tmp_path_factory.mktemp("grid") / "grid.dat"
    fieldplot.write_dipole_grid(p, cells=10, tilt=0)
    return p


def program_error(args, stdin=""):
    status, _, err = run([program(args[0])] + args[1:], stdin=stdin)
    assert status != 0
    return err.strip()


def test_a_grid_cut_short_is_refused_with_the_program_s_message(grid, tmp_path):
    lines = grid.read_text().splitlines(keepends=True)
    half = tmp_path / "half.dat"
    half.write_text("".join(lines[: len(lines) // 2]))
    with pytest.raises(fieldplot.StopError) as stop:
        fieldplot.Grid(half)
    assert "the file ends after 499 of 1000 cell records" in str(stop.value)
    assert str(stop.value) in program_error(["trace_field_lines", "--tilt", "0",
                                             "--output-dir", str(tmp_path), str(half)])
    assert not list(tmp_path.glob("FL_*"))


LINE = np.array([[-5.0, 0, 3.1, 12.5, -0.4, 30.2], [-5.2, 0, 3.3, 11.9, -0.4, 29.0]], np.float32)


def with_value(row, column, value):
    line = LINE.copy()
    line[row, column] = value
    return [line]


@pytest.mark.parametrize("lines, message", [
    (with_value(1, 2, np.nan), "field line 1, point 2: Z is NaN, not a finite number"),
    (with_value(0, 5, -np.inf), "field line 1, point 1: BZ is -Infinity, not a finite number"),
    ([LINE] * 5001, "more than 5000 field lines, the most the plotter reads"),
    ([LINE, np.zeros((2001, 6))], "field line 2 has 2001 points, more than the 2000 a line may hold"),
])
def test_lines_the_plotter_refuses_are_neither_written_nor_drawn(tmp_path, lines, message):
    dat = tmp_path / "FL_BXZ_010010010_p00_DIP.dat"
    with pytest.raises(fieldplot.StopError, match=message):
        fieldplot.write_field_lines(dat, lines)
    with pytest.raises(fieldplot.StopError, match=message):
        fieldplot.draw_page(tmp_path / "page.ps", lines)
    assert list(tmp_path.iterdir()) == []
    # The limits are the plotter's: the largest file it reads is written and read back.
    if len(lines) == 5001:
        fieldplot.write_field_lines(dat, lines[:5000])
        assert len(fieldplot.read_field_lines(dat)) == 5000


def test_the_reader_is_the_plotter_s(tmp_path):
    cases = {
        "FL_BXZ_010010010_p00_AAA.dat": "1\n1,,3 4 5 6\n",
        "FL_BXZ_010010010_p00_BBB.dat": "1\n1 2 3 4 5 \x1b[31m\n",
        "FL_BXZ_010010010_p00_CCC.dat": "0\n" * 5001,
        "FL_BXZ_010010010_p00_DDD.dat": "2\n1 2 3 4 5 6\n",
    }
    for name, text in cases.items():
        dat = tmp_path / name
        dat.write_text(text)
        with pytest.raises(fieldplot.StopError) as stop:
            fieldplot.read_field_lines(dat)
        assert "\x1b" not in str(stop.value)
        assert str(stop.value) in program_error(["plot_field_lines_xz", str(dat)]), name


def test_the_imf_the_tilt_and_the_cells_of_a_grid(tmp_path):
    g = tmp_path / "grid.dat"
    for kwargs, message in [(dict(imf=(math.nan, 0, 0)), "uniform field nan,0,0: three finite numbers"),
                            (dict(imf=(0, math.inf, 0)), "uniform field 0,inf,0"),
                            (dict(tilt=100), "tilt 100: a whole number of degrees from -99 to 99"),
                            (dict(cells=401), "401 cells: a whole number from 2 to 400")]:
        with pytest.raises(fieldplot.StopError, match=message):
            fieldplot.write_dipole_grid(g, **kwargs)
    assert list(tmp_path.iterdir()) == []
    assert "--imf" in program_error(["make_dipole_grid", "--imf", "nan,0,0", str(g)])


@pytest.mark.parametrize("kwargs, message", [
    (dict(tilt=math.nan), "the tilt NaN is not a tilt in degrees from -90 to 90"),
    (dict(tilt=91), "the tilt 91.0000000 is not a tilt in degrees from -90 to 90"),
    (dict(label="ABCD"), "the activity label \"ABCD\" has more than 3 characters"),
    (dict(extent=(-200, 10, -5, 5)), "extent reaches beyond 100 Earth radii"),
    (dict(extent=(10, -10, -10, 10)), "extent: XMIN must be below XMAX"),
    (dict(solar_wind=(0, -5)), "solar_wind: the dynamic pressure PDYN must be above 0 nPa"),
    (dict(solar_wind=(4, -5, 1)), "solar_wind: the Mach number MACH must be above 1"),
])
def test_page_settings_the_plotter_refuses(tmp_path, kwargs, message):
    with pytest.raises(fieldplot.StopError, match=message):
        fieldplot.draw_page(tmp_path / "page.ps", [LINE], **kwargs)
    assert list(tmp_path.iterdir()) == []


def test_a_nul_byte_in_a_file_name_is_refused(tmp_path, grid):
    with pytest.raises(fieldplot.StopError, match="NUL"):
        fieldplot.draw_page(str(tmp_path / "a\0b.ps"), [LINE])
    with pytest.raises(fieldplot.StopError, match="Invalid argument"):
        fieldplot.write_field_lines(str(tmp_path / "a\0b.dat"), [LINE])
    with pytest.raises(fieldplot.StopError, match="Invalid argument"):
        fieldplot.write_dipole_grid(str(tmp_path / "a\0b.dat"), cells=4)
    with pytest.raises(fieldplot.StopError, match="Invalid argument"):
        fieldplot.read_field_lines(str(grid) + "\0x")
    assert list(tmp_path.iterdir()) == []


# Latitude steps that are not exact in binary keep their last latitude.
@pytest.mark.parametrize("latitudes, count", [
    ((30, 31, 0.1), 11), ((0, 1, 0.1), 11), ((10, 10.3, 0.1), 4), ((0.7, 0.9, 0.1), 3),
    ((30, 85, 5), 12), ((45, 45, 1), 1), ((0, 89.9, 0.3), 300), ((80, 89.99, 0.01), 1000),
])
def test_latitude_counts(latitudes, count):
    assert len(fieldplot.footpoint_seeds(0, latitudes)) == 4 * count


def test_the_latitude_count_is_the_program_s(grid, tmp_path):
    status, out, err = run([program("trace_field_lines"), "--tilt", "0", "--latitudes", "30,31,0.1",
                            "--threads", "1", "--output-dir", str(tmp_path), str(grid)])
    assert status == 0, err
    assert "tracing          44 seed points" in out
    lines = fieldplot.Grid(grid).trace(fieldplot.footpoint_seeds(0, (30, 31, 0.1)))
    written = fieldplot.read_field_lines(tmp_path / "FL_BXZ_010010010_p00_DIP.dat")
    assert len(lines) == len(written) and all(np.array_equal(a, b) for a, b in zip(lines, written))


@pytest.mark.parametrize("args, message", [
    (((0, 89.9, 0.01),), "latitudes 0,89.9,0.01: more than 1250 latitudes"),
    (((50, 40, 1),), "latitudes 50,40,1: FROM,TO,STEP in degrees with 0 <= FROM <= TO < 90"),
    (((30, 90, 5),), "FROM,TO,STEP in degrees"),
    (((30, 85, math.nan),), "FROM,TO,STEP in degrees"),
    (((30, 85, 5), 0.5), "seed radius 0.5: a radius from 1 to 20 Earth radii"),
])
def test_seeds_the_program_refuses(args, message):
    with pytest.raises(fieldplot.StopError, match=message):
        fieldplot.footpoint_seeds(0, *args)
    assert "more than 1250 latitudes" in program_error(
        ["trace_field_lines", "--tilt", "0", "--latitudes", "0,89.9,0.01", "grid.dat"])
