#!/usr/bin/env python3
"""The layer check against a scratch copy of src/: the copy as it is passes;
each case adds one line to one file of a fresh copy, and the check then
fails naming that file, that line and the rule, or (for the allowed cases)
still passes.

    scripts/check-layers-test.py [ROOT]
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check-layers.py")

# (file under the copy's root, line added after the file's first line,
#  what the check must say about it; None when the line is allowed)
CASES = [
    # Reverse includes: a layer reaching one above it.
    ("src/models/dashboard.h", '#include "views/dashboard.h"',
     "includes views/dashboard.h: views is not below models (models may use nlohmann-json)"),
    ("src/ctx/context.h", '#include "kit/kit.h"',
     "includes kit/kit.h: kit is not below ctx (ctx may use std only)"),
    ("src/components/drawers.cpp", '#include "layouts/base.h"',
     "layouts is not below components (components may use kit, models)"),
    ("src/handlers/routes.cpp", '#include "tarnel/config.h"',
     "tarnel is not below handlers"),
    ("src/http/mux.cpp", '#include "htmx/request.h"', "htmx is not below http"),
    ("src/kit/kit.cpp", '#include "cmd/server/main.cpp"', "cmd/server is not below kit"),
    # Sideways: a layer of another branch.
    ("src/kit/kit.cpp", '#include "http/request.h"',
     "http is not below kit (kit may use ctx, nlohmann-json)"),
    ("src/views/welcome.cpp", '#include "htmx/request.h"', "htmx is not below views"),
    # The other spellings of an include.
    ("src/views/welcome.cpp", "#include <handlers/routes.h>", "handlers is not below views"),
    ("src/models/auth.cpp", '#include "../views/login.h"', "views is not below models"),
    ("src/components/charts.cpp", '#include "views_assets.h"', "views is not below components"),
    ("src/models/auth.cpp", '  #  include "views/login.h"', "views is not below models"),
    # Outside libraries where the table does not list them.
    ("src/views/welcome.cpp", "#include <boost/asio.hpp>",
     "only the layers that name Boost use it (views may use kit, layouts, components, models)"),
    ("src/handlers/routes.cpp", "#include <boost/beast/http.hpp>",
     "only the layers that name Boost use it"),
    ("src/ctx/context.cpp", "#include <nlohmann/json.hpp>", "only the layers that name nlohmann-json"),
    # A link the table does not allow.
    ("src/models/CMakeLists.txt", "target_link_libraries(models PUBLIC views)",
     "links views: views is not below models (models may use nlohmann-json)"),
    ("src/kit/CMakeLists.txt", "target_link_libraries(kit PUBLIC Boost::headers)",
     "links Boost::headers: only the layers that name Boost use it"),
    # Allowed: a layer below through the layers in between, an outside library
    # in its own row, and what is no layer.
    ("src/views/welcome.cpp", '#include "ctx/context.h"', None),
    ("src/tarnel/mount.cpp", '#include "views/welcome.h"', None),
    ("src/cmd/server/main.cpp", '#include "kit/kit.h"', None),
    ("src/http/mux.cpp", "#include <boost/asio.hpp>", None),
    ("src/models/auth.cpp", "#include <nlohmann/json.hpp>", None),
    ("src/layouts/base.cpp", '#include "layouts_assets.h"', None),
    ("src/models/auth.cpp", "#include <vector>", None),
    ("src/models/auth.cpp", '// #include "views/login.h"', None),
    ("src/views/CMakeLists.txt", "target_link_libraries(views PUBLIC ctx Threads::Threads)", None),
]


def run_check(root):
    done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def fresh_copy(repo, scratch):
    target = os.path.join(scratch, "src")
    shutil.rmtree(target, ignore_errors=True)
    shutil.copytree(os.path.join(repo, "src"), target)


def main():
    repo = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..")
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        fresh_copy(repo, scratch)
        rc, out = run_check(scratch)
        if rc != 0 or out.strip() != "layers: ok":
            failures.append(f"the copy as it is: exit {rc}\n{out}")
        # A folder that is in no row of the table.
        os.makedirs(os.path.join(scratch, "src", "extra"))
        with open(os.path.join(scratch, "src", "extra", "extra.h"), "w") as f:
            f.write("#pragma once\n")
        rc, out = run_check(scratch)
        if rc != 1 or out.strip() != "src/extra/extra.h:1: folder extra is not in the layer table":
            failures.append(f"a folder outside the table: exit {rc}\n{out}")

        for path, line, says in CASES:
            fresh_copy(repo, scratch)
            full = os.path.join(scratch, path)
            with open(full, encoding="utf-8") as f:
                lines = f.read().split("\n")
            lines.insert(1, line)
            with open(full, "w", encoding="utf-8") as f:
                f.write("\n".join(lines))
            rc, out = run_check(scratch)
            name = f"{path} + {line!r}"
            if says is None:
                if rc != 0:
                    failures.append(f"{name}: refused, and is allowed\n{out}")
                continue
            complaints = out.strip().split("\n")
            if rc != 1 or len(complaints) != 1:
                failures.append(f"{name}: want exit 1 and one complaint, got exit {rc}\n{out}")
            elif not complaints[0].startswith(f"{path}:2: ") or says not in complaints[0]:
                failures.append(f"{name}: want {path}:2: ...{says}..., got\n{out}")
    for f in failures:
        print("FAIL", f)
    print(f"layer check: {len(CASES) + 2 - len(failures)} of {len(CASES) + 2} cases right")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
