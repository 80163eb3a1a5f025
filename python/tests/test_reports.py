"""Reports, warnings and stops: reports to logging or a file, warnings once
per distinct message, stop messages whole, and nothing written on the
process's standard output or through its descriptors."""

import logging
import os
import threading
import warnings

import numpy as np
import pytest

import fieldplot

T2026 = np.datetime64("2026-01-01") + np.arange(10_000) * np.timedelta64(7, "m")


def test_a_warning_once_per_distinct_message_per_call(capfd):
    for _ in range(2):
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            fieldplot.transform([1.0, 2.0, 3.0], "GSE", "GSM", T2026)
            fieldplot.dipole_tilt(np.array(["2026-06-01", "2027-06-01", "2026-07-01"]))
        assert [(w.category, str(w.message)) for w in caught] == [
            (fieldplot.FieldplotWarning,
             "* ZENCALIB/cp_geo_dipole_dir: Warning! year=2026 [1900-2025] only, result for 2025"),
            (fieldplot.FieldplotWarning,
             "* ZENCALIB/cp_geo_dipole_dir: Warning! year=2026 [1900-2025] only, result for 2025"),
            (fieldplot.FieldplotWarning,
             "* ZENCALIB/cp_geo_dipole_dir: Warning! year=2027 [1900-2025] only, result for 2025"),
        ]
        assert caught[0].filename == __file__  # the caller's line
    assert capfd.readouterr() == ("", "")
    with warnings.catch_warnings():
        warnings.simplefilter("error", fieldplot.FieldplotWarning)
        with pytest.raises(fieldplot.FieldplotWarning):
            fieldplot.transform([1.0, 2.0, 3.0], "GSE", "GSM", "2026-01-01")
    assert issubclass(fieldplot.FieldplotWarning, UserWarning)


@pytest.mark.parametrize("call, message", [
    (lambda: fieldplot.transform([1, 2, 3], "GSE", "GSM", "2100-01-01"),
     "year =         2100\n*** Zencalib/cp_gei_sun_dir: year must be >1900 and <2099"),
    (lambda: fieldplot.check_iso("2024-03-01T12:00:00"),
     "***/ BAD DATE FORMAT: 2024-03-01T12:00:00\n"),
    (lambda: fieldplot.calendar.day_of_year(2023, 2, 29),
     "*** Zencalib/cv_date_to_doty: this month has only          28 days"),
    (lambda: fieldplot.Grid("no_such_grid.dat"),
     "trace_field_lines: no_such_grid.dat: cannot open: No such file or directory"),
])
def test_a_stop_carries_the_library_message_and_prints_nothing(capfd, call, message):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        with pytest.raises(fieldplot.StopError) as stop:
            call()
    assert message in str(stop.value)
    assert stop.value.status == 1
    assert capfd.readouterr() == ("", "")


def test_reports_go_to_logging(tmp_path, caplog, capfd):
    grid = tmp_path / "grid.dat"
    with caplog.at_level(logging.INFO, logger="fieldplot"):
        fieldplot.write_dipole_grid(grid, cells=6)
        fieldplot.Grid(grid)
    messages = [r.getMessage() for r in caplog.records if r.name == "fieldplot"]
    assert f"writing {grid}:           6 x           6 x           6 cells" in messages
    assert any(m.startswith(f"{grid} read, nvt,ntot=") for m in messages)
    assert capfd.readouterr() == ("", "")


def test_report_to_touches_no_descriptor(tmp_path, capfd):
    grid, log = tmp_path / "grid.dat", tmp_path / "grid.log"
    before = (os.fstat(1).st_dev, os.fstat(1).st_ino)
    with fieldplot.report_to(log):
        print("from Python")
        assert (os.fstat(1).st_dev, os.fstat(1).st_ino) == before
        fieldplot.write_dipole_grid(grid, cells=6)
    assert capfd.readouterr().out == "from Python\n"
    assert log.read_text().startswith(" tilted dipole, tilt=           0 degrees")
    with fieldplot.report_to(None):
        fieldplot.Grid(grid)
    assert capfd.readouterr() == ("", "")


def test_report_to_is_per_thread(tmp_path):
    for n in range(2):
        fieldplot.write_dipole_grid(tmp_path / f"grid{n}.dat", cells=6 + n)
    start = threading.Barrier(2)

    def work(n):
        with fieldplot.report_to(tmp_path / f"{n}.log"):
            start.wait()
            for _ in range(5):
                fieldplot.Grid(tmp_path / f"grid{n}.dat")

    threads = [threading.Thread(target=work, args=(n,)) for n in range(2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for n in range(2):
        text = (tmp_path / f"{n}.log").read_text()
        assert text.count(f"grid{n}.dat read") == 5 and f"grid{1 - n}.dat" not in text
