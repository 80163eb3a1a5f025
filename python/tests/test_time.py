"""Instants in every form a scientist types or holds, the time library's
strings, day counts and seconds of the day."""

import datetime
import warnings

import numpy as np
import pytest

import fieldplot


@pytest.mark.parametrize("text, want", [
    ("2024-02-29", "2024-02-29T00:00:00"),
    ("2024-02-29Z", "2024-02-29T00:00:00"),
    ("2024-02-29T12:30:45Z", "2024-02-29T12:30:45"),
    ("2024-02-29T12:30:45", "2024-02-29T12:30:45"),           # no zone: UTC
    ("2024-03-20 12:00:00", "2024-03-20T12:00:00"),           # a blank for the T
    ("2024-03-20t12:00z", "2024-03-20T12:00:00"),             # lower case, no seconds
    ("2024-03-20T14:00:00+02:00", "2024-03-20T12:00:00"),     # offsets to UTC
    ("2024-03-20T08:30:00-0330", "2024-03-20T12:00:00"),
    ("2024-01-01T01:00:00+02:00", "2023-12-31T23:00:00"),     # across the year
    ("2024-02-29T12:30:10.007Z", "2024-02-29T12:30:10.007"),  # fractions exact to the us
    ("2024-02-29T23:59:59.9999999Z", "2024-02-29T23:59:59.999999"),
    ("2024-02-29T12:30:45,5Z", "2024-02-29T12:30:45.5"),
])
def test_rfc3339_strings(text, want):
    got = fieldplot.to_datetime64(text)
    assert got.dtype == np.dtype("datetime64[us]")
    assert got == np.datetime64(want, "us")


@pytest.mark.parametrize("text", [
    "2024-13-20T12:00:00Z", "2023-02-30", "2024-03-20T25:00:00Z", "2024-03-20T12:60:00Z",
    "2024-03-20T12:00:60Z", "2024-00-10", "2024-03-20T12:00:00+24:00", "2024-3-20",
    "20 March 2024", "2024-03-20T12Z", "",
])
def test_a_date_or_time_that_does_not_exist_is_a_value_error_quoting_it(text):
    with pytest.raises(ValueError, match=repr(text).replace("+", r"\+")):
        fieldplot.to_datetime64(text)
    # The coordinates never compute for a shifted date either.
    with pytest.raises(ValueError):
        fieldplot.transform([1.0, 0.0, 0.0], "GSE", "GSM", text)


def test_plain_numbers_need_a_unit():
    with pytest.raises(TypeError, match="unit"):
        fieldplot.to_iso(1710936000)
    with pytest.raises(TypeError, match="unit"):
        fieldplot.dipole_tilt([1710936000, 1710939600])
    assert fieldplot.to_iso(fieldplot.to_datetime64(1710936000, unit="s")) == "2024-03-20T12:00:00.000Z"
    got = fieldplot.to_datetime64(np.array([1.5, 2.0]), unit="h")
    assert got.tolist() == [datetime.datetime(1970, 1, 1, 1, 30), datetime.datetime(1970, 1, 1, 2)]
    with pytest.raises(TypeError, match="complex"):
        fieldplot.to_datetime64(np.array([1 + 2j]), unit="s")


def test_datetime64_of_any_unit_and_aware_datetimes_without_warnings():
    want = np.datetime64("2024-03-20T12:00:00", "us")
    forms = [np.datetime64("2024-03-20T12", "h"), np.datetime64("2024-03-20T12:00:00", "ns"),
             np.datetime64("2024-03-20T12:00:00.000", "ms"),
             datetime.datetime(2024, 3, 20, 12, tzinfo=datetime.timezone.utc),
             datetime.datetime(2024, 3, 20, 13, 30, tzinfo=datetime.timezone(datetime.timedelta(hours=1.5))),
             datetime.datetime(2024, 3, 20, 12)]
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        for form in forms:
            assert fieldplot.to_datetime64(form) == want, form
        mixed = fieldplot.to_datetime64(np.array(forms[3:] + ["2024-03-20T12:00Z"], dtype=object))
        assert (mixed == want).all()
        tilt = fieldplot.dipole_tilt(forms)
    assert len(set(tilt.tolist())) == 1


def test_the_shape_of_instants_is_kept():
    t = np.datetime64("2024-06-21") + np.arange(6).reshape(2, 3) * np.timedelta64(4, "h")
    assert fieldplot.dipole_tilt(t).shape == (2, 3)
    assert fieldplot.sun_direction(t).shape == (2, 3, 3)
    assert fieldplot.to_iso(t).shape == (2, 3)
    assert fieldplot.day_count(t).shape == (2, 3)
    assert fieldplot.seconds_of_day(t).shape == (2, 3)
    assert fieldplot.sun_parameters(t)["declination"].shape == (2, 3)
    assert fieldplot.to_datetime64(fieldplot.to_iso(t)).shape == (2, 3)
    assert np.array_equal(fieldplot.to_datetime64(fieldplot.to_iso(t)), t)
    # Radians and degrees in one dtype, the libraries' single precision.
    assert fieldplot.dipole_tilt(t).dtype == fieldplot.dipole_tilt(t, degrees=True).dtype == np.float32


def test_datetime64_to_iso_and_back():
    t = np.array(["2024-02-29T23:59:59.999", "1969-07-20T20:17:40.000", "2100-01-01T00:00:00.123"],
                 dtype="datetime64[ms]")
    texts = fieldplot.to_iso(t)
    assert texts.tolist() == ["2024-02-29T23:59:59.999Z", "1969-07-20T20:17:40.000Z",
                              "2100-01-01T00:00:00.123Z"]
    assert np.array_equal(fieldplot.to_datetime64(texts), t.astype("datetime64[us]"))
    assert fieldplot.to_iso(np.datetime64("2024-02-29T23:59:59.999005"), microseconds=True) \
        == "2024-02-29T23:59:59.999005Z"


def test_day_counts_and_seconds_of_day():
    t = np.array(["1950-01-01T00:00:00", "2000-01-01T12:00:00.5", "1999-12-31T23:59:59.25"],
                 dtype="datetime64[ms]")
    assert fieldplot.day_count(t).tolist() == [0, 18262, 18261]
    assert fieldplot.day_count(t, since=2000).tolist() == [-18262, 0, -1]
    assert fieldplot.seconds_of_day(t).tolist() == [0.0, 43200.5, 86399.25]
    assert fieldplot.seconds_of_day("2000-01-01T00:01:00Z") == 60.0


def test_library_stops_carry_the_library_message_and_print_nothing(capfd):
    fieldplot.check_iso(["2024-00-29T24:60:60.999Z"])  # zero and the upper bounds pass
    with pytest.raises(fieldplot.StopError, match="check_datiso") as stop:
        fieldplot.check_iso("2024-13-29T12:30:45.000Z")
    assert "2024-13-29T12:30:45.000Z\n   -XX" in str(stop.value)
    with pytest.raises(fieldplot.StopError, match="1950") as stop:
        fieldplot.day_count("1949-12-31")
    assert stop.value.status == 1
    out, err = capfd.readouterr()
    assert out == "" and err == ""
