"""The field-line plotter's libraries, with numpy arrays in and out.

Coordinates (the coordinate library, single precision, radians)
    transform(positions, from_frame, to_frame, times)
        positions (N, 3) between the frames of FRAMES at given instants
    sun_direction, dipole_direction, dipole_tilt, sun_parameters
        the Sun and the dipole at instants
    fieldplot.calendar
        leap years, days of the year, day counts, weeks

Time (the time library)
    to_datetime64, to_iso, check_iso, day_count, seconds_of_day

Field model (the gridded model and its tracer)
    Grid(path)                 a grid file loaded; .field(points), .trace(seeds)
    write_dipole_grid          the grid file make_dipole_grid writes
    footpoint_seeds            the default seeds of trace_field_lines
    write_field_lines, read_field_lines, field_line_file_name

Page (the plotter)
    draw_page(path, lines, tilt)
        the page plot_field_lines_xz draws for the same lines, in the
        format the document's name asks for

report_to(path): a block whose library reports go to a file, or nowhere.

Instants are numpy datetime64 values (or anything numpy turns into one,
such as datetime.datetime) or ISO 8601 strings in the time library's layout
(2024-03-01T12:00:00.000Z; the final "Z" may be left out): one for all
positions or one per position. The coordinate library counts whole seconds:
a fraction of a second is dropped.

Errors: a library that stops the call raises StopError with the message
the programs print and their exit status; the libraries are then usable
again (a document left open is closed, files are closed, the model's
global grid is emptied: Grid objects keep their own). Arguments of the
wrong shape or value raise ValueError.

Every call releases the GIL while it runs, on the calling thread's own
library state (its documents, files and grids): Python threads draw pages
and trace lines at once. Progress and the libraries' reports are printed
on the process's standard output, as the programs print them.
"""

import contextlib as _contextlib
import os as _os
import sys as _sys

import numpy as _np

from . import _core
from ._core import StopError

__all__ = [
    "FRAMES", "StopError", "transform", "sun_direction", "dipole_direction", "dipole_tilt",
    "sun_parameters", "to_datetime64", "to_iso", "check_iso", "day_count", "seconds_of_day",
    "Grid", "write_dipole_grid", "footpoint_seeds", "write_field_lines", "read_field_lines",
    "field_line_file_name", "draw_page", "report_to", "calendar",
]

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


# ----- Instants -----

def _is_text(times):
    if isinstance(times, (str, _np.str_)):
        return True
    if isinstance(times, _np.ndarray):
        return times.dtype.kind in "US"
    if isinstance(times, (list, tuple)) and times:
        return all(isinstance(t, (str, _np.str_)) for t in times)
    return False


def _datetimes(times):
    """The instants as a 1-D datetime64[us] array, and whether one was given."""
    if _is_text(times):
        texts = [times] if isinstance(times, (str, _np.str_)) else list(_np.asarray(times).ravel())
        texts = [str(t) if str(t).endswith("Z") else str(t) + "Z" for t in texts]
        values = _core.instants_from_iso(texts).astype("datetime64[us]")
        return values, isinstance(times, (str, _np.str_))
    values = _np.asarray(times)
    if values.dtype.kind != "M":
        try:
            values = values.astype("datetime64[us]")
        except (TypeError, ValueError):
            raise ValueError("instants are numpy datetime64 values or ISO 8601 strings") from None
    single = values.ndim == 0
    values = values.astype("datetime64[us]").ravel()
    if _np.isnat(values).any():
        raise ValueError("an instant is NaT (not a time)")
    return values, single


def _seconds(times):
    values, single = _datetimes(times)
    us = values.astype(_np.int64)
    return _np.floor_divide(us, 1_000_000), single


def _microseconds(times):
    values, single = _datetimes(times)
    return values.astype(_np.int64), single


# ----- Coordinates -----

def transform(positions, from_frame, to_frame, times):
    """Positions changed from one frame to another at the given instants.

    positions: array of shape (N, 3) or (3,), in any unit (Earth radii for
    the field model); converted to float32, the library's precision.
    from_frame, to_frame: names from FRAMES ("GSE", "gsm", ...).
    times: one instant for all positions or one per position.

    Returns a float32 array of the shape of `positions`. Each position goes
    through the library's own routine for the pair (t_gse_to_gsm, ...),
    after cp_time_param for its instant; GSE and GSEQ reach MAG and SM
    through GSM, as the library joins them. Equal instants are computed
    once. The library accepts the years 1901 to 2099 (StopError otherwise)
    and warns on standard output for the years from 2025, beyond its table
    of dipole poles.

    >>> fieldplot.transform([[1.0, 0.0, 0.0]], "GSE", "GSM", "2024-03-20T12:00:00Z")
    """
    p = _np.asarray(positions, dtype=_np.float32)
    shape = p.shape
    if shape == (3,):
        p = p.reshape(1, 3)
    if p.ndim != 2 or p.shape[1] != 3:
        raise ValueError(f"positions must be of shape (N, 3) or (3,), not {shape}")
    seconds, _ = _seconds(times)
    if len(seconds) not in (1, len(p)):
        raise ValueError(f"{len(seconds)} instants for {len(p)} positions: give one, or one per position")
    out = _core.transform(_np.ascontiguousarray(p), _frame(from_frame), _frame(to_frame), seconds)
    return out.reshape(shape)


def _parameters(times):
    seconds, single = _seconds(times)
    return _core.time_parameters(seconds), single


def _pick(table, columns, single):
    out = table[:, columns]
    return out[0] if single else out


def sun_direction(times, frame="GEI"):
    """Unit vector towards the Sun at each instant, in GEI or GEO.

    Returns float32 of shape (3,) for one instant, (N, 3) for N."""
    table, single = _parameters(times)
    columns = {"GEI": slice(0, 3), "GEO": slice(3, 6)}
    return _pick(table, columns[_geo_or_gei(frame)], single)


def dipole_direction(times, frame="GEO"):
    """Unit vector of the dipole axis (north geomagnetic pole) at each
    instant, in GEO or GEI, from the library's yearly table of poles."""
    table, single = _parameters(times)
    columns = {"GEI": slice(6, 9), "GEO": slice(9, 12)}
    return _pick(table, columns[_geo_or_gei(frame)], single)


def dipole_tilt(times, degrees=False):
    """Dipole tilt angle at each instant (the angle of the dipole axis to
    the GSM Z axis, positive towards the Sun): radians, or degrees."""
    table, single = _parameters(times)
    tilt = table[:, 12]
    if degrees:
        tilt = _np.degrees(tilt.astype(_np.float64))
    return tilt[0] if single else tilt


def sun_parameters(times):
    """Greenwich mean sidereal time and the Sun's ecliptic longitude, right
    ascension and declination, and the obliquity of the ecliptic, radians:
    a dict of arrays (of scalars for one instant)."""
    table, single = _parameters(times)
    names = ("sidereal_time", "longitude", "right_ascension", "declination", "obliquity")
    return {name: (table[0, 13 + k] if single else table[:, 13 + k]) for k, name in enumerate(names)}


def _geo_or_gei(frame):
    f = str(frame).upper()
    if f not in ("GEI", "GEO"):
        raise ValueError(f"frame {frame!r}: GEI or GEO")
    return f


# ----- Time -----

def to_datetime64(texts):
    """ISO 8601 strings (2024-03-01T12:00:00.500Z, ...Z with microseconds,
    whole seconds, or the date alone as 2024-03-01Z), read by the time
    library's decode_datiso, as numpy datetime64[us]: a scalar for one
    string, an array for several. A final "Z" left out is added."""
    values, single = _datetimes(texts if _is_text(texts) else list(texts))
    return values[0] if single else values


def to_iso(times, microseconds=False):
    """Instants as the time library writes them (encode_datiso):
    2024-03-01T12:00:00.500Z, or with microseconds 2024-03-01T12:00:00.500000Z.
    A str for one instant, a list for several."""
    us, single = _microseconds(times)
    texts = _core.iso_from_instants(us, bool(microseconds))
    return texts[0] if single else texts


def check_iso(texts):
    """Checks ISO strings as check_datiso does (every field within its
    bound); raises StopError, after the library's marked-up report on
    standard output, at the first one out of bounds."""
    texts = [texts] if isinstance(texts, str) else [str(t) for t in texts]
    _core.check_iso(texts)


def day_count(times, since=1950):
    """Days from 1950-01-01 (since=1950) or from 2000-01-01 (since=2000) to
    each instant's date, as the time library counts them (cojd50, cojd00;
    dates before 1950 raise StopError)."""
    if since not in (1950, 2000):
        raise ValueError("since is 1950 or 2000")
    us, single = _microseconds(times)
    days = _core.day_counts(us, since == 2000)
    return days[0] if single else days


def seconds_of_day(times):
    """Seconds since the start of each instant's day (codecsecdbl, double
    precision, microseconds included)."""
    us, single = _microseconds(times)
    s = _core.seconds_of_day(us)
    return s[0] if single else s


# ----- Field model -----

class Grid:
    """A grid file of the gridded field model, loaded (read_3d_grid, then
    alloc_grid1d; progress on standard output).

    Each Grid object keeps its own grid, which its calls only read:
    several grids live side by side, and threads may query one at once.

    rint: the interpolation radius, Earth radii; default the largest cell
    size, as trace_field_lines takes it.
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

        points: (N, 3) or (3,), Earth radii, GSM. Returns (B, found): B float32
        of the shape of points, NaN where the point lies outside the grid;
        found False where a component had no data around the point (that
        component is then 0)."""
        p = _np.asarray(points, dtype=_np.float32)
        single = p.shape == (3,)
        p = p.reshape(1, 3) if single else p
        if p.ndim != 2 or p.shape[1] != 3:
            raise ValueError(f"points must be of shape (N, 3) or (3,), not {_np.shape(points)}")
        b, found = self._grid.field(_np.ascontiguousarray(p), self._rint)
        return (b[0], bool(found[0])) if single else (b, found)

    def trace(self, seeds, step=0.1, r0=1.0, return_seeds=False):
        """Field lines traced from each seed, as trace_field_lines traces them.

        seeds: (N, 3), Earth radii, GSM. step: nominal step of the tracer,
        above 0 and at most 2 Earth radii. r0: radius of the inner sphere
        where the lines end.

        Returns the list of lines trace_field_lines would write for these
        seeds, one a seed in seed order, each a float32 array (n, 6) of
        X Y Z BX BY BZ: the positions and the model field there, from the
        end reached against the field, through the seed, to the end reached
        along it. A seed left with fewer than 2 points, or whose one step
        leads into the inner sphere, gives no line. With return_seeds, also
        the index of the seed of each line."""
        s = _np.asarray(seeds, dtype=_np.float32)
        if s.shape == (3,):
            s = s.reshape(1, 3)
        if s.ndim != 2 or s.shape[1] != 3:
            raise ValueError(f"seeds must be of shape (N, 3), not {_np.shape(seeds)}")
        if not 0.0 < step <= 2.0:
            raise ValueError("step must be above 0 and at most 2 Earth radii")
        if not r0 >= 0.0:
            raise ValueError("r0 must be a radius")
        lines, index = self._grid.trace(_np.ascontiguousarray(s), float(step), float(r0), self._rint)
        return (lines, index) if return_seeds else lines


def write_dipole_grid(path, cells=64, tilt=0, imf=(0.0, 0.0, 0.0)):
    """Writes the grid file make_dipole_grid writes: the Earth's dipole
    tilted by `tilt` whole degrees (-99 to 99) about Y, plus the uniform
    field `imf` (nT), at the centres of cells x cells x cells cells
    (2 to 400) over -20..20 Earth radii."""
    tilt_i, cells_i = int(tilt), int(cells)
    if tilt_i != tilt or not -99 <= tilt_i <= 99:
        raise ValueError("tilt is a whole number of degrees from -99 to 99")
    if cells_i != cells or not 2 <= cells_i <= 400:
        raise ValueError("cells is a whole number from 2 to 400")
    bx, by, bz = (float(_np.float32(v)) for v in imf)
    _core.write_dipole_grid(_os.fspath(path), cells_i, tilt_i, bx, by, bz)


def footpoint_seeds(tilt, latitudes=(30.0, 85.0, 5.0), radius=1.0):
    """The default seeds of trace_field_lines: footpoints on the sphere of
    `radius` on the noon-midnight meridian of both hemispheres, at magnetic
    latitudes FROM, TO, STEP (degrees; the magnetic equator turned by the
    tilt about Y). For each latitude: noon north, noon south, midnight
    north, midnight south. Returns float32 (N, 3)."""
    lat = [_np.float32(v) for v in latitudes]
    if len(lat) != 3 or not (0.0 <= lat[0] <= lat[1] < 90.0 and lat[2] > 0.0):
        raise ValueError("latitudes are FROM, TO, STEP with 0 <= FROM <= TO < 90 and STEP > 0")
    if not 1.0 <= radius <= 20.0:
        raise ValueError("radius is from 1 to 20 Earth radii")
    count = int(_np.floor((float(lat[1]) - float(lat[0])) / float(lat[2]) + 1.0e-3)) + 1
    return _core.footpoint_seeds(int(tilt), float(lat[0]), float(lat[2]), count, float(_np.float32(radius)))


def field_line_file_name(shape, tilt, label):
    """The name trace_field_lines gives its field-line file:
    FL_BXZ_<nx><ny><nz>_<p|m><tilt>_<label>.dat, which the plotter reads
    its tilt from."""
    nx, ny, nz = (int(v) for v in shape)
    if not all(0 <= v <= 999 for v in (nx, ny, nz)) or not -99 <= int(tilt) <= 99:
        raise ValueError("cell counts up to 999 and a tilt from -99 to 99")
    return _core.field_line_file_name(nx, ny, nz, int(tilt), str(label))


def _lines(lines):
    out = []
    for n, line in enumerate(lines, start=1):
        a = _np.ascontiguousarray(line, dtype=_np.float32)
        if a.ndim != 2 or a.shape[1] != 6:
            raise ValueError(f"field line {n}: an array of shape (n, 6) expected (X Y Z BX BY BZ), "
                             f"not {a.shape}")
        out.append(a)
    return out


def write_field_lines(path, lines):
    """Writes a field-line file as trace_field_lines writes it: for each
    line its point count, then X Y Z BX BY BZ per point, each number the
    shortest text that reads back as the same float32."""
    _core.write_field_lines(_os.fspath(path), _lines(lines))


def read_field_lines(path):
    """Reads a field-line file with the plotter's rules (a count record,
    then six values per point) into a list of float32 arrays (n, 6).
    A file the plotter would refuse raises StopError with its message."""
    return _core.read_field_lines(_os.fspath(path))


# ----- Reports -----

@_contextlib.contextmanager
def report_to(path):
    """Within the block, what the libraries print on standard output (grid
    reading, the page's report, warnings) goes to the file `path`
    (replaced), or nowhere for None; Python's own sys.stdout is untouched.

    >>> with fieldplot.report_to("grid.log"):
    ...     grid = fieldplot.Grid("grid.dat")
    """
    _sys.stdout.flush()
    _core.flush_stdout()
    target = _os.open(_os.devnull if path is None else _os.fspath(path),
                      _os.O_WRONLY | _os.O_CREAT | _os.O_TRUNC, 0o644)
    saved = _os.dup(1)
    try:
        _os.dup2(target, 1)
        yield
    finally:
        _core.flush_stdout()
        _os.dup2(saved, 1)
        _os.close(saved)
        _os.close(target)


# ----- Page -----

def draw_page(path, lines, tilt=0.0, label="", quantity="B"):
    """Draws the plotter's page: the lines coloured by field strength over
    the shaded magnetosphere, the magnetopause and bow shock, the axes, the
    caption with the tilt, the arrows and the Earth, titled with `path`.

    path: the document; its name chooses the format the figure library
    writes (".ps"; others as the library offers them) and is the title,
    as in the program. lines: a list of (n, 6) arrays X Y Z BX BY BZ (at
    most 5000 lines of 2000 points), or the name of a field-line file,
    read by the plotter's reader. tilt: dipole tilt angle, degrees.
    label: the activity label (three characters, as in a field-line file
    name). quantity: "J" multiplies the magnitudes by 50, as a "J" in a
    file name does.

    The page is the one plot_field_lines_xz draws for the same lines and
    tilt under the same output name, byte for byte but the clock fields.
    The plotter's report (phases, counts) goes to standard output.
    """
    path = _os.fspath(path)
    if isinstance(lines, (str, _os.PathLike)):
        _core.draw_file(path, _os.fspath(lines), float(tilt), str(label), str(quantity))
    else:
        _core.draw_lines(path, _lines(lines), float(tilt), str(label), str(quantity))


from . import calendar  # noqa: E402  (after the names it uses)
