"""Builds the package with the project's CMake build (the extension module and the shared
library beside it) and hands setuptools the finished folder."""

import os
import pathlib
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build_dir = pathlib.Path(self.build_temp).resolve() / "cmake"
        subprocess.run(
            [
                "cmake", "-S", str(ROOT), "-B", str(build_dir), "-G", "Ninja",
                "-DCMAKE_BUILD_TYPE=Release", "-DVORMI_PYTHON=ON", "-DVORMI_TESTS=OFF",
                f"-DPython3_EXECUTABLE={sys.executable}",
            ],
            check=True,
        )
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "2")
        subprocess.run(
            ["cmake", "--build", str(build_dir), "-j", jobs, "--target", "vormitessan_python"],
            check=True,
        )
        built = build_dir / "python" / "vormitessan"
        target = pathlib.Path(self.get_ext_fullpath(ext.name)).parent
        target.mkdir(parents=True, exist_ok=True)
        for item in built.iterdir():
            if item.name != "__pycache__":
                shutil.copy2(item, target / item.name)


setup(
    packages=["vormitessan"],
    package_data={"vormitessan": ["*.pyi", "py.typed"]},
    ext_modules=[Extension("vormitessan._vormitessan", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    zip_safe=False,
)
