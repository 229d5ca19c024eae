"""Builds lexaret._lexaret with the project's own CMake (the C++ core is one
library for every front end), then packs it with the Python files.

LEXARET_BUILD_DIR: an existing CMake build of the project to build the
module in (scripts/build.sh passes its own, so nothing is compiled twice);
otherwise a build of the core and the module alone, here.
"""
import os
import pathlib
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent.parent


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = os.environ.get("LEXARET_BUILD_DIR")
        if build:
            build = pathlib.Path(build).resolve()
        else:
            build = pathlib.Path(self.build_temp).resolve() / "cmake"
            subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                            "-DLEXARET_BUILD_UI=OFF", "-DLEXARET_BUILD_BENCH=OFF", "-DLEXARET_BUILD_TESTS=OFF",
                            "-DLEXARET_BUILD_PYTHON=ON", "-DPython3_EXECUTABLE=" + sys.executable], check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "_lexaret"], check=True)
        built = sorted((build / "python" / "lexaret").glob("_lexaret*"))
        if not built:
            raise RuntimeError(f"the module was not built in {build}")
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], target)


setup(ext_modules=[Extension("lexaret._lexaret", sources=[])], cmdclass={"build_ext": CMakeBuild})
