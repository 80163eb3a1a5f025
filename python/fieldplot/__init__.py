"""The field-line plotter's libraries on numpy arrays, and its page in a notebook.

Coordinates (the coordinate library: single precision, radians)
    transform(positions, from_frame, to_frame, times)
        positions between the frames of FRAMES at given instants
    sun_direction, dipole_direction, dipole_tilt, sun_parameters
        the Sun and the dipole at instants
    fieldplot.calendar
        leap years, days of the year, day counts, weeks

Time (the time library)
    to_datetime64, to_iso, check_iso, day_count, seconds_of_day

Field model (the gridded model and the chain's tracers)
    igrf(positions, times)     IGRF-14 in GEO, float64
    trace(seeds, model=...)    field lines through a dipole, IGRF-14 or a
                               grid, with the summary table as arrays
    Grid(path)                 a grid file loaded; .field(points), .trace(seeds)
    write_dipole_grid          the grid file make_dipole_grid writes
    footpoint_seeds            the default seeds of trace_field_lines
    write_field_lines, read_field_lines, field_line_file_name

Page (the plotter)
    Page(lines, tilt=...)      a page drawn in memory; shows itself in Jupyter,
                               .save(name) writes it in any format
    draw_page(path, lines, tilt)
        the page plot_field_lines_xz draws for the same lines

Reports and warnings
    The libraries' progress reports (grid reading, tracing, the page's
    counts) go to Python's logging, logger "fieldplot" at level INFO, or to
    a file inside a ``with report_to(path):`` block. The libraries' warnings
    (a year beyond the table of dipole poles, ...) are Python warnings of
    the category FieldplotWarning, once per distinct message per call.
    Nothing is printed on the process's standard output.

Instants
    numpy datetime64 values of any unit, datetime.datetime objects (naive:
    UTC; aware: converted to UTC), or RFC 3339 / ISO 8601 strings:
    "2024-03-20T12:00:00Z", "2024-03-20 12:00:00", "2024-03-20T14:00:00+02:00"
    (converted to UTC), "2024-03-20T12:00:00.25Z", "2024-03-20". A date or
    time that does not exist (month 13, February 30, 25:00) is a ValueError
    quoting the text. Plain numbers are not instants: give them a unit with
    to_datetime64(values, unit="s"). Instants broadcast against positions,
    and the shape of an array of instants is kept in the results.

Numbers
    Results are float32, the libraries' precision, equal bit for bit to
    the C++ routines' (int32 for counts and calendar values, float64 for
    seconds of the day). Complex input is refused (TypeError).

Errors
    A library that stops the call raises StopError with the message the
    programs print and their exit status; the libraries are then usable
    again. Arguments of the wrong shape or value raise ValueError.

Every call releases the GIL while it runs, on the calling thread's own
library state (its documents, files and grids): Python threads draw pages
and trace lines at once.
"""

import contextlib as _contextlib
import contextvars as _contextvars
import datetime as _datetime
import logging as _logging
import os as _os
import re as _re
from pathlib import Path as _Path

import numpy as _np

from . import _core
from ._core import FieldplotWarning, StopError
from ._core import __version__

__all__ = [
    "FRAMES", "StopError", "FieldplotWarning", "transform", "sun_direction", "dipole_direction",
    "dipole_tilt", "sun_parameters", "to_datetime64", "to_iso", "check_iso", "day_count",
    "seconds_of_day", "igrf", "trace", "FieldLines", "Grid", "write_dipole_grid", "footpoint_seeds", "write_field_lines",
    "read_field_lines", "field_line_file_name", "Page", "draw_page", "report_to", "calendar",
    "__version__",
]

StopError.__module__ = "fieldplot"
FieldplotWarning.__module__ = "fieldplot"

#: The frames transform() changes between, in the coordinate library's
#: terms: geocentric equatorial inertial, geographic, geomagnetic, solar
#: magnetic, geocentric solar magnetospheric, geocentric solar ecliptic,
#: geocentric solar equatorial.
FRAMES = ("GEI", "GEO", "MAG", "SM", "GSM", "GSE", "GSEQ")
_FRAME_CODES = {name: code for code, name in enumerate(FRAMES)}
_FRAME_CODES.update({"SMA": 3, "GSQ": 6})  # the library's own short names


def _frame(name):
    try:
        return _FRAME_CODES[str(name).upper()]
    except KeyError:
        raise ValueError(f"unknown frame {name!r}: one of {', '.join(FRAMES)}") from None


# ----- Reports -----

_logger = _logging.getLogger("fieldplot")
_report_file = _contextvars.ContextVar("fieldplot_report_file", default=None)


def _report(line):
    """Takes each progress line of the libraries (called by the core)."""
    target = _report_file.get()
    if target is not None:
        target.write(line + "\n")
    else:
        _logger.info(line[1:] if line.startswith(" ") else line)


_core.set_report_function(_report)


@_contextlib.contextmanager
def report_to(path):
    """Within the block, the libraries' progress reports of this thread (or
    asynchronous task) go to the file `path` (replaced), as the programs
    print them, or nowhere for None, instead of to the logger "fieldplot".
    Neither Python's sys.stdout nor the process's descriptors are touched.

    >>> with fieldplot.report_to("grid.log"):
    ...     fieldplot.write_dipole_grid("grid.dat", cells=8)
    >>> open("grid.log").readline()
    ' tilted dipole, tilt=           0 degrees, uniform field (nT)=   0.00000000       0.00000000       0.00000000    \\n'
    """
    if path is None:
        target = open(_os.devnull, "w", encoding="utf-8")
    else:
        target = open(_os.fspath(path), "w", encoding="utf-8")
    token = _report_file.set(target)
    try:
        yield
    finally:
        _report_file.reset(token)
        target.close()


# ----- Instants -----

_ISO = _re.compile(
    r"\s*(?P<y>\d{4})-(?P<mo>\d{2})-(?P<d>\d{2})"
    r"(?:[Tt ](?P<h>\d{2}):(?P<mi>\d{2})(?::(?P<s>\d{2})(?:[.,](?P<f>\d+))?)?)?"
    r"\s*(?P<z>[Zz]|[+-]\d{2}:?\d{2})?\s*$")

_UNIT_US = {"W": 604800e6, "D": 86400e6, "h": 3600e6, "m": 60e6, "s": 1e6, "ms": 1e3, "us": 1.0,
            "ns": 1e-3}


def _parse_instant(text):
    """One RFC 3339 / ISO 8601 string as datetime64[us], UTC."""
    m = _ISO.fullmatch(str(text))
    if m is None:
        raise ValueError(f"{str(text)!r} is not a date and time such as 2024-03-20T12:00:00Z, "
                         "2024-03-20 12:00:00 or 2024-03-20T14:00:00+02:00")
    g = {k: int(v) if v is not None and k != "f" and k != "z" else v for k, v in m.groupdict().items()}
    try:
        t = _datetime.datetime(g["y"], g["mo"], g["d"], g["h"] or 0, g["mi"] or 0, g["s"] or 0)
    except ValueError as e:
        raise ValueError(f"{str(text)!r} is not a date and time that exists: {e}") from None
    us = int((g["f"] or "").ljust(6, "0")[:6])
    value = _np.datetime64(t, "us") + _np.timedelta64(us, "us")
    zone = g["z"]
    if zone and zone not in "Zz":
        hours, minutes = int(zone[1:3]), int(zone[-2:])
        if hours > 23 or minutes > 59:
            raise ValueError(f"{str(text)!r}: the offset {zone} is not one of hours and minutes")
        offset = _np.timedelta64((hours * 60 + minutes) * (1 if zone[0] == "+" else -1), "m")
        value = value - offset
    return value


def _from_object(v):
    if isinstance(v, (str, _np.str_)):
        return _parse_instant(v)
    if isinstance(v, _datetime.datetime) and v.tzinfo is not None:
        v = v.astimezone(_datetime.timezone.utc).replace(tzinfo=None)
    if isinstance(v, (_datetime.date, _np.datetime64)):
        return _np.datetime64(v, "us")
    raise TypeError(f"{v!r} is not an instant: a numpy datetime64, a datetime or an ISO string")


def _instants(times, unit=None):
    """The instants as a datetime64[us] array of their own shape."""
    if isinstance(times, (str, _np.str_, _datetime.date)):
        return _np.asarray(_from_object(times), dtype="datetime64[us]")
    values = _np.asarray(times)
    kind = values.dtype.kind
    if kind == "M":
        values = values.astype("datetime64[us]")
    elif kind in "iuf":
        if unit is None:
            raise TypeError("a plain number is not an instant: give its unit, as in "
                            "fieldplot.to_datetime64(1710936000, unit='s')")
        if unit not in _UNIT_US:
            raise ValueError(f"unit {unit!r}: one of {', '.join(_UNIT_US)}")
        if not _np.all(_np.isfinite(values)):
            raise ValueError("an instant is not a finite number")
        values = _np.round(values.astype(_np.float64) * _UNIT_US[unit]).astype(_np.int64) \
            if kind == "f" or unit == "ns" else values.astype(_np.int64) * int(_UNIT_US[unit])
        values = values.astype("datetime64[us]")
    elif kind == "c":
        raise TypeError("complex numbers are not instants")
    elif kind in "USO":
        flat = [_from_object(v) for v in values.ravel()]
        values = _np.array(flat, dtype="datetime64[us]").reshape(values.shape)
    else:
        raise TypeError(f"instants of dtype {values.dtype} are not numpy datetime64, "
                        "datetime or ISO strings")
    if _np.isnat(values).any():
        raise ValueError("an instant is NaT (not a time)")
    return values


def _seconds(times):
    """Whole seconds since 1970 (floor), int64, in the instants' shape."""
    return _np.floor_divide(_instants(times).astype(_np.int64), 1_000_000)


def _positions(positions, name="positions", dtype=_np.float32):
    p = _np.asarray(positions)
    if p.dtype.kind == "c":
        raise TypeError(f"complex {name} are refused: positions are real")
    p = p.astype(dtype)
    if p.ndim == 0 or p.shape[-1] != 3:
        raise ValueError(f"{name} must be of shape (..., 3), not {p.shape}")
    return p


# ----- Coordinates -----


def _broadcast(p, t):
    """Positions (..., 3) and instants broadcast together: the common shape,
    the positions as (n, 3) and the instants as (n,), or as (1,) when one
    instant serves every position."""
    try:
        shape = _np.broadcast_shapes(p.shape[:-1], t.shape)
    except ValueError:
        raise ValueError(f"positions of shape {p.shape} and instants of shape {t.shape} "
                         "do not broadcast: give one instant, or one per position") from None
    flat_p = _np.ascontiguousarray(_np.broadcast_to(p, shape + (3,)).reshape(-1, 3))
    flat_t = t.reshape(1) if t.shape == () else \
        _np.ascontiguousarray(_np.broadcast_to(t, shape).reshape(-1))
    return shape, flat_p, flat_t


def transform(positions, from_frame, to_frame, times):
    """Positions changed from one frame to another at the given instants.

    positions: array of shape (..., 3) in any unit (Earth radii for the
    field model), converted to float32. from_frame, to_frame: names from
    FRAMES ("GSE", "gsm", ...). times: instants; positions and instants
    broadcast against each other (one position at three instants gives
    three results).

    Returns float32 of shape broadcast(positions.shape[:-1], times.shape)
    + (3,). Each position goes through the library's own routine for the
    pair (t_gse_to_gsm, ...), after cp_time_param for its instant, in whole
    seconds; GSE and GSEQ reach MAG and SM through GSM. The library accepts
    the years 1901 to 2099 (StopError otherwise) and warns
    (FieldplotWarning) for the years beyond its table of dipole poles.

    >>> fieldplot.transform([10.0, 2.0, -3.0], "GSE", "GSM", "2024-03-20T12:00:00Z")
    array([10.       ,  2.690192 , -2.4005969], dtype=float32)
    >>> fieldplot.transform([1.0, 0.0, 0.0], "GSM", "GSE",
    ...                     ["2024-03-20T00:00Z", "2024-03-20T12:00Z"]).shape
    (2, 3)
    """
    shape, flat_p, flat_t = _broadcast(_positions(positions), _seconds(times))
    out = _core.transform(flat_p, _frame(from_frame), _frame(to_frame), flat_t)
    return out.reshape(shape + (3,))


def _parameters(times):
    seconds = _seconds(times)
    table = _core.time_parameters(_np.ascontiguousarray(seconds.reshape(-1)))
    return table.reshape(seconds.shape + (table.shape[1],))


def _geo_or_gei(frame):
    f = str(frame).upper()
    if f not in ("GEI", "GEO"):
        raise ValueError(f"frame {frame!r}: GEI or GEO")
    return f


def sun_direction(times, frame="GEI"):
    """Unit vector towards the Sun at each instant, in GEI or GEO: float32
    of shape times.shape + (3,).

    >>> fieldplot.sun_direction("2024-06-21T12:00:00Z").round(3)
    array([-0.011,  0.917,  0.398], dtype=float32)
    """
    columns = {"GEI": slice(0, 3), "GEO": slice(3, 6)}[_geo_or_gei(frame)]
    return _parameters(times)[..., columns]


def dipole_direction(times, frame="GEO"):
    """Unit vector of the dipole axis (north geomagnetic pole) at each
    instant, in GEO or GEI, from the library's yearly table of poles:
    float32 of shape times.shape + (3,).

    >>> fieldplot.dipole_direction("2020-01-01").round(3)
    array([ 0.049, -0.156,  0.987], dtype=float32)
    """
    columns = {"GEI": slice(6, 9), "GEO": slice(9, 12)}[_geo_or_gei(frame)]
    return _parameters(times)[..., columns]


def dipole_tilt(times, degrees=False):
    """Dipole tilt angle at each instant (the angle of the dipole axis to
    the GSM Z axis, positive towards the Sun), radians or degrees: float32
    of the shape of `times`.

    >>> hours = np.datetime64("2024-06-21") + np.arange(0, 24, 6) * np.timedelta64(1, "h")
    >>> fieldplot.dipole_tilt(hours, degrees=True).round(1)
    array([20.5, 14.6, 25.8, 32.2], dtype=float32)
    """
    tilt = _parameters(times)[..., 12]
    return _np.degrees(tilt) if degrees else tilt


def sun_parameters(times):
    """Greenwich mean sidereal time and the Sun's ecliptic longitude, right
    ascension and declination, and the obliquity of the ecliptic, radians:
    a dict of float32 arrays of the shape of `times`.

    >>> sorted(fieldplot.sun_parameters("2024-03-20T12:00:00Z"))
    ['declination', 'longitude', 'obliquity', 'right_ascension', 'sidereal_time']
    """
    table = _parameters(times)
    names = ("sidereal_time", "longitude", "right_ascension", "declination", "obliquity")
    return {name: table[..., 13 + k] for k, name in enumerate(names)}


# ----- Time -----

def to_datetime64(times, unit=None):
    """Instants as numpy datetime64[us] (UTC), in the shape given: strings
    in RFC 3339 / ISO 8601 forms, datetime objects (aware ones converted to
    UTC), datetime64 of any unit, or numbers with an explicit `unit`
    ("s", "ms", "us", "ns", "m", "h", "D") counted from 1970-01-01 UTC.

    >>> fieldplot.to_datetime64("2024-03-20T14:00:00.5+02:00")
    numpy.datetime64('2024-03-20T12:00:00.500000')
    >>> fieldplot.to_datetime64([1710936000, 1710939600], unit="s")
    array(['2024-03-20T12:00:00.000000', '2024-03-20T13:00:00.000000'],
          dtype='datetime64[us]')
    >>> fieldplot.to_datetime64("2024-02-30")
    Traceback (most recent call last):
    ValueError: '2024-02-30' is not a date and time that exists: day is out of range for month
    """
    values = _instants(times, unit)
    return values[()] if values.shape == () else values


def to_iso(times, microseconds=False):
    """Instants as the time library writes them (encode_datiso):
    2024-03-01T12:00:00.500Z, or with microseconds 2024-03-01T12:00:00.500000Z.
    A str for one instant, an array of str of the instants' shape for several.

    >>> fieldplot.to_iso(np.datetime64("2024-02-29T23:59:59.999"))
    '2024-02-29T23:59:59.999Z'
    """
    values = _instants(times)
    texts = _core.iso_from_instants(_np.ascontiguousarray(values.astype(_np.int64).reshape(-1)),
                                    bool(microseconds))
    return texts[0] if values.shape == () else _np.array(texts).reshape(values.shape)


def check_iso(texts):
    """Checks ISO strings as the time library's check_datiso does (every
    field within its bound); raises StopError with the library's report at
    the first one out of bounds.

    >>> fieldplot.check_iso("2024-03-20T12:00:00.000Z")
    """
    texts = [texts] if isinstance(texts, str) else [str(t) for t in _np.ravel(texts)]
    _core.check_iso(texts)


def day_count(times, since=1950):
    """Days from 1950-01-01 (since=1950) or from 2000-01-01 (since=2000) to
    each instant's date, as the time library counts them (cojd50, cojd00;
    dates before 1950 raise StopError): int32 of the instants' shape.

    >>> fieldplot.day_count("2000-01-01")
    18262
    """
    if since not in (1950, 2000):
        raise ValueError("since is 1950 or 2000")
    values = _instants(times)
    days = _core.day_counts(_np.ascontiguousarray(values.astype(_np.int64).reshape(-1)),
                            since == 2000)
    return int(days[0]) if values.shape == () else days.reshape(values.shape)


def seconds_of_day(times):
    """Seconds since the start of each instant's day (codecsecdbl, double
    precision, microseconds included): float64 of the instants' shape.

    >>> fieldplot.seconds_of_day("2000-01-01T00:01:00.25Z")
    60.25
    """
    values = _instants(times)
    s = _core.seconds_of_day(_np.ascontiguousarray(values.astype(_np.int64).reshape(-1)))
    return float(s[0]) if values.shape == () else s.reshape(values.shape)


# ----- Field model -----

class Grid:
    """A grid file of the gridded field model, loaded by the reader
    trace_field_lines uses: a file cut short, a record that cannot be read
    or more than 999 cells along an axis raise StopError with the program's
    message. Progress goes to the reports (logging).

    Each Grid object keeps its own grid: several grids live side by side,
    and threads may query and trace them at once (the traces of one Grid
    take turns, since the tracer reads the grid lent to its thread).

    rint: the interpolation radius, Earth radii; default the largest cell
    size, as trace_field_lines takes it.

    >>> fieldplot.write_dipole_grid("grid.dat", cells=8, tilt=-20)
    >>> grid = fieldplot.Grid("grid.dat")
    >>> grid
    Grid('grid.dat', shape=(8, 8, 8), rint=5)
    """

    def __init__(self, path, rint=None):
        self._grid = _core.Grid(_os.fspath(path))
        self.rint = rint

    @property
    def path(self):
        """The grid file's name."""
        return self._grid.path

    @property
    def shape(self):
        """Cells along X, Y and Z."""
        return self._grid.shape

    @property
    def cell_size(self):
        """Cell sizes along X, Y and Z, Earth radii."""
        return self._grid.cell_size

    @property
    def rint(self):
        """Interpolation radius of the field, Earth radii (> 0)."""
        return self._rint

    @rint.setter
    def rint(self, value):
        value = self._grid.default_rint if value is None else float(value)
        if not value > 0.0:
            raise ValueError("rint must be a positive radius")
        self._rint = value

    def __repr__(self):
        return f"Grid({self.path!r}, shape={self.shape}, rint={self.rint:g})"

    def field(self, points):
        """The model field at each point (give_model_b).

        points: (..., 3), Earth radii, GSM. Returns (B, found): B float32 of
        the shape of points, NaN where the point lies outside the grid;
        found (bool, one per point) False where a component had no data
        around the point (that component is then 0).

        >>> b, found = fieldplot.Grid("grid.dat").field([[5.0, 0.0, 2.0], [30.0, 0.0, 0.0]])
        >>> b.dtype, found.tolist()
        (dtype('float32'), [True, False])
        """
        p = _positions(points, "points")
        b, found = self._grid.field(_np.ascontiguousarray(p.reshape(-1, 3)), self._rint)
        return b.reshape(p.shape), found.reshape(p.shape[:-1])[()]

    def trace(self, seeds, step=0.1, r0=1.0, return_seeds=False, threads=1):
        """Field lines traced from each seed by trace_field_lines' own tracer.

        seeds: (N, 3), Earth radii, GSM. step: nominal step of the tracer,
        above 0 and at most 2 Earth radii. r0: radius of the inner sphere
        where the lines end. threads: tracing threads (the lines are the
        same for any number).

        Returns the list of lines trace_field_lines writes for these seeds,
        in seed order, each a float32 array (n, 6) of X Y Z BX BY BZ: the
        positions and the model field there, from the end reached against
        the field, through the seed, to the end reached along it. A seed
        left with fewer than 2 points, or whose one step leads into the
        inner sphere, gives no line (the report says why). With
        return_seeds, also the index of the seed of each line (int32).

        >>> lines = fieldplot.Grid("grid.dat").trace([[-4.0, 0.0, 0.5]], step=0.5)
        >>> len(lines), lines[0].shape[1], lines[0].dtype
        (1, 6, dtype('float32'))
        """
        s = _positions(seeds, "seeds").reshape(-1, 3)
        if not 0.0 < step <= 2.0:
            raise ValueError("step must be above 0 and at most 2 Earth radii")
        if not r0 >= 0.0:
            raise ValueError("r0 must be a radius")
        lines, index = self._grid.trace(_np.ascontiguousarray(s), float(step), float(r0),
                                        self._rint, int(threads))
        return (lines, index) if return_seeds else lines


def igrf(positions, times):
    """The internal field of IGRF-14 (degree 13, double precision): B in
    nT, GEO Cartesian components, at GEO Cartesian positions in Earth radii
    of 6371.2 km (the model's reference radius).

    positions: (..., 3). times: instants from 1900 to 2030 (StopError with
    the library's message outside); positions and instants broadcast
    against each other. Returns float64 of shape broadcast(positions.shape[:-1],
    times.shape) + (3,).

    >>> fieldplot.igrf([0.696364, 0.122788, 0.707107], "2020-01-01").round(1)
    array([-44940. ,  -6706.4, -13554.9])
    >>> fieldplot.igrf([[1.0, 0, 0], [0, 0, 1.0]], ["2000-01-01", "2026-06-01"]).shape
    (2, 3)
    """
    shape, flat_p, flat_t = _broadcast(_positions(positions, dtype=_np.float64),
                                       _instants(times).astype(_np.int64))
    return _core.igrf(flat_p, flat_t).reshape(shape + (3,))


class FieldLines:
    """The field lines of a trace() and what a physicist reads off them.

    lines: list of float32 arrays (n, 6), X Y Z BX BY BZ (Earth radii and
    nT, GSM), one per seed that gave a line, in seed order: what the
    program writes in its field-line file, in the form Page and
    write_field_lines take. summary: dict of numpy arrays, one entry per
    column of the program's --summary table, same names and values (seed
    index from 1, ends' positions, reasons, latitudes, MLT, topology, the
    point of least |B| and its L); the reasons and topologies are arrays
    of str. tilt: the model's dipole tilt, degrees (float). file_name: the
    name trace_field_lines gives the same lines' file; label: its label.
    """

    def __init__(self, lines, summary, tilt, file_name, label="DIP"):
        self.lines = lines
        self.summary = summary
        self.tilt = tilt
        self.file_name = file_name
        self.label = label

    def __len__(self):
        return len(self.lines)

    def __repr__(self):
        topology = self.summary["topology"]
        counts = ", ".join(f"{(topology == t).sum()} {t}" for t in sorted(set(topology.tolist())))
        return f"<fieldplot.FieldLines: {len(self.lines)} lines ({counts}), tilt {self.tilt:.2f}>"

    def page(self, **options):
        """The page of these lines (Page), with the whole-degree tilt and
        the label plot_field_lines_xz reads from `file_name`; options as
        Page's. Titled with the name of the program's document (the file
        name ending in .ps), it is the program's page of that file."""
        return Page(self.lines, tilt=round(self.tilt), label=self.label, **options)

    def save(self, directory="."):
        """Writes the lines as the program's field-line file in `directory`
        and returns its path."""
        path = _os.path.join(_os.fspath(directory), self.file_name)
        write_field_lines(path, self.lines)
        return path


_MODELS = ("dipole", "igrf", "grid")


def trace(seeds=None, model="dipole", *, tilt=None, time=None, imf=None, grid=None,
          interpolation="averaging", tolerance=1e-6, inner_radius=1.0, max_length=1000.0,
          max_points=999, step=0.1, box=(-20.0, 20.0, -20.0, 20.0, -20.0, 20.0), rint=None,
          latitudes=None, seed_radius=None, label="DIP", threads=None):
    """Field lines traced as trace_field_lines traces them, by the same
    library code, with the same checks and messages (StopError).

    model: "dipole" (a tilted dipole of `tilt` whole degrees, or of the
    instant `time`), "igrf" (IGRF-14 at `time`, turned into its GSM frame)
    or "grid" (the grid file or Grid `grid`, of dipole tilt `tilt`). For
    dipole and igrf, `imf` (BX, BY, BZ, nT) adds a uniform field and an
    adaptive Runge-Kutta integration (error per step below `tolerance`,
    steps at most `step`) ends each line exactly on the sphere of
    `inner_radius`, on the `box` or after `max_length` Earth radii. For a
    grid, `interpolation` is "averaging" (the model's own, for binned
    measurements) or "trilinear" (for grids sampled from a smooth model),
    `step` the tracer's step, `rint` its radius and `inner_radius` its r0.
    Each trace holds at most `max_points` points; the lines it stops have
    the topology "stopped". With a grid, `time` gives the summary's
    geographic columns (NaN otherwise).

    seeds: (N, 3) Earth radii, GSM; a file of seeds (as --seeds); or None:
    the footpoints of footpoint_seeds on the model's tilt, `latitudes`
    (FROM, TO, STEP, default (30, 85, 5)) and `seed_radius` (default 1).
    threads: tracing threads (default: the cores; same lines for any).

    Returns FieldLines: .lines (float32 (n, 6) arrays for Page), .summary
    (the --summary table as a dict of arrays), .tilt, .file_name.

    >>> lines = fieldplot.trace([[3.0, 0.0, 0.0], [-16.0, 0.0, 0.0]], "dipole", tilt=0,
    ...                         imf=(0, 0, -10))
    >>> lines.summary["topology"]
    array(['closed', 'detached'], dtype='<U8')
    >>> lines.summary["bmin_l"].round(4)
    array([ 3., 16.])
    >>> page = fieldplot.Page(lines.lines, tilt=0)
    >>> igrf = fieldplot.trace(model="igrf", time="2026-03-20T12:00Z", latitudes=(50, 70, 10))
    >>> len(igrf), igrf.summary["first_reason"][0], round(igrf.tilt, 2)
    (12, 'earth', 2.37)
    """
    if model not in _MODELS:
        raise ValueError(f"model {model!r}: one of {', '.join(_MODELS)}")
    micro = None
    if time is not None:
        instant = _instants(time)
        if instant.size != 1:
            raise ValueError("time is one instant")
        micro = int(instant.astype(_np.int64).reshape(-1)[0])
    seed_array, seed_file = None, ""
    if seeds is not None and (latitudes is not None or seed_radius is not None):
        raise ValueError("latitudes and seed_radius place the default seeds, not given seeds")
    if isinstance(seeds, (str, _os.PathLike)):
        seed_file = _os.fspath(seeds)
    elif seeds is not None:
        seed_array = _np.ascontiguousarray(_positions(seeds, "seeds").reshape(-1, 3))
    lat = [float(v) for v in (latitudes if latitudes is not None else (30.0, 85.0, 5.0))]
    radius = 1.0 if seed_radius is None else float(seed_radius)
    threads = 0 if threads is None else int(threads)

    def whole(value, name):
        if value is None:
            return None
        if int(value) != value:
            raise ValueError(f"{name} is a whole number of degrees")
        return int(value)

    tilt = whole(tilt, "tilt")
    if model == "grid":
        if grid is None:
            raise ValueError('model "grid" needs grid=, a grid file or a Grid')
        if tilt is None:
            raise ValueError('model "grid" needs tilt=: the grid file does not carry it')
        if imf is not None:
            raise ValueError('imf is for model "dipole" or "igrf"')
        g = grid if isinstance(grid, Grid) else Grid(grid)
        lines, _, summary = g._grid.trace_lines(
            tilt, micro, seed_array, seed_file, lat, radius, float(step), float(inner_radius),
            0.0 if rint is None else float(rint), int(max_points), str(interpolation), threads)
        shape = g.shape
        name = field_line_file_name(shape, tilt, label)
        model_tilt = float(tilt)
    else:
        if grid is not None or interpolation != "averaging" or rint is not None:
            raise ValueError('grid, interpolation and rint are for model "grid"')
        b = (0.0, 0.0, 0.0) if imf is None else tuple(float(v) for v in imf)
        lines, _, summary, radians, name = _core.trace_model(
            model, tilt, micro, list(b), seed_array, seed_file, lat, radius, float(tolerance),
            float(inner_radius), float(max_length), float(step), [float(v) for v in box],
            int(max_points), threads, str(label))
        model_tilt = float(_np.degrees(radians))
    for key, value in summary.items():
        if isinstance(value, list):
            summary[key] = _np.array(value, dtype=str)
    return FieldLines(lines, summary, model_tilt, name, str(label))


def write_dipole_grid(path, cells=64, tilt=0, imf=(0.0, 0.0, 0.0)):
    """Writes the grid file make_dipole_grid writes: the Earth's dipole
    tilted by `tilt` whole degrees (-99 to 99) about Y, plus the uniform
    field `imf` (nT, finite), at the centres of cells x cells x cells cells
    (2 to 400) over -20..20 Earth radii. Values out of range raise
    StopError with the library's message.

    >>> fieldplot.write_dipole_grid("grid.dat", cells=8, tilt=-20, imf=(0, 0, -5))
    """
    tilt_i, cells_i = int(tilt), int(cells)
    if tilt_i != tilt or cells_i != cells:
        raise ValueError("tilt and cells are whole numbers")
    bx, by, bz = (float(_np.float32(v)) for v in imf)
    _core.write_dipole_grid(_os.fspath(path), cells_i, tilt_i, bx, by, bz)


def footpoint_seeds(tilt, latitudes=(30.0, 85.0, 5.0), radius=1.0):
    """The default seeds of trace_field_lines: footpoints on the sphere of
    `radius` (1 to 20 Earth radii) on the noon-midnight meridian of both
    hemispheres, at magnetic latitudes FROM, TO, STEP (degrees, 0 <= FROM
    <= TO < 90, at most 1250 latitudes; the magnetic equator turned by the
    tilt about Y). For each latitude: noon north, noon south, midnight
    north, midnight south. Returns float32 (N, 3); what the program refuses
    raises StopError.

    >>> fieldplot.footpoint_seeds(0, (30, 31, 0.1)).shape
    (44, 3)
    """
    lat = [float(_np.float32(v)) for v in latitudes]
    if len(lat) != 3:
        raise ValueError("latitudes are FROM, TO, STEP")
    return _core.footpoint_seeds(int(tilt), lat[0], lat[1], lat[2], float(_np.float32(radius)))


def field_line_file_name(shape, tilt, label):
    """The name trace_field_lines gives its field-line file:
    FL_BXZ_<nx><ny><nz>_<p|m><tilt>_<label>.dat, which the plotter reads
    its tilt from.

    >>> fieldplot.field_line_file_name((64, 64, 64), -20, "DIP")
    'FL_BXZ_064064064_m20_DIP.dat'
    """
    nx, ny, nz = (int(v) for v in shape)
    if not all(0 <= v <= 999 for v in (nx, ny, nz)) or not -99 <= int(tilt) <= 99:
        raise ValueError("cell counts up to 999 and a tilt from -99 to 99")
    return _core.field_line_file_name(nx, ny, nz, int(tilt), str(label))


def _lines(lines):
    out = []
    for n, line in enumerate(lines, start=1):
        a = _np.asarray(line)
        if a.dtype.kind == "c":
            raise TypeError(f"field line {n}: complex values are refused")
        a = _np.ascontiguousarray(a, dtype=_np.float32)
        if a.ndim != 2 or a.shape[1] != 6:
            raise ValueError(f"field line {n}: an array of shape (n, 6) expected (X Y Z BX BY BZ), "
                             f"not {a.shape}")
        out.append(a)
    return out


def write_field_lines(path, lines):
    """Writes a field-line file as trace_field_lines writes it: for each
    line its point count, then X Y Z BX BY BZ per point, each number the
    shortest text that reads back as the same float32. What the plotter
    would refuse (more than 5000 lines, a line of more than 2000 points, a
    value that is not finite) raises StopError before anything is written.

    >>> fieldplot.write_field_lines("FL_BXZ_008008008_m20_DIP.dat",
    ...                             [[[-5.0, 0, 3.1, 12.5, -0.4, 30.2], [-5.2, 0, 3.3, 11.9, -0.4, 29.0]]])
    >>> print(open("FL_BXZ_008008008_m20_DIP.dat").read(), end="")
    2
    -5 0 3.1 12.5 -0.4 30.2
    -5.2 0 3.3 11.9 -0.4 29
    """
    _core.write_field_lines(_os.fspath(path), _lines(lines))


def read_field_lines(path):
    """Reads a field-line file with the plotter's own reader into a list of
    float32 arrays (n, 6); a file the plotter refuses raises StopError with
    its message.

    >>> fieldplot.write_field_lines("lines.dat", [np.zeros((3, 6)), np.ones((2, 6))])
    >>> [a.shape for a in fieldplot.read_field_lines("lines.dat")]
    [(3, 6), (2, 6)]
    """
    return _core.read_field_lines(_os.fspath(path))


# ----- Page -----

def _options(legend=False, extent=None, solar_wind=None, title=None, dpi=None):
    o = _core.PageOptions()
    o.legend = bool(legend)
    if extent is not None:
        o.extent = [float(v) for v in extent]
    if solar_wind is not None:
        o.solar_wind = [float(v) for v in solar_wind]
    if title is not None:
        o.title = str(title)
    if dpi is not None:
        o.dpi = int(dpi)
    return o


def draw_page(path, lines, tilt=0.0, label="", quantity="B", *, legend=False, extent=None,
              solar_wind=None, title=None, dpi=None):
    """Draws the plotter's page into the file `path`: the lines coloured by
    field strength over the shaded magnetosphere, the magnetopause and bow
    shock, the axes, the caption with the tilt, the arrows and the Earth.

    path: the document; its extension chooses the format (.ps, .pdf, .svg,
    .png) and it is the title, as in the program. lines: a list of (n, 6)
    arrays X Y Z BX BY BZ (at most 5000 lines of 2000 points, finite), or
    the name of a field-line file, read by the plotter's reader. tilt:
    dipole tilt angle, degrees (-90 to 90). label: the activity label
    (three characters). quantity: "J" multiplies the magnitudes by 50.
    legend, extent (XMIN, XMAX, ZMIN, ZMAX), solar_wind (PDYN, BZ[, MACH]),
    title and dpi: as the program's --legend, --extent, --solar-wind,
    --title and --dpi.

    Without options the page is the one plot_field_lines_xz draws for the
    same lines and tilt under the same output name, byte for byte but the
    clock fields. The plotter's report goes to the reports (logging).

    >>> line = [[-5.0, 0, 3.1, 12.5, -0.4, 30.2], [-5.2, 0, 3.3, 11.9, -0.4, 29.0]]
    >>> fieldplot.draw_page("FL_BXZ_008008008_m20_DIP.ps", [line], tilt=-20, label="DIP")
    """
    path = _os.fspath(path)
    options = _options(legend, extent, solar_wind, title, dpi)
    if isinstance(lines, (str, _os.PathLike)):
        _core.draw_file(path, _os.fspath(lines), float(tilt), str(label), str(quantity), options)
    else:
        _core.draw_lines(path, _lines(lines), float(tilt), str(label), str(quantity), options)


class Page:
    """A page of the plotter held in memory: drawn when it is shown or
    saved, never written to the user's directories before save().

    lines: a list of (n, 6) arrays X Y Z BX BY BZ or the name of a
    field-line file (read at once). tilt, label, quantity, legend, extent,
    solar_wind, title: as draw_page. The title is `title`, else the
    field-line file's name, else none.

    In Jupyter the page shows itself (PNG, or SVG where the front end
    prefers it). save(name) writes it in the format of the name's
    extension; png(), svg(), pdf() and postscript() give its bytes.

    >>> fieldplot.write_dipole_grid("grid.dat", cells=40, tilt=-20)
    >>> lines = fieldplot.Grid("grid.dat").trace(fieldplot.footpoint_seeds(-20, radius=2.0))
    >>> page = fieldplot.Page(lines, tilt=-20, legend=True, extent=(-10, 10, -10, 10),
    ...                       solar_wind=(4, -5), title="A dipole tilted by -20 degrees")
    >>> page.png()[:8]
    b'\\x89PNG\\r\\n\\x1a\\n'
    >>> page.save("page.pdf")
    """

    def __init__(self, lines, tilt=0.0, label="", quantity="B", *, legend=False, extent=None,
                 solar_wind=None, title=None, dpi=None):
        if isinstance(lines, (str, _os.PathLike)):
            if title is None:
                title = _Path(_os.fspath(lines)).name
            lines = read_field_lines(lines)
        self.lines = _lines(lines)
        self.tilt = float(tilt)
        self.label = str(label)
        self.quantity = str(quantity)
        self.options = dict(legend=legend, extent=extent, solar_wind=solar_wind,
                            title="" if title is None else title, dpi=dpi)
        self._cache = {}

    def __repr__(self):
        return f"<fieldplot.Page: {len(self.lines)} lines, tilt {self.tilt:g}>"

    def save(self, path):
        """Writes the page to `path`, in the format of its extension (.ps,
        .pdf, .svg, .png); the file takes its name only when complete."""
        draw_page(path, self.lines, self.tilt, self.label, self.quantity, **self.options)

    def _render(self, extension):
        if extension not in self._cache:
            # Drawn in memory: the name only chooses the format.
            files = _core.render_lines("page" + extension, self.lines, self.tilt, self.label,
                                       self.quantity, _options(**self.options))
            self._cache[extension] = files[0]
        return self._cache[extension]

    def png(self):
        """The page as PNG bytes."""
        return self._render(".png")

    def svg(self):
        """The page as SVG text."""
        return self._render(".svg").decode("utf-8")

    def pdf(self):
        """The page as PDF bytes."""
        return self._render(".pdf")

    def postscript(self):
        """The page as PostScript bytes."""
        return self._render(".ps")

    def _repr_png_(self):
        return self.png()

    def _repr_svg_(self):
        return self.svg()


from . import calendar  # noqa: E402  (after the names it uses)
