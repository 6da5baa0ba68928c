"""Every refusal an engine operation throws stands, word for word, in the contract of its header,
where a caller reads what the engine refuses: a text added to the code and not to the contract
fails here."""
import re

import pytest

from source_reading import LITERAL, ROOT, arguments, code_of, comment_prose, split_arguments

OPS = ROOT / "engine" / "src" / "ops"


def caller_worded_refusals(code):
    """The file's own [[noreturn]] helpers that throw with the message their caller gives."""
    names = set()
    for m in re.finditer(r"\[\[noreturn\]\][^(]*?\b(\w+)\s*\(", code):
        body = code[m.end():code.find("\n}", m.end())]
        thrown = re.search(r"EngineError\s*\(", body)
        if thrown and not split_arguments(arguments(body, thrown.end() - 1))[1].strip().startswith('"'):
            names.add(m.group(1))
    return names


def refusal_texts(source):
    """The message of every EngineError the file throws, and of every call of its own helpers that
    throw one; a message built from pieces gives its first piece."""
    code = code_of(source)
    throwers = "|".join(sorted({"EngineError"} | caller_worded_refusals(code)))
    for m in re.finditer(r"\b(%s)\s*\(" % throwers, code):
        literals = LITERAL.findall(arguments(code, m.end() - 1))
        if literals:
            yield literals[0]


SOURCES = sorted(p for p in OPS.rglob("*.cpp") if "EngineError" in p.read_text() or "[[noreturn]]" in p.read_text())


@pytest.mark.parametrize("source", SOURCES, ids=lambda p: str(p.relative_to(OPS)))
def test_every_refusal_stands_in_the_header(source):
    header = source.with_suffix(".h")
    contract = comment_prose(header.read_text()) if header.exists() else ""
    assert [t for t in refusal_texts(source.read_text()) if t not in contract] == []


def test_the_reading_finds_refusals_of_every_form():
    source = '''
    [[noreturn]] void refuse(int32_t code, const std::string& message) { throw model::EngineError(code, message); }
    [[noreturn]] void fixed(const char* why) { throw model::EngineError(kGeometryError, "Fixed.", why); }
    void f() {
        if (a) throw model::EngineError(model::kInvalidArgument, "Thrown.", "Why.");
        if (b) refuse(model::kGeometryError,  // a comment "Not a refusal."
                      "Through a helper.");
        fixed("Only why.");
        throw model::EngineError(kGeometryError, std::string("Built from ") + what + ".");
    }'''
    assert sorted(refusal_texts(source)) == ["Built from ", "Fixed.", "Through a helper.", "Thrown."]
