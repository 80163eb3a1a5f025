"""The package as pip builds it: a wheel with the compiled core, its types
and the project's metadata, installed and imported away from the sources."""

import os
import subprocess
import sys
import zipfile

import pytest

from conftest import BIN, ROOT


@pytest.mark.slow
def test_pip_builds_a_wheel_that_installs_and_imports(tmp_path):
    if subprocess.run([sys.executable, "-m", "pip", "--version"], capture_output=True).returncode:
        pytest.skip("pip is not installed (python3-pip)")
    # The compiled core from the build the tests run in: only the packaging is new.
    env = dict(os.environ, FIELDPLOT_CMAKE_BUILD_DIR=str(BIN), PIP_NO_INDEX="1")
    env.pop("PYTHONPATH", None)
    p = subprocess.run([sys.executable, "-m", "pip", "wheel", "--no-build-isolation", "--no-deps",
                        "-w", str(tmp_path / "wheels"), str(ROOT)],
                       capture_output=True, text=True, env=env, timeout=300)
    assert p.returncode == 0, p.stdout + p.stderr
    (wheel,) = (tmp_path / "wheels").glob("fieldplot-*.whl")
    names = zipfile.ZipFile(wheel).namelist()
    for name in ("fieldplot/__init__.py", "fieldplot/calendar.py", "fieldplot/py.typed",
                 "fieldplot/_core.pyi"):
        assert name in names
    assert any(n.startswith("fieldplot/_core.") and n.endswith(".so") for n in names)
    metadata = zipfile.ZipFile(wheel).read(
        next(n for n in names if n.endswith("METADATA"))).decode()
    assert "Requires-Dist: numpy" in metadata and "Name: fieldplot" in metadata

    site = tmp_path / "site"
    p = subprocess.run([sys.executable, "-m", "pip", "install", "--no-deps", "--no-index",
                        "--target", str(site), str(wheel)], capture_output=True, text=True, env=env)
    assert p.returncode == 0, p.stdout + p.stderr
    check = ("import fieldplot; "
             "print(fieldplot.__file__); print(fieldplot.__version__); "
             "print(fieldplot.dipole_tilt('2024-06-21T12:00:00Z', degrees=True).round(1))")
    p = subprocess.run([sys.executable, "-c", check], capture_output=True, text=True,
                       env=dict(env, PYTHONPATH=str(site)), cwd=tmp_path)
    assert p.returncode == 0, p.stderr
    where, version, tilt = p.stdout.split("\n")[:3]
    assert where.startswith(str(site)) and version.count(".") == 2 and tilt == "25.8"
