#!/usr/bin/env python3
"""Fails when the folders under src/ include each other in a cycle.

Every '#include "folder/..."' line of a file in src/<folder>/ (or
src/ui/<folder>/, counted as "ui/<folder>") is an edge from its folder to the
included one. Prints the folder graph with -v; exit status 1 and the cycle on
standard error when there is one.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    parts = path.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "ui":
        return "ui/" + parts[1] if len(parts) > 2 else None
    return parts[0]


def build_graph(src):
    graph = {}
    for root, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(root, name)
            here = folder_of(os.path.relpath(full, src).replace(os.sep, "/"))
            if here is None:
                continue
            graph.setdefault(here, {})
            with open(full, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    there = folder_of(m.group(1))
                    if there and there != here and os.path.exists(os.path.join(src, m.group(1))):
                        graph[here].setdefault(there, "%s -> %s" % (os.path.relpath(full, src), m.group(1)))
    return graph


def find_cycle(graph):
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, {})):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    args = [a for a in sys.argv[1:] if a != "-v"]
    src = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    graph = build_graph(src)
    if "-v" in sys.argv:
        for node in sorted(graph):
            print("%s: %s" % (node, " ".join(sorted(graph[node]))))
    cycle = find_cycle(graph)
    if cycle:
        sys.stderr.write("folder include cycle: %s\n" % " -> ".join(cycle))
        for a, b in zip(cycle, cycle[1:]):
            sys.stderr.write("  %s\n" % graph[a][b])
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
