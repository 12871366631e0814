#!/usr/bin/env bash
# Source checks that no compiler makes: markup sources whose lines a reader can
# hold (at most 120 characters) and whose raw literals all take the one
# delimiter R"h(...)h", stylesheets that are whole on their own
# (every brace and comment closed in the file that opens it), and the layers
# (each folder of src/ includes and links only the layers below it; see
# scripts/check-layers.py).
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
for f in $(git ls-files --cached --others --exclude-standard \
             'src/views/*' 'src/components/*' 'src/layouts/*' | grep -E '\.(cpp|h|js)$'); do
  if awk -v f="$f" 'length($0) > 120 { printf "%s:%d: line of %d characters\n", f, NR, length($0); bad = 1 }
                    /R"[^h(]*\(|R"h[^(]+\(/ && !/^ *\/\// {
                      printf "%s:%d: a raw literal takes the delimiter R\"h(...)h\"\n", f, NR; bad = 1 }
                    END { exit bad }' "$f"; then :; else status=1; fi
done
for f in $(git ls-files --cached --others --exclude-standard 'src/*.css'); do
  if ! python3 - "$f" <<'PY'
import sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
depth, i, line = 0, 0, 1
while i < len(text):
    c = text[i]
    if text.startswith("/*", i):
        end = text.find("*/", i + 2)
        if end < 0:
            sys.exit(f"{path}:{line}: comment never closed")
        line += text.count("\n", i, end)
        i = end + 2
        continue
    if c in "\"'":
        end = text.find(c, i + 1)
        if end < 0:
            sys.exit(f"{path}:{line}: string never closed")
        i = end + 1
        continue
    if c == "\n":
        line += 1
    elif c == "{":
        depth += 1
    elif c == "}":
        depth -= 1
        if depth < 0:
            sys.exit(f"{path}:{line}: '}}' closes a rule this file never opened")
    i += 1
if depth:
    sys.exit(f"{path}: {depth} rule(s) left open at the end")
PY
  then status=1; fi
done
python3 scripts/check-layers.py . || status=1
[ $status -eq 0 ] && echo "sources: ok"
exit $status
