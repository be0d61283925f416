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


def main():
    if len(sys.argv) != 2:
        print("usage: include-cycles.py <library folder>", file=sys.stderr)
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
        for unit in cycle:
            inside = sorted(t for t in units[unit] if t in cycle)
            print(f"    {unit} -> {', '.join(inside)}")
    return 1 if spanning else 0


if __name__ == "__main__":
    sys.exit(main())
