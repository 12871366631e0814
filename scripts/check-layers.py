#!/usr/bin/env python3
"""The layers, checked: every folder under src/ may include only its own
headers and those of the layers below it, and link only those.

    scripts/check-layers.py [ROOT]   (ROOT holds src/; the repository by default)

Every library exports src/ as its include root, so the compiler alone would
let a model include a view. This reads every #include of src/ (quoted,
angled or relative, and the generated <layer>_assets.h headers) and every
tarnel_library/target_link_libraries list of src/*/CMakeLists.txt, and
prints each that reaches a layer not below its own, or an outside library
its row does not name, as `path:line: rule`. Exit status 1 when there is any.
"""
import os
import re
import sys

# What each layer may use directly. "Below" is what these reach, step by step:
# views may include ctx because kit, which views uses, does. An outside
# library is used only by the layers that name it: handlers reach Boost only
# through http's own headers.
MAY_USE = {
    "ctx": [],
    "http": ["ctx", "Boost"],
    "kit": ["ctx", "nlohmann-json"],
    "models": ["nlohmann-json"],
    "components": ["kit", "models"],
    "layouts": ["kit", "components"],
    "views": ["kit", "layouts", "components", "models"],
    "htmx": ["http", "ctx"],
    "handlers": ["http", "htmx", "views", "models"],
    "tarnel": ["http", "htmx", "handlers"],
    "cmd/server": ["tarnel", "http"],
}
# Libraries outside the project, by the first folder of their headers and by
# the prefix of their CMake targets.
EXTERNAL_HEADERS = {"boost": "Boost", "nlohmann": "nlohmann-json"}
EXTERNAL_TARGETS = {"Boost::": "Boost", "nlohmann_json::": "nlohmann-json"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
LINK_CALL = re.compile(r"\b(tarnel_library|target_link_libraries)\s*\(([^)]*)\)")
SOURCE = re.compile(r"\.(h|hpp|cpp|cc)$")


def below(layer):
    seen, todo = set(), list(MAY_USE[layer])
    while todo:
        name = todo.pop()
        if name not in seen:
            seen.add(name)
            todo.extend(MAY_USE.get(name, []))
    return seen


def rule(layer):
    used = ", ".join(MAY_USE[layer]) or "std only"
    return f"{layer} may use {used}"


def layer_of(parts):
    """The layer a path under src/ (as its parts) belongs to, or None."""
    if not parts:
        return None
    if parts[0] == "cmd":
        return "cmd/server"
    return parts[0]


def included_layer(src, here, kind, path):
    """The layer or outside library that `#include <kind>path<kind>` in the
    folder `here` reaches, or None (the standard library, unknown names)."""
    parts = path.split("/")
    if kind == '"':
        # Quoted includes look beside the including file first.
        beside = os.path.normpath(os.path.join(here, path))
        if os.path.exists(beside):
            rel = os.path.relpath(beside, src)
            return None if rel.startswith("..") else layer_of(rel.split(os.sep))
        if len(parts) == 1:
            generated = re.fullmatch(r"(\w+)_assets\.h", path)
            return generated.group(1) if generated else None
    if parts[0] in EXTERNAL_HEADERS:
        return EXTERNAL_HEADERS[parts[0]]
    if len(parts) > 1 and (parts[0] in MAY_USE or parts[0] == "cmd"):
        return layer_of(parts)
    return None


def check(root):
    src = os.path.join(root, "src")
    problems = []

    def allowed(layer, used):
        if used in EXTERNAL_TARGETS.values():
            return used in MAY_USE[layer]
        return used == layer or used in below(layer)

    def refusal(layer, used):
        if used in EXTERNAL_TARGETS.values():
            return f"only the layers that name {used} use it ({rule(layer)})"
        return f"{used} is not below {layer} ({rule(layer)})"

    for here, dirs, files in os.walk(src):
        dirs.sort()
        rel_dir = os.path.relpath(here, src)
        layer = None if rel_dir == "." else layer_of(rel_dir.split(os.sep))
        for name in sorted(files):
            path = os.path.join(here, name)
            shown = os.path.relpath(path, root)
            if layer is None or (layer not in MAY_USE and not SOURCE.search(name)):
                continue
            if layer not in MAY_USE:
                problems.append(f"{shown}:1: folder {layer} is not in the layer table")
                continue
            if name == "CMakeLists.txt":
                text = open(path, encoding="utf-8").read()
                for call in LINK_CALL.finditer(text):
                    start = call.start(2)
                    # The first name is the target itself.
                    for token in list(re.finditer(r"\S+", call.group(2)))[1:]:
                        value = token.group(0)
                        used = next((lib for prefix, lib in EXTERNAL_TARGETS.items()
                                     if value.startswith(prefix)), value)
                        known = used in MAY_USE or used in EXTERNAL_TARGETS.values()
                        if known and not allowed(layer, used):  # not PUBLIC, Threads::Threads...
                            line = text.count("\n", 0, start + token.start()) + 1
                            problems.append(f"{shown}:{line}: links {value}: "
                                            f"{refusal(layer, used)}")
                continue
            if not SOURCE.search(name):
                continue
            with open(path, encoding="utf-8") as f:
                for number, text in enumerate(f, 1):
                    m = INCLUDE.match(text)
                    if not m:
                        continue
                    used = included_layer(src, here, m.group(1), m.group(2))
                    if used is not None and not allowed(layer, used):
                        problems.append(f"{shown}:{number}: includes {m.group(2)}: "
                                        f"{refusal(layer, used)}")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    problems = check(os.path.normpath(root))
    for p in problems:
        print(p)
    if problems:
        return 1
    print("layers: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
