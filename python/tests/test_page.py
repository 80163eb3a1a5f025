"""The page from Python: the program's page for the same lines, byte for
byte but the clock fields, page after page in one process, and usable
again after every error."""

import shutil
import threading

import numpy as np
import pytest

import fieldplot
from conftest import ROOT, ghostscript_accepts, mask_clock, program, run

FIXTURE = ROOT / "tests" / "e2e" / "fixtures" / "FL_BXZ_160160160_p15_fmt.dat"
EXAMPLE = ROOT / "examples" / "FL_BXZ_160160160_m20_AKp.dat"


def program_page(source, directory, name):
    """Runs plot_field_lines_xz on a copy of `source` named `name`; returns
    the page's bytes and the name of the document it wrote."""
    dat = directory / name
    shutil.copy(source, dat)
    status, out, err = run([program("plot_field_lines_xz")], stdin=f"{dat}\n")
    assert status == 0, err
    ps = dat.with_suffix(".ps")
    data = ps.read_bytes()
    ps.unlink()
    return data, ps


@pytest.mark.parametrize("source, name, tilt, quantity", [
    (FIXTURE, "FL_BXZ_160160160_p15_fmt.dat", 15.0, "B"),
    (EXAMPLE, "FL_BXZ_160160160_m20_AKp.dat", -20.0, "B"),
    (FIXTURE, "FL_JXZ_160160160_m35_AKp.dat", -35.0, "J"),
])
def test_the_page_is_the_program_s(tmp_path, source, name, tilt, quantity):
    want, ps = program_page(source, tmp_path, name)
    dat = tmp_path / name
    # From the file, then from arrays, twice: every page of a process is the same.
    fieldplot.draw_page(ps, dat, tilt=tilt, label=name[21:24], quantity=quantity)
    assert mask_clock(ps.read_bytes()) == mask_clock(want)
    lines = fieldplot.read_field_lines(dat)
    for _ in range(2):
        fieldplot.draw_page(ps, lines, tilt=tilt, label=name[21:24], quantity=quantity)
        assert mask_clock(ps.read_bytes()) == mask_clock(want)
    ghostscript_accepts(ps)


def test_an_empty_page_and_float64_lines(tmp_path):
    ps = tmp_path / "empty.ps"
    fieldplot.draw_page(ps, [], tilt=0)
    ghostscript_accepts(ps)
    lines = [np.array([[-5.0, 0, 3.1, 12.5, -0.4, 30.2], [-5.2, 0, 3.3, 11.9, -0.4, 29.0]])]
    fieldplot.draw_page(tmp_path / "two.ps", lines, tilt=-10)
    assert b"theta=-10.0" in (tmp_path / "two.ps").read_bytes()


def test_errors_raise_and_the_next_page_is_whole(tmp_path):
    want, ps = program_page(FIXTURE, tmp_path, "FL_BXZ_160160160_p15_fmt.dat")
    lines = fieldplot.read_field_lines(tmp_path / "FL_BXZ_160160160_p15_fmt.dat")

    with pytest.raises(fieldplot.StopError, match="cannot create the graphical file") as stop:
        fieldplot.draw_page(tmp_path / "no" / "page.ps", lines, tilt=15)
    assert stop.value.status == 1
    bad = tmp_path / "bad.dat"
    bad.write_text("2\n1 2 3 4 5 6\n1 2 3 4 5 oops\n")
    with pytest.raises(fieldplot.StopError, match=r'bad.dat, line 3: "oops" is not a number'):
        fieldplot.draw_page(tmp_path / "bad.ps", bad)
    assert not (tmp_path / "bad.ps").exists()
    with pytest.raises(fieldplot.StopError, match="cannot open"):
        fieldplot.draw_page(tmp_path / "x.ps", tmp_path / "missing.dat")

    with pytest.raises(ValueError, match="field line 1 has 2001 points"):
        fieldplot.draw_page(tmp_path / "x.ps", [np.zeros((2001, 6))])
    with pytest.raises(ValueError, match="5001 field lines"):
        fieldplot.draw_page(tmp_path / "x.ps", [np.zeros((1, 6))] * 5001)
    with pytest.raises(ValueError, match="255"):
        fieldplot.draw_page("x" * 300 + ".ps", lines)

    fieldplot.draw_page(ps, lines, tilt=15, label="fmt")
    assert mask_clock(ps.read_bytes()) == mask_clock(want)


@pytest.mark.parametrize("extension", [".svg", ".png"])
def test_other_formats_are_the_program_s(tmp_path, extension):
    # The document's extension chooses the format, as the program's -f does.
    name = "FL_BXZ_160160160_p15_fmt.dat"
    dat = tmp_path / name
    shutil.copy(FIXTURE, dat)
    status, _, err = run([program("plot_field_lines_xz"), "-f", extension[1:]], stdin=f"{dat}\n")
    assert status == 0, err
    page = dat.with_suffix(extension)
    want = page.read_bytes()
    page.unlink()
    fieldplot.draw_page(page, dat, tilt=15, label="fmt")
    assert page.read_bytes() == want


def test_two_threads_draw_pages_at_once(tmp_path):
    # Each thread has its own figure library, files and driver: pages drawn
    # at once are those one thread draws, in PostScript and in another format.
    lines = fieldplot.read_field_lines(FIXTURE)
    jobs = [("a.ps", 15.0), ("b.ps", -35.0), ("c.svg", 15.0), ("d.ps", 0.0)]
    alone = {}
    for name, tilt in jobs:
        fieldplot.draw_page(tmp_path / name, lines, tilt=tilt, label="fmt")
        alone[name] = mask_clock((tmp_path / name).read_bytes())
        (tmp_path / name).unlink()

    barrier = threading.Barrier(2)
    failures = []

    def draw(mine):
        try:
            barrier.wait()
            for _ in range(2):
                for name, tilt in mine:
                    fieldplot.draw_page(tmp_path / "t" / name, lines, tilt=tilt, label="fmt")
                    assert mask_clock((tmp_path / "t" / name).read_bytes()) == alone[name], name
        except BaseException as e:  # reported by the main thread
            failures.append(e)

    (tmp_path / "t").mkdir()
    threads = [threading.Thread(target=draw, args=(jobs[i::2],)) for i in range(2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert failures == []
    for name, _ in jobs:
        if name.endswith(".ps"):
            ghostscript_accepts(tmp_path / "t" / name)
