"""Reading the types the stubs give: revealed-type texts of both checkers as one tree, the return
type the stub declares for a call, and whether a type holds a value the module gave."""
import ast
import re

import vornix_geometry as vg
from build_paths import MODULE_DIR

STUB = MODULE_DIR / "vornix_geometry" / "__init__.pyi"


def parse_type(text):
    """A type text as a tree that mypy's and pyright's texts give alike: names without their module,
    unions as sets (mypy writes Union[A, B] and Optional[A], pyright A | B, in an order of its own)."""
    tokens = re.findall(r"[\w.]+|[][,|]", text)

    def union():
        members = {atom()}
        while tokens and tokens[0] == "|":
            tokens.pop(0)
            members.add(atom())
        flat = {m for member in members for m in (member[1] if member[0] == "|" else [member])}
        return flat.pop() if len(flat) == 1 else ("|", frozenset(flat))

    def atom():
        name = tokens.pop(0).rsplit(".", 1)[-1]
        args = []
        if tokens and tokens[0] == "[":
            tokens.pop(0)
            args.append(union())
            while tokens.pop(0) == ",":
                args.append(union())
        if name in ("Union", "Optional"):
            members = args + [("None", ())] * (name == "Optional")
            return ("|", frozenset(m for a in members for m in (a[1] if a[0] == "|" else [a])))
        return (name, tuple(args))

    return union()


def describes(kind, value):
    """Whether the type tree `kind` holds `value`. The module never gives a subclass of its own
    classes, so a class matches exactly; `Geometry` holds any geometry."""
    name, args = kind
    if name == "|":
        return any(describes(member, value) for member in args)
    if name == "list":
        return type(value) is list and all(describes(args[0], item) for item in value)
    if name == "Geometry":
        return isinstance(value, vg.Geometry)
    if name == "None":
        return value is None
    return type(value).__name__ == name


class Stub:
    """The classes of the stub, with its private aliases written out."""

    def __init__(self, path=STUB):
        tree = ast.parse(path.read_text())
        self.aliases = {node.targets[0].id: ast.unparse(node.value) for node in tree.body
                        if isinstance(node, ast.Assign) and isinstance(node.targets[0], ast.Name)
                        and node.targets[0].id.startswith("_")}
        self.classes = {node.name: node for node in tree.body if isinstance(node, ast.ClassDef)}
        self.classes[None] = tree  # the module's functions

    def expand(self, text):
        while (expanded := re.sub(r"\b_\w+\b", lambda m: f"({self.aliases.get(m[0], m[0])})", text)) != text:
            text = expanded
        return text.replace("(", "").replace(")", "")

    def returns(self, cls, method, *args):
        """The return type the stub gives `cls.method` (a module function for cls None) called with
        these positional arguments: from the class itself or Geometry, and of an overload, the first
        whose parameters take the geometries among them (nothing else tells the overloads apart)."""
        for owner in (cls.__name__, "Geometry") if cls else (None,):
            found = [item for item in self.classes[owner].body
                     if isinstance(item, ast.FunctionDef) and item.name == method]
            for item in found:
                if all(accepts(parse_type(self.expand(ast.unparse(param.annotation))), arg)
                       for param, arg in zip(item.args.args[bool(cls):], args) if isinstance(arg, vg.Geometry)):
                    return parse_type(self.expand(ast.unparse(item.returns)))
            if found:
                raise AssertionError(f"no signature of {owner}.{method} takes {args}")
        raise AssertionError(f"{cls}.{method} is not in the stub")


def accepts(kind, value):
    """Whether a parameter of type `kind` takes `value`, read as the checkers read a class."""
    name, args = kind
    if name == "|":
        return any(accepts(member, value) for member in args)
    return isinstance(value, getattr(vg, name, ()))
