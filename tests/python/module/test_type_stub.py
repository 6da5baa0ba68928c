"""The stubs beside the module say what the module registers, and type checkers hold programs to it."""
import ast
import os
import pathlib
import re
import runpy
import subprocess
import sys

import pytest

import vornix_geometry as vg
from build_paths import BUILD, MODULE_DIR

USAGE = pathlib.Path(__file__).resolve().parent / "typed_usage"
STUB = MODULE_DIR / "vornix_geometry" / "__init__.pyi"
# What the stubs rightly say that stubtest cannot find registered, each with its reason.
ALLOWLIST = pathlib.Path(__file__).resolve().parents[3] / "src" / "python" / "stubs" / "stubtest-allowlist"
ENV = {**os.environ, "PYTHONPATH": str(MODULE_DIR)}


def run_tool(*args):
    return subprocess.run([sys.executable, "-m", *args], env=ENV, cwd=BUILD, capture_output=True, text=True)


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


def mypy_errors(*scripts):
    done = run_tool("mypy", "--strict", "--cache-dir", str(BUILD / "mypy-cache"), *map(str, scripts))
    assert done.returncode in (0, 1) and not done.stderr, done.stdout + done.stderr
    errors = {}
    for line in done.stdout.splitlines():
        found = re.match(r"(.+?):(\d+): error: (.*)", line)
        if found:
            errors.setdefault(pathlib.Path(found[1]).name, {})[int(found[2])] = found[3]
    return errors


@pytest.fixture(scope="module")
def checked():
    return mypy_errors(USAGE / "public_surface.py", USAGE / "refused_arguments.py")


def test_the_demo_surface_type_checks_and_runs(checked):
    assert "public_surface.py" not in checked, checked
    runpy.run_path(str(USAGE / "public_surface.py"))


def test_refused_arguments_are_reported_and_refused_at_run_time(checked):
    """Each line marked "refused" is an error to mypy and raises when run; no other line is an error."""
    lines = (USAGE / "refused_arguments.py").read_text().splitlines()
    marked = {number: line for number, line in enumerate(lines, 1) if "# refused" in line}
    assert checked.get("refused_arguments.py", {}).keys() == marked.keys(), checked
    preamble = "\n".join(line for line in lines if "# refused" not in line)
    for number, line in marked.items():
        names = {}
        exec(preamble, names)
        with pytest.raises((TypeError, AttributeError)):
            exec(line, names)
