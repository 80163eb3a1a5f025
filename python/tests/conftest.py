"""Shared fixtures of the Python module's tests: where the programs are, a
reference program for bit-for-bit values, the clock mask of the pages and
the Ghostscript check every document goes through."""

import os
import re
import shutil
import subprocess
from pathlib import Path

import numpy as np
import pytest

ROOT = Path(os.environ.get("FIELDPLOT_SOURCE_DIR", Path(__file__).resolve().parents[2]))
BIN = Path(os.environ.get("FIELDPLOT_BIN", ROOT / "build"))


def program(name):
    path = BIN / name
    if not path.exists():
        pytest.skip(f"{path} is not built")
    return str(path)


def run(args, stdin="", cwd=None):
    """Runs a program; returns (status, stdout, stderr)."""
    p = subprocess.run(args, input=stdin, capture_output=True, text=True, cwd=cwd)
    return p.returncode, p.stdout, p.stderr


_TIME = re.compile(rb"[0-9][0-9]:[0-9][0-9]:[0-9][0-9]")
_DATE = re.compile(rb"(January|February|March|April|May|June|July|August|September|October|"
                   rb"November|December) [ 0-9][0-9], [0-9]{4}")


def mask_clock(data: bytes) -> bytes:
    """The document with its clock fields masked, as the C++ tests mask them."""
    return _DATE.sub(b"Month dd, yyyy", _TIME.sub(b"hh:mm:ss", data))


def ghostscript_accepts(path):
    if shutil.which("gs") is None:
        pytest.skip("Ghostscript (gs) is not installed")
    p = subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", str(path)],
                       capture_output=True, text=True)
    assert p.returncode == 0 and "Error" not in p.stdout + p.stderr, p.stdout + p.stderr


class Reference:
    """Single calls of the C++ routines (tests/reference_values.cpp)."""

    def __init__(self):
        path = os.environ.get("FIELDPLOT_REFERENCE", str(BIN / "python" / "python_reference_values"))
        if not Path(path).exists():
            pytest.skip(f"{path} is not built")
        self.path = path

    def __call__(self, commands):
        p = subprocess.run([self.path], input="\n".join(commands) + "\n", capture_output=True,
                           text=True, check=True)
        return [np.array([float.fromhex(v) for v in line.split()[1:]])
                for line in p.stdout.splitlines() if line.startswith("result ")]


@pytest.fixture(scope="session")
def reference():
    return Reference()


def hexf(v):
    return float(np.float32(v)).hex()


def pytest_configure(config):
    config.addinivalue_line("markers", "slow: builds or runs something large (a wheel, a notebook)")
