#!/usr/bin/env bash
# Installs what the build, the tests or the benchmark need and this machine
# lacks: Debian packages (as root, or through sudo) and the browser tests'
# pinned npm packages. Usage: scripts/setup.sh [build|test|bench|fuzz]...
set -euo pipefail
cd "$(dirname "$0")/.."

build_pkgs=(g++ make cmake libboost1.81-dev libboost-url1.81-dev nlohmann-json3-dev)
test_pkgs=(googletest libgtest-dev libgmock-dev clang-format chromium)
bench_pkgs=(libbenchmark-dev nginx wrk util-linux python3)
fuzz_pkgs=(clang-14 libclang-rt-14-dev)

want=()
for what in "${@:-build}"; do
  case "$what" in
    build) want+=("${build_pkgs[@]}") ;;
    test) want+=("${build_pkgs[@]}" "${test_pkgs[@]}") ;;
    bench) want+=("${build_pkgs[@]}" "${bench_pkgs[@]}") ;;
    fuzz) want+=("${build_pkgs[@]}" "${test_pkgs[@]}" "${fuzz_pkgs[@]}") ;;
    *) echo "setup: unknown set '$what'" >&2; exit 2 ;;
  esac
done

# Node.js may come from elsewhere with npm bundled; only ask Debian for what is absent.
if [[ " ${want[*]} " == *" chromium "* ]]; then
  command -v node >/dev/null || want+=(nodejs)
  command -v npm >/dev/null || want+=(npm)
fi

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  echo "setup: installing ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

# The browser tests' npm packages, exactly as the lockfile pins them.
if [[ " $* " == *" test "* ]] && [ -f e2e/package-lock.json ]; then
  stamp=e2e/node_modules/.tarnel-lock
  if ! cmp -s e2e/package-lock.json "$stamp" 2>/dev/null; then
    (cd e2e && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    cp e2e/package-lock.json "$stamp"
  fi
fi
