#!/usr/bin/env python3
# include-cycles.py - prints the include cycles inside one library folder.
#
# Reads every .h/.cpp under the library (tests/, fuzz/ and bench/ left out), follows the quoted
# includes that name the library ("catalogue/objects/X.h" resolves under runtime/), and prints the
# strongly connected components with more than one member: first between folders (a .cpp and its
# header count as one unit, and a folder's internal/ headers count as the folder's own, so "folder
# A includes folder B" means some unit of A includes a header of B), then between units. Exits 1
# when a cycle of units spans folders, so a check can call it.
#
#   tools/include-cycles.py runtime/catalogue
#
# With --check it reads a list of accepted loops and checks every library named after it: a loop
# of units across folders always fails; a loop inside one folder fails unless the list names it
# (its library and exactly its units) with a reason; a listed loop of a checked library that no
# longer exists fails too, so that the list stays true, and so does a line naming a library folder
# that is gone. Library folders are relative to the working folder, as the list names them. Exits
# 1 on any failure, 2 when the list cannot be read.
#
#   tools/include-cycles.py --check tools/include-cycles-accepted.txt platform runtime/script ...
#
# A line of the list: "library | units, blank-separated | why the units need each other"; blank
# lines and lines starting with "#" are ignored.
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SKIPPED = {"tests", "fuzz", "bench"}


def ReadUnits(libraryDir):
    runtimeDir = os.path.dirname(os.path.abspath(libraryDir))
    libraryName = os.path.basename(os.path.abspath(libraryDir))
    edges = {}
    for root, dirs, files in os.walk(libraryDir):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED)
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            unit = os.path.splitext(os.path.relpath(path, libraryDir))[0]
            with open(path, encoding="utf-8", errors="replace") as source:
                targets = edges.setdefault(unit, set())
                for included in INCLUDE.findall(source.read()):
                    if not included.startswith(libraryName + "/"):
                        continue
                    if not os.path.exists(os.path.join(runtimeDir, included)):
                        continue
                    target = os.path.splitext(included[len(libraryName) + 1 :])[0]
                    if target != unit:
                        targets.add(target)
    return edges


def StronglyConnected(edges):
    # Tarjan's algorithm with an explicit stack: include graphs are shallow, but a work list keeps
    # the script independent of Python's recursion limit.
    index, low, onStack, stack, components = {}, {}, set(), [], []
    counter = 0
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        onStack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    onStack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                    advanced = True
                    break
                if child in onStack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    onStack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    components.append(sorted(component))
    return sorted(components)


def FolderOf(unit):
    # A folder's internal/ headers belong to the folder: only its own files include them.
    folder = os.path.dirname(unit)
    if os.path.basename(folder) == "internal":
        folder = os.path.dirname(folder)
    return folder or "."


def UnitCycles(libraryDir):
    units = ReadUnits(libraryDir)
    return units, StronglyConnected(units)


def PrintCycle(units, cycle, indent):
    for unit in cycle:
        inside = sorted(t for t in units[unit] if t in cycle)
        print(f"{indent}{unit} -> {', '.join(inside)}")


class ListError(Exception):
    pass


def ReadAccepted(listPath):
    # {(library, units): line number}; a malformed line, a missing reason or a loop listed twice
    # is an error of the list itself.
    accepted = {}
    with open(listPath, encoding="utf-8") as listFile:
        for number, line in enumerate(listFile, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            fields = [field.strip() for field in text.split("|")]
            if len(fields) != 3 or not fields[0] or not fields[2]:
                raise ListError(f"{listPath}:{number}: expected 'library | units | reason'")
            library = os.path.normpath(fields[0])
            members = tuple(sorted(fields[1].split()))
            if len(members) < 2:
                raise ListError(f"{listPath}:{number}: a loop needs at least two units")
            key = (library, members)
            if key in accepted:
                raise ListError(f"{listPath}:{number}: the same loop as line {accepted[key]}")
            accepted[key] = number
    return accepted


def Check(listPath, libraries):
    try:
        accepted = ReadAccepted(listPath)
    except (OSError, ListError) as error:
        print(f"include-cycles: {error}")
        return 2
    failures = 0
    found = set()
    acceptedCount = 0
    for libraryDir in libraries:
        library = os.path.normpath(libraryDir)
        units, cycles = UnitCycles(libraryDir)
        for cycle in cycles:
            cycleFolders = sorted({FolderOf(u) for u in cycle})
            key = (library, tuple(cycle))
            if len(cycleFolders) > 1:
                failures += 1
                print(f"FAIL {library}: a loop of {len(cycle)} units across the folders "
                      f"{', '.join(cycleFolders)} (never accepted; break it):")
                PrintCycle(units, cycle, "    ")
            elif key in accepted:
                found.add(key)
                acceptedCount += 1
            else:
                failures += 1
                print(f"FAIL {library}: a loop of {len(cycle)} units in {cycleFolders[0]} that "
                      f"{listPath} does not accept:")
                PrintCycle(units, cycle, "    ")
                print(f"  break it, or accept it with the line:\n"
                      f"    {library} | {' '.join(cycle)} | <why they need each other>")
    # Lines of libraries left out of this run are not judged, unless the library is gone.
    checked = {os.path.normpath(d) for d in libraries}
    for (library, members), number in sorted(accepted.items(), key=lambda item: item[1]):
        if (library, members) in found or (library not in checked and os.path.isdir(library)):
            continue
        failures += 1
        why = "no longer exists" if library in checked else "names a library folder that does not exist"
        print(f"FAIL {listPath}:{number}: the accepted loop {library} | {' '.join(members)} {why}; "
              "delete the line (or mend it to the loop the units form now)")
    if failures:
        print(f"include-cycles: {failures} failure(s) in {len(libraries)} libraries")
        return 1
    print(f"include-cycles: {len(libraries)} libraries, {acceptedCount} accepted loops, no other loop")
    return 0


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "--check":
        return Check(sys.argv[2], sys.argv[3:])
    if len(sys.argv) != 2:
        print("usage: include-cycles.py <library folder>\n"
              "       include-cycles.py --check <accepted list> <library folder>...", file=sys.stderr)
        return 2
    units = ReadUnits(sys.argv[1])
    folders = {}
    for unit, targets in units.items():
        folderTargets = folders.setdefault(FolderOf(unit), set())
        folderTargets.update(FolderOf(t) for t in targets if FolderOf(t) != FolderOf(unit))

    folderCycles = StronglyConnected(folders)
    print("folder cycles:", len(folderCycles))
    for cycle in folderCycles:
        print("  " + " <-> ".join(cycle))

    unitCycles = StronglyConnected(units)
    spanning = 0
    print("unit cycles:", len(unitCycles))
    for cycle in unitCycles:
        cycleFolders = sorted({FolderOf(u) for u in cycle})
        spanning += len(cycleFolders) > 1
        print(f"  {len(cycle)} units in {', '.join(cycleFolders)}:")
        PrintCycle(units, cycle, "    ")
    return 1 if spanning else 0


if __name__ == "__main__":
    sys.exit(main())
