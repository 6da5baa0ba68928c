"""The build step of `pip install .`: CMake builds the Release module and engine, setuptools installs them.

The module goes into site-packages like any extension module; libcorvane.so goes to the environment's
prefix as a data file, because the module's start-up opens `<sys.prefix>/libcorvane.so` before it
searches anywhere else. Both are in the installed files' record, so `pip uninstall` removes both.

The CMake tree is `build-pip/` in the source folder unless VORNIX_BUILD_DIR names another: a tree that
is already configured (the Release tree `make release` builds, say) keeps its own settings and is only
brought up to date, so a second build of the same sources costs nothing. CMake itself honours
CMAKE_CXX_COMPILER_LAUNCHER (ccache) and CMAKE_BUILD_PARALLEL_LEVEL from the environment.
"""
import os
import subprocess
import sys
import sysconfig
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = Path(__file__).resolve().parent
TREE = Path(os.environ.get("VORNIX_BUILD_DIR") or SOURCE / "build-pip").resolve()
ENGINE = TREE / "corvane_bin" / "linux-x86_64" / "libcorvane.so"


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


setup(
    ext_modules=[Extension("vornix_geometry", sources=[])],
    # The module is one file and the engine a data file: no package carries data.
    include_package_data=False,
    cmdclass={"build_ext": CMakeBuild},
    # "" is the installation prefix itself: sys.prefix for a virtual environment. setuptools takes
    # paths relative to this folder only.
    data_files=[("", [os.path.relpath(ENGINE, SOURCE)])],
    # setuptools' own scratch folders go inside the CMake tree, clear of build/, the tree `make test` uses.
    options={"build": {"build_base": str(TREE / "setuptools")}, "egg_info": {"egg_base": str(TREE)}},
)
