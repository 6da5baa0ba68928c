"""`pip install .` builds in the tree VORNIX_BUILD_DIR names only when that tree was configured from
this source folder, and refuses editable installs; both before anything is built."""
import os
import pathlib
import subprocess
import sys

import pytest

SOURCE = pathlib.Path(__file__).resolve().parents[3]


def setup_py(tree, *command):
    env = {**os.environ, "VORNIX_BUILD_DIR": str(tree)}
    return subprocess.run([sys.executable, "setup.py", *command], cwd=SOURCE, env=env,
                          capture_output=True, text=True, timeout=120)  # under 1 s of work idle


@pytest.mark.parametrize("home, project_source, accepted", [
    ("{source}", "{source}", True),
    ("{link}", "{link}", True),  # the same folder reached through a symbolic link
    ("{elsewhere}", "{elsewhere}", False),
    ("{source}", "{elsewhere}", False),
    ("{source}", None, True),  # a tree of another project's settings: CMake's own entry decides
    (None, "{source}", False),  # a cache that does not say where it came from
])
def test_a_tree_configured_from_another_folder_is_refused(tmp_path, home, project_source, accepted):
    (tmp_path / "link").symlink_to(SOURCE)
    (tmp_path / "elsewhere").mkdir()
    places = {"source": SOURCE, "link": tmp_path / "link", "elsewhere": tmp_path / "elsewhere"}
    tree = tmp_path / "tree"
    tree.mkdir()
    entries = [f"CMAKE_HOME_DIRECTORY:INTERNAL={home.format(**places)}" if home else "CMAKE_BUILD_TYPE:STRING=Release",
               f"vornix_geometry_SOURCE_DIR:STATIC={project_source.format(**places)}" if project_source else ""]
    (tree / "CMakeCache.txt").write_text("# a cache\n" + "\n".join(entries) + "\n")
    done = setup_py(tree, "--name")
    if accepted:
        assert done.returncode == 0 and done.stdout.strip() == "vornix_geometry", done.stderr
    elif home:
        assert done.returncode != 0
        assert f"The build tree {tree} was configured from the source folder {places['elsewhere']}," in done.stderr
        assert f"not from {SOURCE}, the one being installed" in done.stderr
    else:
        assert done.returncode != 0
        assert f"The build tree {tree} does not say which source folder it was configured from" in done.stderr
        assert f"so it may not be {SOURCE}" in done.stderr


def test_an_unconfigured_tree_is_accepted(tmp_path):
    done = setup_py(tmp_path, "--name")
    assert done.returncode == 0 and done.stdout.strip() == "vornix_geometry", done.stderr


@pytest.mark.parametrize("command", [["develop"], ["editable_wheel", "--dist-info-dir", "x"]])
def test_editable_installs_are_refused_before_anything_is_written(tmp_path, command):
    done = setup_py(tmp_path, *command)
    assert done.returncode != 0
    assert "cannot be installed in editable mode" in done.stderr
    assert "pip install --no-build-isolation ." in done.stderr
    assert list(tmp_path.iterdir()) == []


def test_files_left_by_an_earlier_install_are_not_packed_again(tmp_path):
    built = tmp_path / "setuptools" / "lib" / "vornix_geometry"
    built.mkdir(parents=True)
    (built / "removed_since.pyi").write_text("")
    done = setup_py(tmp_path, "build_py", "--build-lib", str(tmp_path / "setuptools" / "lib"))
    assert done.returncode == 0, done.stderr
    assert sorted(p.name for p in built.iterdir()) == ["__init__.pyi", "projection.pyi", "py.typed", "utils.pyi"]
