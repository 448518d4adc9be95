#!/usr/bin/env python3
"""Fails when the modules of platform/ include each other in a cycle.

A module is a header with its source file (platform/widgets/Form.h + Form.cpp). The only cycle allowed
is a class with its own view: the view is made for the class and the class owns the view.
"""
import re
import sys
from pathlib import Path

ALLOWED = [{"platform/widgets/ListBox", "platform/widgets/ListBoxView"}]


def module_graph(root):
    graph = {}
    for path in sorted((root / "platform").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        module = str(path.relative_to(root).with_suffix(""))
        edges = graph.setdefault(module, set())
        for included in re.findall(r'^\s*#\s*include\s*"(platform/[^"]+)\.h"', path.read_text(), re.M):
            if included != module:
                edges.add(included)
    return graph


def cycles(graph):
    """The strongly connected components of more than one module (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(module):
        index[module] = low[module] = len(index)
        stack.append(module)
        on_stack.add(module)
        for other in graph.get(module, ()):
            if other not in graph:
                continue
            if other not in index:
                visit(other)
                low[module] = min(low[module], low[other])
            elif other in on_stack:
                low[module] = min(low[module], index[other])
        if low[module] == index[module]:
            component = set()
            while True:
                other = stack.pop()
                on_stack.discard(other)
                component.add(other)
                if other == module:
                    break
            if len(component) > 1:
                found.append(component)

    sys.setrecursionlimit(10000)
    for module in graph:
        if module not in index:
            visit(module)
    return found


def main():
    root = Path(sys.argv[1])
    bad = [c for c in cycles(module_graph(root)) if c not in ALLOWED]
    for component in bad:
        print("modules of platform/ that include each other:", " ".join(sorted(component)))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
