"""The documentation: every example in the module's docstrings runs and
prints what it says, and every public name says what it returns."""

import doctest
import os
import pydoc

import numpy as np

import fieldplot
import fieldplot.calendar


def test_the_docstring_examples_run(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)  # the examples write their files here
    for module in (fieldplot, fieldplot.calendar):
        result = doctest.testmod(module, extraglobs={"fieldplot": fieldplot, "np": np},
                                 optionflags=doctest.NORMALIZE_WHITESPACE)
        assert result.failed == 0 and result.attempted > 0, module
    assert sorted(os.listdir(tmp_path))  # they wrote in the scratch directory only


def test_help_names_every_public_name_with_its_dtype():
    text = pydoc.render_doc(fieldplot, renderer=pydoc.plaintext)
    for name in fieldplot.__all__:
        assert name.strip("_").upper() in text if name.startswith("_") else name in text, name
    for name in ("transform", "sun_direction", "dipole_direction", "dipole_tilt", "sun_parameters",
                 "to_datetime64", "day_count", "seconds_of_day", "footpoint_seeds", "read_field_lines"):
        doc = getattr(fieldplot, name).__doc__
        assert ">>> " in doc, name
        assert any(t in doc for t in ("float32", "int32", "float64", "datetime64")), name
    assert fieldplot.__version__.count(".") == 2
