#!/usr/bin/env python3
# startup-order.py - writes the list of the code an empty script runs, for orbisk's link.
#
#   runtime/script/tools/startup-order.py <orbisk> [<output>]
#
# Runs <orbisk> on an empty script under callgrind, finds each function it ran in the link map
# the build writes beside the runner (<orbisk>.map, an input section per function: the build
# compiles with -ffunction-sections) and writes those input sections (default:
# runtime/script/tools/orbisk-startup.ld), one linker-script line each, which the runner's link
# places at the head of .text. A start then reads its code from a few neighbouring pages instead
# of one or two in each of dozens of places over the runner's code; each page of code the start
# reaches first is a page fault.
#
# Run it again after changes to what a start runs (new built-ins, classes or start-up steps):
# a name that no longer exists matches nothing and costs nothing, a new function is only placed
# with the rest of the code. Needs valgrind, nm and python3.
import bisect
import os
import re
import subprocess
import sys
import tempfile

# Input sections that are a whole object's code (archive members built without function
# sections, such as libgcc's) are named with their archive and member; every other section is
# named alone, so that the script still matches after files are merged (unity builds) or moved.
PLAIN_CODE = {".text", ".text.startup", ".text.unlikely", ".text.hot"}


def executed_functions(orbisk):
    """The names of the functions of orbisk that an empty script runs, in callgrind's order."""
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "empty.b")
        with open(script, "w"):
            pass
        profile = os.path.join(work, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no",
                        "--callgrind-out-file=" + profile, orbisk, script],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # callgrind names an object or a function in full the first time ("fn=(12) name") and by
        # its number after that ("fn=(12)").
        entry = re.compile(r"^(c?ob|c?fn)=\((\d+)\)(?: (.*))?$")
        objects, functions, names = {}, {}, {}
        current = None
        binary = os.path.realpath(orbisk)
        with open(profile) as lines:
            for line in lines:
                match = entry.match(line.rstrip("\n"))
                if match is None:
                    continue
                kind, number, name = match.groups()
                table = objects if kind.endswith("ob") else functions
                if name is not None:
                    table[number] = name
                if kind == "ob":
                    current = os.path.realpath(objects[number])
                elif kind == "fn" and current == binary:
                    names.setdefault(functions[number], None)
        return list(names)


def code_sections(map_file):
    """The input sections of the output sections .text*, as (start, size, section, file)."""
    sections = []
    with open(map_file) as lines:
        text = lines.read().split("\n")
    start = next(i for i, line in enumerate(text) if line.startswith("Linker script and memory map"))
    inside = False
    # A long section name stands on a line of its own, with its address, size and file below it.
    pending = None
    for line in text[start:]:
        if re.match(r"^\.\S", line):
            inside = line.split()[0].startswith(".text")
            pending = None
            continue
        if not inside:
            continue
        whole = re.match(r"^ (\.text\S*)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if whole:
            sections.append((int(whole.group(2), 16), int(whole.group(3), 16), whole.group(1), whole.group(4)))
            pending = None
            continue
        alone = re.match(r"^ (\.text\S*)\s*$", line)
        if alone:
            pending = alone.group(1)
            continue
        rest = re.match(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if rest and pending is not None:
            sections.append((int(rest.group(1), 16), int(rest.group(2), 16), pending, rest.group(3)))
        pending = None
    sections.sort()
    return sections


def function_addresses(orbisk):
    """Every code symbol's addresses (a local name may stand for functions of several files)."""
    listing = subprocess.run(["nm", "--defined-only", orbisk], check=True, capture_output=True, text=True)
    addresses = {}
    for line in listing.stdout.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] in "tTwWiI":
            addresses.setdefault(fields[2], []).append(int(fields[0], 16))
    return addresses


def section_pattern(section, origin):
    if section not in PLAIN_CODE:
        return "*(" + section + ")"
    # "../libgcc.a(_popcountsi2.o)" or "CMakeFiles/orbisk.dir/orbisk.cpp.o"
    member = re.match(r"^(.*)\((.*)\)$", origin)
    if member:
        return "*" + os.path.basename(member.group(1)) + ":" + member.group(2) + "(" + section + ")"
    return "*" + os.path.basename(origin) + "(" + section + ")"


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: startup-order.py <orbisk> [<output>]")
    orbisk = sys.argv[1]
    output = sys.argv[2] if len(sys.argv) == 3 else os.path.join(os.path.dirname(__file__), "orbisk-startup.ld")
    sections = code_sections(orbisk + ".map")
    starts = [section[0] for section in sections]
    addresses = function_addresses(orbisk)
    patterns = {}
    for function in executed_functions(orbisk):
        for address in addresses.get(function, []):
            at = bisect.bisect_right(starts, address) - 1
            if at >= 0 and sections[at][0] <= address < sections[at][0] + sections[at][1]:
                patterns.setdefault(section_pattern(sections[at][2], sections[at][3]), None)
    with open(output, "w") as script:
        script.write("/* orbisk-startup.ld - the input sections of the code an empty script runs, which\n"
                     "   orbisk's link puts first in .text (written by startup-order.py; run it again,\n"
                     "   do not edit). */\n")
        for pattern in patterns:
            script.write(pattern + "\n")
    print(f"{output}: {len(patterns)} input sections", file=sys.stderr)


if __name__ == "__main__":
    main()
