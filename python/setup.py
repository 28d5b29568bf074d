"""Builds the package's compiled module with the project's own CMake, from
the project's tree around this folder, and puts it beside the package's
Python: what `pip install --no-build-isolation ./python` runs."""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent


def version() -> str:
    found = re.search(r"project\(\w+ VERSION ([0-9.]+)", (ROOT / "CMakeLists.txt").read_text(encoding="utf-8"))
    if not found:
        raise RuntimeError("no version in the project's CMakeLists.txt")
    return found.group(1)


class CompiledByCMake(Extension):
    def __init__(self) -> None:
        super().__init__("tolvane._core", sources=[])


class BuildWithCMake(build_ext):
    def build_extension(self, ext: Extension) -> None:
        target = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve()
        tree = pathlib.Path(self.build_temp).resolve() / "cmake"
        generator = ["-G", "Ninja"] if shutil.which("ninja") else []
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(tree), *generator, "-DCMAKE_BUILD_TYPE=Release", "-DTOLVANE_BUILD_TESTS=OFF",
                        f"-DPython_EXECUTABLE={sys.executable}"], check=True)
        subprocess.run(["cmake", "--build", str(tree), "--target", "tolvane_python", "-j", str(os.cpu_count() or 1)], check=True)
        built = sorted((tree / "python" / "tolvane").glob("_core*.so"))
        if not built:
            raise RuntimeError("CMake built no module (are python3-dev and python3-pybind11 installed? scripts/install-deps.sh installs them)")
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built[0], target)


setup(
    version=version(),
    packages=["tolvane"],
    package_data={"tolvane": ["py.typed"]},
    ext_modules=[CompiledByCMake()],
    cmdclass={"build_ext": BuildWithCMake},
)
