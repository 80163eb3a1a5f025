"""Frame changes, Sun and dipole at instants, calendar: equal to single
calls of the coordinate library, vectorised calls equal to loops."""

import itertools

import numpy as np
import pytest

import fieldplot
from conftest import hexf

DIRECT = {("GEI", "GEO"), ("GEI", "GSE"), ("GEI", "GSM"), ("GEI", "GSEQ"), ("GEI", "MAG"),
          ("GEI", "SM"), ("GEO", "GSE"), ("GEO", "GSM"), ("GEO", "GSEQ"), ("GEO", "MAG"),
          ("GEO", "SM"), ("GSE", "GSM"), ("GSE", "GSEQ"), ("GSM", "SM"), ("SM", "MAG"),
          ("MAG", "GSM"), ("GSM", "GSEQ")}

INSTANTS = ["1965-01-01T00:00:00Z", "2000-03-20T07:35:00Z", "2003-10-29T06:11:42Z",
            "2024-06-21T23:59:59Z", "2099-12-31T12:00:00Z"]
POINT = (np.float32(6.6), np.float32(-3.25), np.float32(1.5e-3))


def routine(a, b):
    return f"t_{a.lower()}_to_{b.lower()}"


def fields(iso):
    d, t = iso.rstrip("Z").split("T")
    return " ".join(str(int(v)) for v in d.split("-") + t.split(":"))


def test_every_pair_equals_the_library_routine_bit_for_bit(reference):
    pairs = [(a, b) for a, b in itertools.permutations(fieldplot.FRAMES, 2)]
    commands, expected_route = [], []
    for a, b in pairs:
        for iso in INSTANTS:
            p = " ".join(hexf(v) for v in POINT)
            if (a, b) in DIRECT or (b, a) in DIRECT:
                commands.append(f"{routine(a, b)} {fields(iso)} {p}")
                expected_route.append(None)
            else:  # the pairs the library joins through GSM
                commands.append(f"{routine(a, 'GSM')} {fields(iso)} {p}")
                expected_route.append(b)
    first = reference(commands)
    second_commands = [f"{routine('GSM', b)} {fields(INSTANTS[i % len(INSTANTS)])} "
                       + " ".join(hexf(v) for v in first[i])
                       for i, b in enumerate(expected_route) if b is not None]
    second = iter(reference(second_commands))
    expected = [r if b is None else next(second) for r, b in zip(first, expected_route)]
    k = 0
    for a, b in pairs:
        got = fieldplot.transform(np.tile(POINT, (len(INSTANTS), 1)), a, b, INSTANTS)
        for row in got:
            assert row.tolist() == expected[k].tolist(), (a, b, INSTANTS[k % len(INSTANTS)])
            k += 1


def test_vectorised_calls_equal_loops_of_single_calls():
    rng = np.random.default_rng(7)
    n = 400
    pos = rng.uniform(-30, 30, size=(n, 3)).astype(np.float32)
    # Unsorted instants with repeats: grouping must not change any result.
    base = np.datetime64("2001-05-17T10:00:00", "s")
    times = base + rng.integers(0, 5, size=n) * np.timedelta64(3600, "s")
    got = fieldplot.transform(pos, "GSE", "SM", times)
    loop = np.array([fieldplot.transform(p, "GSE", "SM", t) for p, t in zip(pos, times)])
    assert np.array_equal(got, loop)
    one = fieldplot.transform(pos, "GEO", "MAG", base)
    assert np.array_equal(one, np.array([fieldplot.transform(p, "GEO", "MAG", base) for p in pos]))
    tilt = fieldplot.dipole_tilt(times)
    assert np.array_equal(tilt, np.array([fieldplot.dipole_tilt(t) for t in times]))


@pytest.mark.parametrize("times", [
    "2001-05-17T10:00:00Z", "2001-05-17T10:00:00", np.datetime64("2001-05-17T10:00:00"),
    np.datetime64("2001-05-17T10:00:00.900"), ["2001-05-17T10:00:00.000Z"]])
def test_instants_in_every_form_give_the_same_result(times):
    want = fieldplot.transform([1, 2, 3], "GSM", "GEO", "2001-05-17T10:00:00Z")
    got = fieldplot.transform([[1, 2, 3]], "GSM", "GEO", times)
    assert np.array_equal(got[0], want)


def test_round_trips_and_the_sun_on_the_x_axis():
    t = "2010-12-21T05:00:00Z"
    p = np.array([[3.0, -4.0, 12.0], [0.5, 0.25, -7.0]], dtype=np.float32)
    for a in fieldplot.FRAMES:
        back = fieldplot.transform(fieldplot.transform(p, "GSM", a, t), a, "GSM", t)
        np.testing.assert_allclose(back, p, rtol=0, atol=2e-5 * 13)
    sun = fieldplot.sun_direction(t, "GEI")
    np.testing.assert_allclose(fieldplot.transform(sun, "GEI", "GSE", t), [1, 0, 0], atol=1e-6)
    dip = fieldplot.dipole_direction(t, "GEO")
    np.testing.assert_allclose(fieldplot.transform(dip, "GEO", "MAG", t), [0, 0, 1], atol=1e-6)
    # December solstice, the northern dipole pole (72 W) near midnight: the
    # dipole leans away from the Sun by about 34 degrees.
    assert -35.0 < fieldplot.dipole_tilt(t, degrees=True) < -30.0


def test_parameters_equal_the_getters_bit_for_bit(reference):
    want = reference([f"parameters {fields(t)}" for t in INSTANTS])
    sun = fieldplot.sun_direction(INSTANTS, "GEI")
    sun_geo = fieldplot.sun_direction(INSTANTS, "GEO")
    dip = fieldplot.dipole_direction(INSTANTS, "GEI")
    dip_geo = fieldplot.dipole_direction(INSTANTS, "GEO")
    tilt = fieldplot.dipole_tilt(INSTANTS)
    par = fieldplot.sun_parameters(INSTANTS)
    for i, w in enumerate(want):
        got = np.concatenate([sun[i], sun_geo[i], dip[i], dip_geo[i], [tilt[i]],
                              [par[k][i] for k in ("sidereal_time", "longitude", "right_ascension",
                                                   "declination", "obliquity")]])
        assert got.astype(np.float64).tolist() == w.tolist()


def test_bad_arguments_raise_value_error():
    with pytest.raises(ValueError, match="unknown frame"):
        fieldplot.transform([1, 2, 3], "GSX", "GSM", "2001-01-01T00:00:00Z")
    with pytest.raises(ValueError, match="shape"):
        fieldplot.transform([1, 2], "GSE", "GSM", "2001-01-01T00:00:00Z")
    with pytest.raises(ValueError, match=r"shape \(3, 3\) and instants of shape \(2,\)"):
        fieldplot.transform(np.zeros((3, 3)), "GSE", "GSM", ["2001-01-01Z", "2001-01-02Z"])
    with pytest.raises(ValueError, match="NaT"):
        fieldplot.transform([1, 2, 3], "GSE", "GSM", np.datetime64("NaT"))


def test_a_year_out_of_range_stops_the_call_and_the_library_goes_on():
    with pytest.raises(fieldplot.StopError) as stop:
        fieldplot.transform([1, 2, 3], "GSE", "GSM", "1850-06-01T00:00:00Z")
    assert stop.value.status == 1
    assert "Zencalib" in str(stop.value)
    got = fieldplot.transform([1, 2, 3], "GSE", "GSM", "2001-01-01T00:00:00Z")
    assert np.all(np.isfinite(got))


@pytest.mark.parametrize("call, want", [
    (lambda c: c.leap_year([1900, 2000, 2024, 2100]), [0, 1, 1, 0]),
    (lambda c: c.day_of_year(2024, 12, 31), 366),
    (lambda c: c.day_of_year(2023, 3, 0), 59),
    (lambda c: c.date_of_day_of_year(366, 2024), (12, 31)),
    (lambda c: c.days_since_1950(2000, 1, 1), 18262),
    (lambda c: c.days_since_2000(1999, 12, 31), -1),
    (lambda c: c.date_of_days_since_1950(0), (1950, 1, 1)),
    (lambda c: c.day_of_week([2001, 2000, 2024], [1, 12, 2], [1, 31, 29]), [1, 7, 4]),
    (lambda c: c.week_number(2021, 1, [4, 1]), [1, 0]),
    (lambda c: c.week_number(2018, 12, 31), 53),
    (lambda c: c.monday_of_week(1, 2020), (2019, 12, 30)),
    (lambda c: c.monday_of_week(0, 2021), (2020, 12, 28)),
    (lambda c: c.days_in_month(2023, [2, 4]), [28, 30]),
])
def test_calendar(call, want):
    got = call(fieldplot.calendar)
    if isinstance(want, tuple):
        assert tuple(np.asarray(g).tolist() for g in got) == want
    else:
        assert np.asarray(got).tolist() == want


@pytest.mark.parametrize("call, message", [
    (lambda c: c.leap_year(1899), "iyear must be > 1900"),
    (lambda c: c.day_of_year(2023, 2, 29), "error iday in cv_date_to_doty"),
    (lambda c: c.date_of_day_of_year(366, 2023), "iyear not a leap year"),
    (lambda c: c.days_since_1950(1949, 12, 31), "iyear must be > 1950"),
    (lambda c: c.monday_of_week(53, 2021), "cv_doty_to_date"),
])
def test_calendar_errors_raise_stop_error_with_the_message(call, message):
    with pytest.raises(fieldplot.StopError, match=message):
        call(fieldplot.calendar)
    assert fieldplot.calendar.day_of_year(2024, 3, 1) == 61


def test_positions_and_instants_broadcast():
    times = np.array(["2024-03-20T00:00Z", "2024-03-20T08:00Z", "2024-03-20T16:00Z"])
    one = fieldplot.transform([10.0, 2.0, -3.0], "GSE", "GSM", times)
    assert one.shape == (3, 3) and one.dtype == np.float32
    for k, t in enumerate(times):
        assert np.array_equal(one[k], fieldplot.transform([10.0, 2.0, -3.0], "GSE", "GSM", t))
    grid = np.zeros((4, 1, 3), np.float64) + [1.0, 2.0, 3.0]
    assert fieldplot.transform(grid, "GEO", "GSM", times).shape == (4, 3, 3)
    with pytest.raises(TypeError, match="complex"):
        fieldplot.transform(np.array([1 + 1j, 0, 0]), "GSE", "GSM", times)
