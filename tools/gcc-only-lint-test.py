#!/usr/bin/env python3
"""gcc-only-lint-test.py - gcc-only-lint.py against GCC itself (CTest's test "gcc_only_lint").

Every case is a small test file. GCC 12 compiles it as a unity batch does (included by another
file, -fsyntax-only -Wall), and the warnings it gives, by name, are what the lint must find: no
more and no less. So the lint's rules are held to the compiler they stand in for, and a case
where the two part shows which one. Without g++ the test skips (77).
"""

import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True

CASES = [
    ("an unbraced if around an assertion", """
TEST(A, B) {
  int a = 1;
  if (a == 1) EXPECT_EQ(a, 1);
}"""),
    ("through a loop, over two lines", """
TEST(A, B) {
  for (int i = 0; i < 2; ++i)
    if (i > 0)
      ASSERT_TRUE(i) << "i " << i;
}"""),
    ("braced, with an else of its own, in a comment or a text", """
TEST(A, B) {
  int a = 1;
  if (a == 1) {
    EXPECT_EQ(a, 1);
  }
  if (a == 2) EXPECT_EQ(a, 2); else EXPECT_NE(a, 2);
  // if (a) EXPECT_TRUE(a);
  const char* text = "if (a) EXPECT_TRUE(a);";
  EXPECT_TRUE(text != nullptr);
}"""),
    ("a fixture in the anonymous namespace, its tests outside", """
namespace {
class Fixture : public ::testing::Test {};
}  // namespace
TEST_F(Fixture, Runs) {}"""),
    ("fixture and tests in the anonymous namespace, a local class", """
namespace {
struct Item { int value = 0; };
class Fixture : public ::testing::Test {};
TEST_F(Fixture, Runs) {
  struct Row { Item item; };
  EXPECT_EQ(Row{}.item.value, 0);
}
}  // namespace
TEST(Other, Runs) {}"""),
    ("a base and a field of an anonymous type, also through an alias", """
namespace {
struct Hash { unsigned long operator()(int key) const { return key; } };
using Table = std::unordered_map<int, int, Hash>;
struct Base {};
}  // namespace
struct Holder { Table table; };
struct Derived : public Base { int value = 0; };
struct Caller { void Take(Table& table); int Count(Hash hash) const; };"""),
    ("a member function that returns an anonymous type, a nested class's fields", """
namespace {
struct Columns { bool filled = false; };
}  // namespace
struct Builder {
  class Sweep;
};
class Builder::Sweep {
  Columns FilledColumns() const;
  const Columns* Copy() const;
  int count = 0;
};"""),
]

PRELUDE = "#include <gtest/gtest.h>\n#include <unordered_map>\n"
WARNINGS = ("-Wdangling-else", "-Wsubobject-linkage")


def load_lint():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gcc-only-lint.py")
    spec = importlib.util.spec_from_file_location("gcc_only_lint", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def gcc_warnings(folder, source):
    """The warning names GCC gives for the source included by another file, one per line warned."""
    with open(os.path.join(folder, "case.cpp"), "w", encoding="utf-8") as file:
        file.write(source)
    with open(os.path.join(folder, "batch.cpp"), "w", encoding="utf-8") as file:
        file.write('#include "case.cpp"\n')
    run = subprocess.run(["g++", "-std=c++20", "-Wall", "-Wextra", "-fsyntax-only", "batch.cpp"], cwd=folder,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0:
        raise RuntimeError(f"g++ did not compile the case:\n{run.stdout}")
    found = set()
    for line in run.stdout.splitlines():
        for warning in WARNINGS:
            if line.startswith("case.cpp:") and f"[{warning}]" in line:
                found.add((int(line.split(":")[1]), warning))
    return sorted(found)


def main():
    if shutil.which("g++") is None:
        print("gcc-only-lint-test: skipped, no g++")
        return 77
    lint = load_lint()
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for name, body in CASES:
            source = PRELUDE + body.lstrip("\n") + "\n"
            path = os.path.join(folder, "case.cpp")
            expected = gcc_warnings(folder, source)
            found = sorted({(line, text.split(":")[0]) for line, text in lint.lint(path)})
            if found != expected:
                failures += 1
                print(f"gcc-only-lint-test: {name}: GCC warns at {expected}, the lint finds {found}",
                      file=sys.stderr)
            else:
                print(f"passed   {name}: {len(expected)} findings, as GCC's")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
