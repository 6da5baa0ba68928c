"""The build step of `pip install .`: CMake builds the Release module and engine, setuptools installs them.

The module goes into site-packages like any extension module; libcorvane.so goes to the environment's
prefix as a data file, because the module's start-up opens `<sys.prefix>/libcorvane.so` before it
searches anywhere else. Both are in the installed files' record, so `pip uninstall` removes both.

The CMake tree is `build-pip/` in the source folder unless VORNIX_BUILD_DIR names another: a tree that
is already configured (the Release tree `make release` builds, say) keeps its own settings and is only
brought up to date, so a second build of the same sources costs nothing. CMake itself honours
CMAKE_CXX_COMPILER_LAUNCHER (ccache) and CMAKE_BUILD_PARALLEL_LEVEL from the environment. A tree
configured from another source folder is refused: it would build and install that folder's code.

The module's types go beside it: a folder `vornix_geometry/` of stubs with the py.typed marker, which
type checkers read and the import passes over. An editable install (`pip install -e .`) is refused:
it cannot put the engine at the prefix nor keep the compiled module in step with the sources.
"""
import os
import shutil
import subprocess
import sys
import sysconfig
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext
from setuptools.command.develop import develop
from setuptools.command.editable_wheel import editable_wheel

SOURCE = Path(__file__).resolve().parent
TREE = Path(os.environ.get("VORNIX_BUILD_DIR") or SOURCE / "build-pip").resolve()
ENGINE = TREE / "corvane_bin" / "linux-x86_64" / "libcorvane.so"
STUBS = "src/python/stubs/vornix_geometry"


def cache_entry(cache, name):
    """The value of one entry of a CMakeCache.txt (NAME:TYPE=value), or None."""
    for line in cache.read_text(errors="replace").splitlines():
        key, sep, value = line.partition("=")
        if sep and key.partition(":")[0] == name:
            return value
    return None


def refuse_foreign_tree():
    """Stops when the tree was configured from another source folder: brought up to date, it would
    build that folder's code and the install would carry it under this folder's name."""
    cache = TREE / "CMakeCache.txt"
    if not cache.exists():
        return
    instead = (f"Set VORNIX_BUILD_DIR to a tree of {SOURCE}, or leave it unset to build in "
               f"{SOURCE / 'build-pip'}.")
    home = cache_entry(cache, "CMAKE_HOME_DIRECTORY")
    if home is None:
        sys.exit(f"The build tree {TREE} does not say which source folder it was configured from "
                 f"(its CMakeCache.txt has no CMAKE_HOME_DIRECTORY), so it may not be {SOURCE}. {instead}")
    # The project's own entry as well: it names the folder of this project where the tree holds it.
    for configured in (home, cache_entry(cache, "vornix_geometry_SOURCE_DIR") or home):
        if Path(configured).resolve() != SOURCE:
            sys.exit(f"The build tree {TREE} was configured from the source folder {configured}, "
                     f"not from {SOURCE}, the one being installed: it would install that folder's code. "
                     f"{instead}")


def run(*command):
    print(" ".join(str(c) for c in command), flush=True)
    subprocess.run([str(c) for c in command], check=True)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        if not (TREE / "CMakeCache.txt").exists():
            # A tree of its own builds what an install needs and no benchmark. The interpreter is
            # named by its real path: a virtual environment's link to it may go with the environment.
            run("cmake", "-S", SOURCE, "-B", TREE, "-DCMAKE_BUILD_TYPE=Release", "-DVORNIX_BENCH=OFF",
                f"-DPython3_EXECUTABLE={os.path.realpath(sys.executable)}")
        jobs = [] if "CMAKE_BUILD_PARALLEL_LEVEL" in os.environ else ["--parallel", os.cpu_count() or 1]
        run("cmake", "--build", TREE, "--target", ext.name, *jobs)
        built = TREE / "python" / (ext.name + sysconfig.get_config_var("EXT_SUFFIX"))
        if not built.exists():
            sys.exit(f"{built} was not built: the tree {TREE} is configured for another Python than {sys.executable}")
        target = Path(self.get_ext_fullpath(ext.name))
        self.mkpath(str(target.parent))
        self.copy_file(str(built), str(target))


EDITABLE_REFUSED = (
    "vornix_geometry cannot be installed in editable mode (pip install -e): its module is one compiled "
    "file and its engine a library at the environment's prefix, neither of which an editable install can "
    "keep in step with the sources or take away again. Install it with `pip install --no-build-isolation .` "
    "(again after a change), or run it from a build tree with PYTHONPATH=build/python.")


class RefuseEditable:
    """Stops the editable commands before they set anything up: `pip install -e` runs
    editable_wheel, `setup.py develop` the older develop."""

    def finalize_options(self):
        sys.exit(EDITABLE_REFUSED)

    def run(self):
        sys.exit(EDITABLE_REFUSED)


class RefuseEditableWheel(RefuseEditable, editable_wheel):
    pass


class RefuseDevelop(RefuseEditable, develop):
    pass


refuse_foreign_tree()
# setuptools packs whatever its build folder holds: a file left there by an earlier install (a stub
# since removed or renamed) would be installed again. Each run starts it afresh; the CMake build
# beside it is kept.
shutil.rmtree(TREE / "setuptools", ignore_errors=True)
setup(
    ext_modules=[Extension("vornix_geometry", sources=[])],
    # The module is one file and the engine a data file: no package carries data.
    include_package_data=False,
    cmdclass={"build_ext": CMakeBuild, "editable_wheel": RefuseEditableWheel, "develop": RefuseDevelop},
    # The stubs: a folder named as the module, with no code of its own.
    packages=["vornix_geometry"],
    package_dir={"vornix_geometry": STUBS},
    package_data={"vornix_geometry": ["*.pyi", "py.typed"]},
    # "" is the installation prefix itself: sys.prefix for a virtual environment. setuptools takes
    # paths relative to this folder only.
    data_files=[("", [os.path.relpath(ENGINE, SOURCE)])],
    # setuptools' own scratch folders go inside the CMake tree, clear of build/, the tree `make test` uses.
    options={"build": {"build_base": str(TREE / "setuptools")}, "egg_info": {"egg_base": str(TREE)}},
)
