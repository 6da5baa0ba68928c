"""Reading the tree's C++ as text, for the tests that hold its documentation to its code: comments
stripped, a call's arguments, its string literals."""
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')


def code_of(text):
    """The text without its comments (literals holding // are not written in this tree)."""
    return re.sub(r"/\*.*?\*/", "", re.sub(r"//[^\n]*", "", text), flags=re.S)


def arguments(code, open_paren):
    """The text between the parenthesis at `open_paren` and the one that closes it."""
    depth = 0
    for i in range(open_paren, len(code)):
        depth += {"(": 1, ")": -1}.get(code[i], 0)
        if depth == 0:
            return code[open_paren + 1:i]
    return ""


def split_arguments(args):
    parts, depth, last = [], 0, 0
    for i, c in enumerate(args):
        depth += {"(": 1, "{": 1, ")": -1, "}": -1}.get(c, 0)
        if c == "," and depth == 0:
            parts.append(args[last:i])
            last = i + 1
    return parts + [args[last:]]


def comment_prose(text):
    """The `//` comments of a file joined into one line, as a reader reads them."""
    return re.sub(r"\s+", " ", " ".join(re.findall(r"//\s?([^\n]*)", text)))
