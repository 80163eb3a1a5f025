"""ISO strings, day counts and seconds of the day through the time library."""

import numpy as np
import pytest

import fieldplot


@pytest.mark.parametrize("text, want", [
    ("2024-02-29Z", "2024-02-29T00:00:00.000000"),
    ("2024-02-29T12:30:45Z", "2024-02-29T12:30:45.000000"),
    ("2024-02-29T12:30:45.5Z", "2024-02-29T12:30:45.500000"),
    ("2024-02-29T23:59:59.999Z", "2024-02-29T23:59:59.999000"),
    # The library reads the seconds in single precision: 10.007 s are 10 s 6 ms 999 us.
    ("2024-02-29T12:30:10.007Z", "2024-02-29T12:30:10.006999"),
    ("1950-01-01T00:00:00.000Z", "1950-01-01T00:00:00.000000"),
])
def test_iso_strings_to_datetime64(text, want):
    assert fieldplot.to_datetime64(text) == np.datetime64(want)


def test_datetime64_to_iso_and_back():
    t = np.array(["2024-02-29T23:59:59.999", "1969-07-20T20:17:40.000", "2100-01-01T00:00:00.123"],
                 dtype="datetime64[ms]")
    texts = fieldplot.to_iso(t)
    assert texts == ["2024-02-29T23:59:59.999Z", "1969-07-20T20:17:40.000Z", "2100-01-01T00:00:00.123Z"]
    assert np.array_equal(fieldplot.to_datetime64(texts), t.astype("datetime64[us]"))
    assert fieldplot.to_iso(np.datetime64("2024-02-29T23:59:59.999005"), microseconds=True) \
        == "2024-02-29T23:59:59.999005Z"
    loop = [fieldplot.to_iso(v) for v in t]
    assert loop == texts


def test_day_counts_and_seconds_of_day():
    t = np.array(["1950-01-01T00:00:00", "2000-01-01T12:00:00.5", "1999-12-31T23:59:59.25"],
                 dtype="datetime64[ms]")
    assert fieldplot.day_count(t).tolist() == [0, 18262, 18261]
    assert fieldplot.day_count(t, since=2000).tolist() == [-18262, 0, -1]
    assert fieldplot.seconds_of_day(t).tolist() == [0.0, 43200.5, 86399.25]
    assert fieldplot.seconds_of_day("2000-01-01T00:01:00Z") == 60.0


@pytest.mark.parametrize("text, message", [
    ("2024-02-29T12:30:45", None),            # a final Z is added: accepted
    ("2024-02-29 12:30:45Z", "decode_datiso"),
    ("2024-02-29T12:30Z", "decode_datiso"),
    ("2024-0x-29T12:30:45Z", "decode_datiso"),
])
def test_bad_iso_strings_stop_with_the_library_message(text, message):
    if message is None:
        fieldplot.to_datetime64(text)
        return
    with pytest.raises(fieldplot.StopError, match=message) as stop:
        fieldplot.to_datetime64(text)
    assert stop.value.status == 1
    assert fieldplot.to_datetime64("2024-03-01Z") == np.datetime64("2024-03-01")


def test_check_iso(capfd):
    fieldplot.check_iso(["2024-00-29T24:60:60.999Z"])  # zero and the upper bounds pass
    with pytest.raises(fieldplot.StopError, match="check_datiso"):
        fieldplot.check_iso("2024-13-29T12:30:45.000Z")
    out = capfd.readouterr().out
    assert "2024-13-29T12:30:45.000Z\n    -XX" in out
    with pytest.raises(fieldplot.StopError, match="cojd50|1950"):
        fieldplot.day_count("1949-12-31Z")
