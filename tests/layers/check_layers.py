#!/usr/bin/env python3
"""Fails on an #include "..." that goes up the layer order, across folders
of one layer, or round a circle of folders. Usage: check_layers.py SOURCE_DIR"""
import os
import re
import sys

# The layers, lowest first; a folder may include its own headers and those
# of the folders in lower layers. Folders in one layer are beside each other
# and include none of each other's. analysis/engine stands apart: it
# includes nothing of ours.
LAYERS = [
    ["console", "analysis/engine"],
    ["host"],
    ["settings", "files", "terminal", "process"],
    ["commandbar"],
    ["mainmenu", "options", "editor"],
    ["analysis"],
    ["modules", "kxtext"],
    ["programs", "fuzz", "bench"],
    ["tests"],
]
# The platform services: only programs/ wires them, and the fuzzers,
# benchmarks and tests drive them; no other folder includes their headers.
SERVICES = {"files", "terminal", "process"}
APART = {"analysis/engine"}
TOP = {"programs", "fuzz", "bench", "tests"}

RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    """The layer folder a path in the tree belongs to, the longest that fits."""
    best = None
    for folder in RANK:
        if (path == folder or path.startswith(folder + "/")) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def allowed(source, target):
    if source == target:
        return True
    if source in APART:
        return False
    if target in SERVICES and source not in TOP:
        return False
    return RANK[target] < RANK[source]


def includes(root):
    for top in sorted(RANK):
        base = os.path.join(root, top)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith((".h", ".cpp", ".cc")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m:
                            yield rel, number, m.group(1)


def circle(edges):
    """A circle in the folder graph, as a list of folders, or None."""
    state = {}

    def visit(node, trail):
        state[node] = "open"
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                return trail[trail.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt, trail + [nxt])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node, [node])
            if found:
                return found
    return None


def main():
    root = sys.argv[1]
    faults = []
    edges = {}
    for rel, number, target in includes(root):
        source, to = folder_of(rel), folder_of(target)
        if to is None:
            if os.path.exists(os.path.join(root, target)):
                faults.append(f"{rel}:{number}: {target} is in no layer")
            continue
        if not allowed(source, to):
            faults.append(f"{rel}:{number}: {source} may not include {target}")
        if source != to:
            edges.setdefault(source, set()).add(to)
    found = circle(edges)
    if found:
        faults.append("folders include each other in a circle: " + " -> ".join(found))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
