"""CONTRIBUTING.md's map of the operations, held to the code: for every operation the module
registers, the row names the file that registers it, the C functions it reaches through the
binding's wrappers, the engine file that does the work (on the path from the C function's body),
the header whose contract the caller reads, and the test files that call it."""
import collections
import re

import pytest

from source_reading import ROOT, code_of

OPERATIONS = ROOT / "src" / "python" / "operations"
ENGINE = ROOT / "engine" / "src"
TESTS = ROOT / "tests"

# The operations files register these too; they are the datum transformation catalogue, its
# members and its settings, not operations on geometries.
NOT_OPERATIONS = re.compile(r"^(DatumTransformation\.|\w*_tarnel_dir$|get_transformations$)")


def map_rows():
    text = (ROOT / "CONTRIBUTING.md").read_text()
    section = text[text.index("## Where each operation lives"):]
    section = section[:section.index("\n## ", 1)]
    rows = {}
    for line in section.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 6 or not cells[0].startswith("`"):
            continue
        name = cells[0].split("`")[1].removeprefix("projection.")
        rows[name] = [re.findall(r"`([^`]+)`", c) for c in cells[1:]]
    return rows


def registered():
    """Each registered name (`Geometry.x` for a method) and the operations file registering it."""
    out = {}
    for cpp in OPERATIONS.glob("*.cpp"):
        for name in re.findall(r'binding::Params k\w+\{\s*"([^"]+)"', cpp.read_text()):
            if not NOT_OPERATIONS.match(name):
                out[name] = cpp.name
    return out


def definitions(code):
    """The functions defined in the file's namespaces: name -> their bodies."""
    out = collections.defaultdict(list)
    for m in re.finditer(r"^[A-Za-z][^\n;=]*?\b(\w+)\s*\((?=[^;{]*\)\s*(const\s*)?(noexcept\s*)?\{)", code, re.M):
        start = code.find("{", m.end())
        out[m.group(1)].append(code[start:code.find("\n}", start)])
    return out


def calls(body):
    return set(re.findall(r"\b(\w+)\s*\(", body))


class Engine:
    def __init__(self):
        self.defined_in = collections.defaultdict(set)
        self.called_by = collections.defaultdict(set)
        for cpp in (ENGINE / "ops").rglob("*.cpp"):
            for name, bodies in definitions(code_of(cpp.read_text())).items():
                self.defined_in[name].add(cpp.relative_to(ENGINE).as_posix())
                for body in bodies:
                    self.called_by[name] |= calls(body)
        self.c_functions = {}
        for cpp in (ENGINE / "api").glob("*.cpp"):
            defs = definitions(code_of(cpp.read_text()))
            for name, bodies in defs.items():
                if name.startswith("KX_"):
                    helpers = [b for h in calls(bodies[0]) & set(defs) for b in defs[h]]
                    self.c_functions[name] = {n for b in bodies + helpers for n in re.findall(r"ops::(\w+)\s*\(", b)}

    def files_on_path(self, c_function, depth=3):
        """The ops files defining what the C function calls, and what those call, `depth` calls deep;
        a name defined in more than one file is followed no further (it may be another's)."""
        names, files = set(self.c_functions[c_function]), set()
        for _ in range(depth):
            files |= {f for n in names for f in self.defined_in.get(n, ())}
            names = {c for n in names if len(self.defined_in.get(n, ())) == 1 for c in self.called_by[n]}
        return files


ROWS = map_rows()
ENGINE_CODE = Engine()
WRAPPERS = definitions(code_of((ROOT / "src" / "geometry" / "geometry_engine.cpp").read_text()))


def test_every_registered_operation_has_its_row_naming_its_file():
    assert {n.removesuffix(" (module)"): r[0][0] for n, r in ROWS.items()} == registered()


@pytest.mark.parametrize("name", sorted(ROWS))
def test_a_row_follows_the_calls_from_the_module_to_the_engine(name):
    (module_file,), c_functions, engine_files, headers, tests = ROWS[name]
    # The file itself and the helpers of its own layer it includes (batch_buffers.h for buffers.cpp).
    module_code = code_of((OPERATIONS / module_file).read_text())
    for helper in re.findall(r'#include "python/operations/(\w+)\.h"', (OPERATIONS / module_file).read_text()):
        if (OPERATIONS / (helper + ".cpp")).exists():
            module_code += code_of((OPERATIONS / (helper + ".cpp")).read_text())
    for c_function in c_functions:
        called = re.compile(r"\b%s\b" % c_function.removeprefix("KX_"))
        wrappers = [w for w, bodies in WRAPPERS.items() if any(called.search(b) for b in bodies)]
        assert any(re.search(r"engine::%s\b" % w, module_code) for w in wrappers), (c_function, wrappers)
    assert set(engine_files) <= set().union(*(ENGINE_CODE.files_on_path(c) for c in c_functions))
    callees = set().union(*(ENGINE_CODE.c_functions[c] for c in c_functions))
    for header in headers:
        declared = set(re.findall(r"\b(\w+)\s*\(", code_of((ENGINE / header).read_text())))
        assert declared & callees or header.removesuffix(".h") + ".cpp" in engine_files, header
    method = re.compile(r"\b%s\b" % name.split(".")[-1].removesuffix(" (module)"))
    # An engine test calls the C function, or a helper of its own named as the C function's method.
    engine_names = re.compile(r"(?<![A-Za-z])(%s)(?![A-Za-z])" % "|".join(c.rsplit("_", 1)[-1] for c in c_functions))
    for test in tests:
        assert (method if test.startswith("python/") else engine_names).search((TESTS / test).read_text()), test
