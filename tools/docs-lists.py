#!/usr/bin/env python3
"""docs-lists.py - holds the lists of README.md and CONTRIBUTING.md to the tree they describe.

    docs-lists.py TARGETS_FILE

Run from the checkout's root (CTest's test "docs_lists"). TARGETS_FILE lists the build's targets,
one a line, as the root CMakeLists.txt writes them at configure time. Fails, saying which line to
add or mend, when
  - a library folder is not named in README's library list ("The libraries, one per folder") or
    its include prefix not in CONTRIBUTING's ("Libraries and include roots"), or either list names
    a folder or prefix that does not exist;
  - a part of the browser walk (PARTS, read from the walk itself) is not named in CONTRIBUTING's
    walk example as /tmp/walk/<part>, or the example names a part the walk does not have;
  - a build target of README's deliverable table ("What exists so far") is not a target of the
    build.
A library folder is a folder whose CMakeLists.txt gives a library its include root
(mekasto_include_root), and every folder of runtime/ and sizing/ with a CMakeLists.txt, which the
include-loop check treats as a library even before it has a target.
"""

import glob
import os
import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source folder

WALK_FOLDER = "sizing/shell/tests/browser"
INCLUDE_ROOT = re.compile(r"mekasto_include_root\(\s*([\w-]+)\s+([\w./-]+)")
BACKTICKED = re.compile(r"`([^`]+)`")


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def library_folders():
    """{folder: [include prefixes]} of every library folder of the tree."""
    folders = {}
    for list_file in sorted(glob.glob("**/CMakeLists.txt", recursive=True)):
        folder = os.path.dirname(list_file)
        parts = folder.split("/")
        if not folder or parts[0] == "build" or {"tests", "fuzz", "bench"} & set(parts):
            continue
        prefixes = [match.group(2) for match in INCLUDE_ROOT.finditer(read(list_file))]
        if prefixes or (len(parts) == 2 and parts[0] in ("runtime", "sizing")):
            folders[folder] = prefixes
    return folders


def paragraph_from(text, opening):
    """The line that starts with opening and the "- " list after it, up to the first line outside
    the list; None without the line."""
    lines = text.splitlines()
    for at, line in enumerate(lines):
        if line.startswith(opening):
            end = at + 1
            while end < len(lines) and (lines[end].startswith(("- ", "  ")) or not lines[end].strip() and
                                        end + 1 < len(lines) and lines[end + 1].startswith("- ")):
                end += 1
            return "\n".join(lines[at:end])
    return None


def bullet_from(text, opening):
    """The bullet of a "- " list that starts with opening, up to the next bullet or heading."""
    at = text.find("\n- " + opening)
    if at < 0:
        return None
    end = re.compile(r"\n(?:- |#)").search(text, at + 1)
    return text[at + 1:end.start() if end else len(text)]


def check_libraries(readme, contributing, problems):
    folders = library_folders()
    library_list = paragraph_from(readme, "The libraries, one per folder")
    prefix_list = bullet_from(contributing, "Libraries and include roots:")
    if library_list is None:
        problems.append("README.md has no library list (a paragraph starting 'The libraries, one per folder')")
        return
    if prefix_list is None:
        problems.append("CONTRIBUTING.md has no prefix list (a bullet starting '- Libraries and include roots:')")
        return
    named_folders = {name.rstrip("/") for name in BACKTICKED.findall(library_list)}
    named_prefixes = set(re.findall(r'"([\w./-]+)/\.\.\."', prefix_list))
    for folder, prefixes in sorted(folders.items()):
        if folder not in named_folders:
            problems.append(f"README.md's library list does not name the library folder `{folder}`: "
                            f"add what it holds to the list after 'The libraries, one per folder'")
        for prefix in prefixes:
            if prefix not in named_prefixes:
                problems.append(f"CONTRIBUTING.md's prefix list does not name \"{prefix}/...\" (the include "
                                f"prefix of {folder}/CMakeLists.txt): add it to 'Libraries and include roots'")
    for name in sorted(named_folders):
        if "/" in name and not os.path.exists(name):
            problems.append(f"README.md's library list names `{name}`, which the tree does not have")
    every_prefix = {prefix for prefixes in folders.values() for prefix in prefixes}
    for prefix in sorted(named_prefixes - every_prefix):
        problems.append(f"CONTRIBUTING.md's prefix list names \"{prefix}/...\", which no library's "
                        f"mekasto_include_root gives")


def walk_parts():
    """The part names of the browser walk, from its own table (PARTS, whichever of the walk's
    modules defines it: the program mekasto_walk.py runs its parts from it); None without it."""
    sys.path.insert(0, os.path.abspath(WALK_FOLDER))
    import mekasto_walk  # noqa: E402 (the walk's folder is on the path only now)
    parts = getattr(mekasto_walk, "PARTS", None)
    return list(parts) if parts else None


def check_walk_parts(contributing, problems):
    parts = walk_parts()
    if parts is None:
        problems.append(f"{WALK_FOLDER}/mekasto_walk.py has no part table PARTS to hold CONTRIBUTING.md's "
                        f"walk example to")
        return
    named = set(re.findall(r"/tmp/walk/([\w-]+)", contributing))
    for part in parts:
        if part not in named:
            problems.append(f"CONTRIBUTING.md's walk example does not name the walk's part '{part}': add "
                            f"/tmp/walk/{part} to the example's 'mekasto_walk.py log' command")
    for part in sorted(named - set(parts)):
        problems.append(f"CONTRIBUTING.md's walk example names /tmp/walk/{part}, a part the walk does not have")


def deliverable_targets(readme):
    """The build targets README's deliverable table names (a parenthesis names a file, not a target)."""
    section = readme.split("## What exists so far", 1)
    if len(section) < 2:
        return None
    rows = [line for line in section[1].splitlines() if line.startswith("|")]
    if not rows:
        return None
    head = [cell.strip() for cell in rows[0].strip("|").split("|")]
    if "Build target" not in head:
        return None
    column = head.index("Build target")
    targets = []
    for row in rows[2:]:
        cells = [cell.strip() for cell in row.strip("|").split("|")]
        if column < len(cells):
            targets += BACKTICKED.findall(re.sub(r"\([^)]*\)", "", cells[column]))
    return targets


def check_deliverables(readme, targets_file, problems):
    targets = set(read(targets_file).split())
    named = deliverable_targets(readme)
    if named is None:
        problems.append("README.md has no deliverable table with a 'Build target' column under '## What exists so far'")
        return
    for target in named:
        if target not in targets:
            problems.append(f"README.md's deliverable table names the build target `{target}`, which the build "
                            f"does not define")


def main(arguments):
    if len(arguments) != 1:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    readme = read("README.md")
    contributing = read("CONTRIBUTING.md")
    problems = []
    check_libraries(readme, contributing, problems)
    check_walk_parts(contributing, problems)
    check_deliverables(readme, arguments[0], problems)
    if problems:
        print("docs-lists: README.md and CONTRIBUTING.md no longer describe the tree:", file=sys.stderr)
        for problem in problems:
            print(f"  {problem}", file=sys.stderr)
        return 1
    print("docs-lists: the library, prefix, walk-part and deliverable lists describe the tree")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
