#!/usr/bin/env python3
"""gcc-only-lint.py - finds the patterns GCC warns about and the clang build of ./check cannot see.

    gcc-only-lint.py [FILE...]     (without files: every tracked .h and .cpp file)

./check compiles with clang only; the release build of ./run compiles with GCC and must stay free
of warnings too. Two warnings of GCC's front end have no clang counterpart, and both come back
with nearly every new test file:
  -Wdangling-else      an unbraced `if` whose body is a GoogleTest assertion (EXPECT_..., ASSERT_...),
                       also through a `for` or `while` in between: the macro ends in a hidden
                       `else`; clang looks through the macro and says nothing.
  -Wsubobject-linkage  a class with linkage built on a type of an anonymous namespace: a TEST_F
                       (TEST_P, TYPED_TEST) outside the anonymous namespace that holds its fixture,
                       a base class, or a field whose type is such a type or an alias of one. GCC
                       gives it only for a file another file includes, which a unity batch does
                       for every source.
The file is read as tokens with comments and literals blanked, so neither can hide or fake a
finding. Each finding names file, line and the mend; exit status 1 when there is one. GCC's
optimiser warnings (-Warray-bounds, -Wrestrict) need a GCC build and are not looked for here.
"""

import os
import re
import subprocess
import sys

TOKEN = re.compile(r"[A-Za-z_]\w*|::|\S")
ASSERTION = re.compile(r"^(?:EXPECT|ASSERT)_[A-Z_0-9]+$")
NOT_AN_IF_ELSE = {"EXPECT_CALL"}  # gmock's expectations expand to a call chain, not an if/else
TEST_WITH_FIXTURE = {"TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_P", "TYPED_TEST_SUITE", "TYPED_TEST_SUITE_P"}


def blank_comments_and_literals(text):
    """The text with comments, string and character literals replaced by blanks (line ends kept),
    so that a token inside one is never read as code."""
    out = []
    at = 0
    length = len(text)
    while at < length:
        ch = text[at]
        if text.startswith("//", at):
            end = text.find("\n", at)
            end = length if end < 0 else end
            out.append(" " * (end - at))
            at = end
        elif text.startswith("/*", at):
            end = text.find("*/", at + 2)
            end = length if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[at:end]))
            at = end
        elif ch == '"' or ch == "'":
            raw = ch == '"' and re.search(r"(?:^|[^\w])(?:u8|u|U|L)?R$", text[max(0, at - 3):at])
            if raw:
                delimiter = text[at + 1:text.find("(", at)]
                end = text.find(")" + delimiter + '"', at)
                end = length if end < 0 else end + len(delimiter) + 2
            else:
                end = at + 1
                while end < length and text[end] != ch and text[end] != "\n":
                    end += 2 if text[end] == "\\" else 1
                end = min(end + 1, length)
            out.append(ch + re.sub(r"[^\n]", " ", text[at + 1:end - 1]) + ch)
            at = end
        else:
            out.append(ch)
            at += 1
    return "".join(out)


def tokens_of(text):
    """(token, line) pairs of the blanked text, preprocessor lines left out."""
    result = []
    for number, line in enumerate(text.split("\n"), start=1):
        if line.lstrip().startswith("#"):
            continue
        result += [(match.group(0), number) for match in TOKEN.finditer(line)]
    return result


def closing(tokens, at, opening="(", closing_token=")"):
    """The index of the token that closes the bracket at tokens[at]."""
    depth = 0
    for index in range(at, len(tokens)):
        if tokens[index][0] == opening:
            depth += 1
        elif tokens[index][0] == closing_token:
            depth -= 1
            if depth == 0:
                return index
    return len(tokens) - 1


def dangling_else(tokens):
    """Lines of an unbraced `if` whose body is (through loops) a GoogleTest assertion."""
    found = []
    for index, (token, line) in enumerate(tokens):
        if token != "if" or index + 1 >= len(tokens):
            continue
        at = index + 1
        if tokens[at][0] == "constexpr":
            at += 1
        if at >= len(tokens) or tokens[at][0] != "(":
            continue
        body = closing(tokens, at) + 1
        while body < len(tokens) and tokens[body][0] in ("for", "while") and body + 1 < len(tokens) and \
                tokens[body + 1][0] == "(":
            body = closing(tokens, body + 1) + 1
        if body < len(tokens) and ASSERTION.match(tokens[body][0]) and tokens[body][0] not in NOT_AN_IF_ELSE:
            # An `else` of the `if` itself after the assertion settles which `if` it belongs to.
            end = body
            depth = 0
            while end < len(tokens) and not (tokens[end][0] == ";" and depth == 0):
                depth += {"(": 1, ")": -1}.get(tokens[end][0], 0)
                end += 1
            if end + 1 < len(tokens) and tokens[end + 1][0] == "else":
                continue
            found.append((line, f"-Wdangling-else: braces around the body of this `if` ({tokens[body][0]} "
                                f"ends in an `else` of its own)"))
    return found


def subobject_linkage(tokens):
    """Lines where a class with linkage is built on a type of an anonymous namespace."""
    found = []
    anonymous_types = set()
    # The scopes open at each point: "anonymous", "namespace", "class" or "block".
    scopes = []
    statement_start = 0
    pending = None  # what the next "{" opens
    index = 0
    while index < len(tokens):
        token, line = tokens[index]
        in_anonymous = "anonymous" in scopes
        if token == "namespace" and index + 1 < len(tokens):
            pending = "anonymous" if tokens[index + 1][0] == "{" else "namespace"
        elif token in ("class", "struct") and index + 1 < len(tokens) and re.match(r"\w", tokens[index + 1][0]):
            # A definition: the name (last part of a qualified one) and then ":" or "{" before any ";".
            at = index + 1
            while at + 2 < len(tokens) and tokens[at + 1][0] == "::":
                at += 2
            name = tokens[at][0]
            end = at + 1
            if end < len(tokens) and tokens[end][0] == "final":
                end += 1
            if end < len(tokens) and tokens[end][0] in (":", "{"):
                if in_anonymous:
                    anonymous_types.add(name)
                elif tokens[end][0] == ":":
                    brace = end
                    while brace < len(tokens) and tokens[brace][0] not in ("{", ";"):
                        brace += 1
                    bases = {base for base, _ in tokens[end + 1:brace]} & anonymous_types
                    for base in sorted(bases):
                        found.append((line, f"-Wsubobject-linkage: {name} has the base {base} of an anonymous "
                                            f"namespace; put {name} in that namespace too"))
                pending = "class"
        elif token == "using" and in_anonymous and index + 2 < len(tokens) and tokens[index + 2][0] == "=":
            end = index + 3
            while end < len(tokens) and tokens[end][0] != ";":
                end += 1
            if {name for name, _ in tokens[index + 3:end]} & anonymous_types:
                anonymous_types.add(tokens[index + 1][0])
        elif token in TEST_WITH_FIXTURE and not in_anonymous and index + 2 < len(tokens) and \
                tokens[index + 1][0] == "(" and tokens[index + 2][0] in anonymous_types:
            found.append((line, f"-Wsubobject-linkage: {token}({tokens[index + 2][0]}, ...) stands outside the "
                                f"anonymous namespace of its fixture; move it inside"))
        elif token == "{":
            scopes.append(pending or "block")
            pending = None
            statement_start = index + 1
        elif token == "}":
            if scopes:
                scopes.pop()
            statement_start = index + 1
        elif token == ";":
            # A class inside a function has no linkage; GCC says nothing of its fields.
            if scopes and scopes[-1] == "class" and not in_anonymous and "block" not in scopes:
                statement = [name for name, _ in tokens[statement_start:index]]
                # A member function's declaration (a parenthesis before any "=") holds no field,
                # whatever its return type: GCC warns of bases and fields only.
                if "(" in statement and ("=" not in statement or statement.index("(") < statement.index("=")):
                    statement = []
                for position, name in enumerate(statement):
                    if name == "(":
                        break
                    if name in anonymous_types:
                        found.append((tokens[statement_start][1],
                                      f"-Wsubobject-linkage: a field of type {name}, a type of an anonymous "
                                      f"namespace, in a class outside it"))
                        break
            statement_start = index + 1
            pending = None
        index += 1
    return found


def lint(path):
    with open(path, encoding="utf-8", errors="replace") as file:
        tokens = tokens_of(blank_comments_and_literals(file.read()))
    return sorted(dangling_else(tokens) + subobject_linkage(tokens))


def main(arguments):
    files = arguments or subprocess.run(["git", "ls-files", "*.h", "*.cpp"], stdout=subprocess.PIPE, text=True,
                                        check=True).stdout.split()
    findings = [(path, line, text) for path in files if os.path.isfile(path) for line, text in lint(path)]
    for path, line, text in findings:
        print(f"{path}:{line}: {text}", file=sys.stderr)
    if findings:
        print(f"gcc-only-lint: {len(findings)} places GCC warns about (above); clang does not see them",
              file=sys.stderr)
        return 1
    print(f"gcc-only-lint: {len(files)} files free of the GCC-only patterns")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
