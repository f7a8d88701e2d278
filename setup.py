"""Builds the Python package tolvia_pinyin (pip install ., pip wheel .).

The compiled part is built by the project's own CMake build, so that it has the same sources,
flags and generated headers as the library, hanzi2pinyin and the Debian package: setup.py
configures a build with only the library and the module (no window, tests or benchmarks),
builds the target tolvia_pinyin_native and copies the module into the wheel. The CMake build
stays in build-python/ (or $TOLVIA_PYTHON_BUILD_DIR), so that a second build only compiles what
changed. Needs cmake, a C++20 compiler and pybind11 (Debian: cmake, g++, python3-dev,
python3-pybind11; scripts/setup installs them); offline, pip needs --no-build-isolation to take
Debian's setuptools, wheel and pybind11 instead of downloading them.
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import sysconfig

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent
BUILD = pathlib.Path(os.environ.get("TOLVIA_PYTHON_BUILD_DIR") or ROOT / "build-python").resolve()


def version():
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(tolvia-pinyin VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        cmake_dir = BUILD / "cmake"
        configure = ["cmake", "-S", str(ROOT), "-B", str(cmake_dir), "-DCMAKE_BUILD_TYPE=Release",
                     "-DBUILD_TESTING=OFF", "-DTOLVIA_WINDOW=OFF", "-DTOLVIA_BENCH=OFF", "-DTOLVIA_PYTHON=ON",
                     f"-DPython_EXECUTABLE={sys.executable}"]
        try:
            import pybind11
        except ImportError:
            pass  # CMake looks for pybind11 in its own places (/usr/lib/cmake/pybind11)
        else:
            configure.append(f"-Dpybind11_DIR={pybind11.get_cmake_dir()}")
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(cmake_dir), "--target", "tolvia_pinyin_native",
                        "-j", str(os.cpu_count() or 1)], check=True)
        built = cmake_dir / "python" / "tolvia_pinyin" / ("_native" + sysconfig.get_config_var("EXT_SUFFIX"))
        if not built.exists():
            sys.exit(f"setup.py: the CMake build made no {built}")
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


BUILD.mkdir(parents=True, exist_ok=True)
setup(
    version=version(),
    packages=["tolvia_pinyin"],
    package_dir={"": "python"},
    package_data={"tolvia_pinyin": ["*.pyi", "py.typed"]},
    ext_modules=[Extension("tolvia_pinyin._native", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    # Out of the source tree's build/ (the CMake build of scripts/test) and of python/.
    options={"build": {"build_base": str(BUILD / "setuptools")}, "egg_info": {"egg_base": str(BUILD)}},
    zip_safe=False,
)
