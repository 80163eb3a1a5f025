"""Calendar conversions of the coordinate library, over numpy arrays.

Each function takes integers or integer arrays (broadcast against each
other) and returns int32 arrays of their common shape, or plain integers
when every argument is a scalar. Each element goes through the library's
own routine; invalid dates raise fieldplot.StopError with the library's
message (the years before 1900, before 1950 for the day counts, a month
outside 1..12, a day beyond the month, ...).
"""

import numpy as _np

from . import _core

__all__ = [
    "leap_year", "days_in_month", "day_of_year", "date_of_day_of_year", "days_since_1950",
    "date_of_days_since_1950", "days_since_2000", "date_of_days_since_2000", "day_of_week",
    "week_number", "monday_of_week",
]


def _map(name, *args):
    arrays = _np.broadcast_arrays(*[_np.asarray(a) for a in args])
    shape = arrays[0].shape
    for a in arrays:
        if a.dtype.kind not in "iu" and not (a.dtype.kind == "f" and _np.all(a == _np.floor(a))):
            raise ValueError(f"{name}: whole numbers expected")
    flat = [_np.ascontiguousarray(a.ravel(), dtype=_np.int32) for a in arrays]
    results = getattr(_core, "cal_" + name)(flat)
    if shape == ():
        results = [int(r[0]) for r in results]
    else:
        results = [r.reshape(shape) for r in results]
    return results[0] if len(results) == 1 else tuple(results)


def leap_year(year):
    """1 for a leap year, else 0 (cp_leap_year; years from 1900).

    >>> fieldplot.calendar.leap_year([1900, 2000, 2024])
    array([0, 1, 1], dtype=int32)
    """
    return _map("leap_year", year)


def days_in_month(year, month):
    """Number of days of the month (cp_nbday_in_month)."""
    return _map("days_in_month", year, month)


def day_of_year(year, month, day):
    """Day of the year, 1 for January 1 (cv_date_to_doty).

    >>> fieldplot.calendar.day_of_year(2024, 3, 1)
    61
    """
    return _map("day_of_year", year, month, day)


def date_of_day_of_year(day_of_year, year):
    """(month, day) of a day of the year (cv_doty_to_date)."""
    return _map("date_of_day_of_year", day_of_year, year)


def days_since_1950(year, month, day):
    """Days from 1950-01-01, which is 0 (cv_date_to_jul1950)."""
    return _map("days_since_1950", year, month, day)


def date_of_days_since_1950(days):
    """(year, month, day) of a day count from 1950-01-01 (cv_jul1950_to_date)."""
    return _map("date_of_days_since_1950", days)


def days_since_2000(year, month, day):
    """Days from 2000-01-01, which is 0 (cv_date_to_jul2000)."""
    return _map("days_since_2000", year, month, day)


def date_of_days_since_2000(days):
    """(year, month, day) of a day count from 2000-01-01 (cv_jul2000_to_date)."""
    return _map("date_of_days_since_2000", days)


def day_of_week(year, month, day):
    """Day of the week, 1 for Monday to 7 for Sunday (cv_date_to_dotw)."""
    return _map("day_of_week", year, month, day)


def week_number(year, month, day):
    """Week number (cv_date_to_weekn): the ISO week, except 0 for early
    January days of the previous year's last week and 53 for late December
    days of the next year's week 1."""
    return _map("week_number", year, month, day)


def monday_of_week(week, year):
    """(year, month, day) of the Monday of a week of the year
    (cv_weekn_to_date); the year is the one before when that Monday lies in
    its December."""
    return _map("monday_of_week", week, year)
