"""The stubs beside the module say what the module registers, and type checkers hold programs to it:
mypy (Debian's) and pyright (the checker behind the most used editor), which read stubs differently."""
import ast
import json
import os
import pathlib
import re
import runpy
import subprocess
import sys
import typing

import pytest

import vornix_geometry as vg
from build_paths import BUILD, MODULE_DIR
from stub_types import STUB, describes, parse_type

USAGE = pathlib.Path(__file__).resolve().parent / "typed_usage"
# What the stubs rightly say that stubtest cannot find registered, each with its reason.
ALLOWLIST = pathlib.Path(__file__).resolve().parents[3] / "src" / "python" / "stubs" / "stubtest-allowlist"
ENV = {**os.environ, "PYTHONPATH": str(MODULE_DIR)}
# Installed from the npm registry by scripts/install-deps, at the version pinned there.
PYRIGHT = pathlib.Path(__file__).resolve().parents[3] / ".tools" / "node_modules" / ".bin" / "pyright"
CHECKED = [USAGE / name for name in ("public_surface.py", "refused_arguments.py", "revealed_types.py")]
STUBS = [MODULE_DIR / "vornix_geometry" / name for name in ("__init__.pyi", "projection.pyi", "utils.pyi")]


def run_tool(*args):
    return subprocess.run([sys.executable, "-m", *args], env=ENV, cwd=BUILD, capture_output=True, text=True,
                          timeout=120)  # mypy's runs take 2-3 s of work idle


def test_stubs_agree_with_the_registered_module():
    """Every class, method, property, function and enum member the module registers is in the
    stubs with the parameter names and defaults of its text signature, and nothing more."""
    done = run_tool("mypy.stubtest", "--allowlist", str(ALLOWLIST), "vornix_geometry")
    assert done.returncode == 0, done.stdout + done.stderr
    assert "no issues found in 3 modules" in done.stdout  # the two submodules as well


def test_constructors_take_the_names_of_the_class_signatures():
    """stubtest sees only the generic __new__ of each class; the class's own text signature
    names the argument that may be passed by keyword."""
    stub = ast.parse(STUB.read_text())
    declared = {}
    for node in stub.body:
        if isinstance(node, ast.ClassDef):
            for item in node.body:
                if isinstance(item, ast.FunctionDef) and item.name in ("__init__", "__new__"):
                    declared[node.name] = [a.arg for a in item.args.args[1:] + item.args.posonlyargs[1:]]
    signed = {name: getattr(vg, name).__text_signature__ for name in vg.__all__
              if isinstance(getattr(vg, name), type) and getattr(vg, name).__text_signature__}
    # Geometry's generated "()" stays in its docstring; its constructor is the one-argument factory.
    assert signed.pop("Geometry") == "()" and declared.pop("Geometry") == ["geometry"]
    assert {name: f"({', '.join(args)})" for name, args in declared.items()} == signed


def mypy_diagnostics(scripts):
    done = run_tool("mypy", "--strict", "--cache-dir", str(BUILD / "mypy-cache"), *map(str, scripts))
    assert done.returncode in (0, 1) and not done.stderr, done.stdout + done.stderr
    found = {"error": {}, "revealed": {}}
    for line in done.stdout.splitlines():
        if hit := re.match(r"(.+?):(\d+): error: (.*)", line):
            found["error"].setdefault(pathlib.Path(hit[1]).name, {})[int(hit[2])] = hit[3]
        elif hit := re.match(r'(.+?):(\d+): note: Revealed type is "(.*)"$', line):
            found["revealed"].setdefault(pathlib.Path(hit[1]).name, {})[int(hit[2])] = hit[3]
    return found


def pyright_diagnostics(scripts):
    config = BUILD / "pyright" / "pyrightconfig.json"
    config.parent.mkdir(exist_ok=True)
    config.write_text(json.dumps({"extraPaths": [str(MODULE_DIR)], "pythonVersion": "3.11",
                                  "typeCheckingMode": "strict"}))
    # The limit only catches a hang: a few files take seconds.
    done = subprocess.run([str(PYRIGHT), "--outputjson", "--pythonpath", sys.executable, "-p", str(config),
                           *map(str, scripts)], cwd=BUILD, capture_output=True, text=True, timeout=300)
    assert done.returncode in (0, 1), done.stdout + done.stderr
    found = {"error": {}, "revealed": {}}
    for diagnostic in json.loads(done.stdout)["generalDiagnostics"]:
        name, line = pathlib.Path(diagnostic["file"]).name, diagnostic["range"]["start"]["line"] + 1
        if diagnostic["severity"] == "error":
            found["error"].setdefault(name, {})[line] = diagnostic["message"]
        elif hit := re.fullmatch(r'Type of ".*" is "(.*)"', diagnostic["message"], re.S):
            found["revealed"].setdefault(name, {})[line] = hit[1]
    return found


@pytest.fixture(scope="module")
def checked():
    assert PYRIGHT.exists(), "pyright is missing: scripts/install-deps installs it"
    # mypy reads the stubs themselves in stubtest, which refuses to run on stubs it finds unsound.
    return {"mypy": mypy_diagnostics(CHECKED), "pyright": pyright_diagnostics(CHECKED + STUBS)}


def test_pyright_finds_the_stubs_sound(checked):
    """Overrides that fit the methods they override, overloads that can be told apart."""
    assert not {name: errors for name, errors in checked["pyright"]["error"].items() if name.endswith(".pyi")}


def test_the_demo_surface_type_checks_and_runs(checked):
    for checker in checked.values():
        assert "public_surface.py" not in checker["error"], checker["error"]
    runpy.run_path(str(USAGE / "public_surface.py"))


def test_refused_arguments_are_reported_and_refused_at_run_time(checked):
    """Each line marked "refused" is an error to both checkers and raises when run; no other line is an error."""
    lines = (USAGE / "refused_arguments.py").read_text().splitlines()
    marked = {number: line for number, line in enumerate(lines, 1) if "# refused" in line}
    for name, checker in checked.items():
        assert checker["error"].get("refused_arguments.py", {}).keys() == marked.keys(), (name, checker["error"])
    preamble = "\n".join(line for line in lines if "# refused" not in line)
    for number, line in marked.items():
        names = {}
        exec(preamble, names)
        with pytest.raises((TypeError, AttributeError)):
            exec(line, names)


@pytest.mark.parametrize(("mypy", "pyright"), [
    ("Union[vornix_geometry.Point, vornix_geometry.MultiPoint]", "MultiPoint | Point"),
    ("builtins.list[Union[vornix_geometry.Polyline, None]]", "list[Polyline | None]"),
    ("Union[vornix_geometry.Polyline, None]", "Polyline | None"),
    ("Union[builtins.list[vornix_geometry.Polyline], builtins.list[vornix_geometry.Polygon]]",
     "list[Polygon] | list[Polyline]"),
])
def test_both_checkers_texts_of_one_type_read_alike(mypy, pyright):
    assert parse_type(mypy) == parse_type(pyright)
    assert parse_type(pyright) != parse_type("list[Polyline | Polygon]")


def test_constructors_and_results_are_typed_as_what_they_give(checked, monkeypatch):
    """Every reveal_type in revealed_types.py: both checkers reveal the type written after it, and
    that type holds the object the line gives when run."""
    lines = (USAGE / "revealed_types.py").read_text().splitlines()
    expected = {}
    for number, line in enumerate(lines, 1):
        if hit := re.match(r"reveal_type\(.*\)  # (.*?)(?: \(mypy: (.*)\))?$", line):
            expected[number] = {"pyright": parse_type(hit[1]), "mypy": parse_type(hit[2] or hit[1])}
    for name, checker in checked.items():
        assert "revealed_types.py" not in checker["error"], checker["error"]
        revealed = {number: parse_type(text) for number, text in checker["revealed"]["revealed_types.py"].items()}
        assert revealed == {number: types[name] for number, types in expected.items()}, name

    seen = {}
    monkeypatch.setattr(typing, "reveal_type", lambda value: seen.setdefault(sys._getframe(1).f_lineno, value))
    runpy.run_path(str(USAGE / "revealed_types.py"))
    assert seen.keys() == expected.keys()
    wrong = {number: type(value).__name__ for number, value in seen.items()
             if not describes(expected[number]["pyright"], value)}
    assert not wrong, wrong
