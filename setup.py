"""Builds the compiled core of the Python package fieldplot with CMake.

The package's metadata is in pyproject.toml; the version is the project's,
read from CMakeLists.txt. The extension fieldplot._core is the CMake target
fieldplot_python, built (without the tests) in build/pip/cmake and copied
into the package. Offline: everything comes from the system (CMake, a C++20
compiler, pybind11, the numpy and Python headers, CLI11). With
FIELDPLOT_CMAKE_BUILD_DIR set, the module is built in that CMake build
directory instead (an existing build: only what changed is compiled).
"""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(fieldplot VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        given = os.environ.get("FIELDPLOT_CMAKE_BUILD_DIR")
        build = Path(given) if given else ROOT / "build" / "pip" / "cmake"
        build.mkdir(parents=True, exist_ok=True)
        configure = ["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                     "-DFIELDPLOT_TESTS=OFF", "-DFIELDPLOT_PYTHON=ON",
                     f"-DPython3_EXECUTABLE={sys.executable}"]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        if not given:
            subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 1))
        subprocess.run(["cmake", "--build", str(build), "--target", "fieldplot_python", "-j", jobs],
                       check=True)
        built = sorted((build / "python" / "fieldplot").glob("_core*.so"))
        if not built:
            raise RuntimeError("the CMake build made no fieldplot/_core*.so: is pybind11-dev installed?")
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[-1], target)


setup(
    version=project_version(),
    ext_modules=[Extension("fieldplot._core", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": "build/pip"}},
)
