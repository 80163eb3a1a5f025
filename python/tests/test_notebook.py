"""A page in a notebook: drawn in memory, shown by Jupyter, saved in any
format; the example notebook runs from top to bottom."""

import os
import shutil
import subprocess

import numpy as np
import pytest

import fieldplot
from conftest import ROOT, ghostscript_accepts, mask_clock

EXAMPLE = ROOT / "examples" / "FL_BXZ_160160160_m20_AKp.dat"


@pytest.fixture(scope="module")
def lines():
    return fieldplot.read_field_lines(EXAMPLE)


def test_a_page_writes_nothing_until_saved(tmp_path, monkeypatch, lines):
    monkeypatch.chdir(tmp_path)
    page = fieldplot.Page(lines, tilt=-20, legend=True, extent=(-10, 10, -10, 10), solar_wind=(4, -5),
                          title="From a notebook")
    png, svg = page._repr_png_(), page._repr_svg_()
    assert png.startswith(b"\x89PNG\r\n\x1a\n")
    assert svg.lstrip().startswith("<?xml") and "<svg" in svg
    assert page.pdf().startswith(b"%PDF-") and page.postscript().startswith(b"%!PS")
    assert os.listdir(tmp_path) == []
    # Saved, it is the page draw_page writes for the same settings.
    page.save("page.ps")
    fieldplot.draw_page("direct.ps", lines, tilt=-20, legend=True, extent=(-10, 10, -10, 10),
                        solar_wind=(4, -5), title="From a notebook")
    saved = (tmp_path / "page.ps").read_bytes()
    assert mask_clock(saved).replace(b"page.ps", b"direct.ps") == \
        mask_clock((tmp_path / "direct.ps").read_bytes())
    assert b"From a notebook" in saved
    ghostscript_accepts(tmp_path / "page.ps")
    page.save(tmp_path / "page.png")
    assert (tmp_path / "page.png").read_bytes()[:8] == png[:8]


def test_a_page_from_a_file_is_titled_with_its_name(lines):
    page = fieldplot.Page(EXAMPLE, tilt=-20)
    assert len(page.lines) == len(lines)
    assert b"FL_BXZ_160160160_m20_AKp.dat" in page.postscript()
    with pytest.raises(fieldplot.StopError, match="the tilt 120.000000 is not a tilt"):
        fieldplot.Page(lines, tilt=120).png()


@pytest.mark.slow
def test_the_example_notebook_runs(tmp_path):
    jupyter = shutil.which("jupyter")
    if jupyter is None or subprocess.run([jupyter, "nbconvert", "--version"],
                                         capture_output=True).returncode != 0:
        pytest.skip("jupyter nbconvert is not installed (jupyter-nbconvert, python3-ipykernel)")
    notebook = tmp_path / "page.ipynb"
    shutil.copy(ROOT / "examples" / "fieldplot_page.ipynb", notebook)
    env = dict(os.environ, PYDEVD_DISABLE_FILE_VALIDATION="1")
    p = subprocess.run([jupyter, "nbconvert", "--to", "notebook", "--execute", str(notebook),
                        "--output", "run.ipynb", "--ExecutePreprocessor.timeout=240"],
                       capture_output=True, text=True, env=env, timeout=300, cwd=tmp_path)
    assert p.returncode == 0, p.stderr
    import nbformat

    run = nbformat.read(str(tmp_path / "run.ipynb"), as_version=4)
    outputs = [o for c in run.cells if c.cell_type == "code" for o in c.outputs]
    assert not [o for o in outputs if o.output_type == "error"]
    shown = [o for o in outputs if "image/png" in o.get("data", {})]
    assert len(shown) == 1 and "image/svg+xml" in shown[0].data
    assert sorted(os.listdir(tmp_path)) == ["page.ipynb", "run.ipynb"]
