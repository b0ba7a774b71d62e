#!/usr/bin/env bash
# The build's own benchmark: a fresh configure and build of one of the
# README's configurations in a folder of its own, without the compiler cache,
# then what a unit costs to parse and what a one-file change costs.
#
#   bench/build_figures.sh [run|test] [BUILD_DIR]
#
# run:  the release build of `./build.sh run` (survivor and survivor-devserver)
# test: the sanitizer build of `./build.sh test` (everything, tests included)
#
# Prints the wall time and CPU-seconds of the configure and the build, the
# number of units and the headers each includes (mean, median, largest), the
# units with the most headers, the headers included by the most units, and the
# time to rebuild after touching one game source. Run it on a quiet machine:
# the wall times are only as steady as the machine is.
set -euo pipefail
cd "$(dirname "$0")/.."

kind="${1:-run}"
dir="${2:-build/figures-$kind}"
case "$kind" in
  run)
    flags=(-DCMAKE_BUILD_TYPE=Release -DSURVIVOR_BUILD_TESTS=OFF -DSURVIVOR_BUILD_BENCH=OFF)
    targets=(survivor survivor-devserver)
    ;;
  test)
    flags=(-DCMAKE_BUILD_TYPE=Debug -DSURVIVOR_SANITIZE=ON -DSURVIVOR_SHARED_LIBS=ON)
    targets=(all)
    ;;
  *)
    echo "usage: $0 [run|test] [BUILD_DIR]" >&2
    exit 2
    ;;
esac

export CCACHE_DISABLE=1
rm -rf "$dir"
timed() {
  local label="$1"
  shift
  /usr/bin/time -f "$label: %e s wall, %U s user + %S s system CPU" "$@" >/dev/null
}

echo "== $kind build in $dir, $(nproc) cores, $(git rev-parse --short HEAD)"
timed configure cmake -S . -B "$dir" -G Ninja "${flags[@]}"
timed build cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"

ninja -C "$dir" -t deps | python3 -c '
import collections, statistics, sys
units, current = {}, None
for line in sys.stdin:
    if not line.startswith(" ") and ":" in line:
        current = line.split(":")[0]
        units[current] = set()
    elif line.strip() and current:
        units[current].add(line.strip())
# The precompiled headers (SURVIVOR_PCH) are parsed once, by their own
# edges (.gch); a unit loads them, and parses only the headers besides them.
precompiled = set().union(*[v for k, v in units.items() if k.endswith(".gch")])
units = {k: {h for h in v if not h.endswith((".cpp", ".c", ".cc", ".cxx", ".hxx"))
             and h not in precompiled}
         for k, v in units.items() if k.endswith(".o")}
unity = sum(1 for k in units if "/Unity/unity_" in k)
print(f"precompiled headers: {len(precompiled)}; unity units: {unity}")
counts = sorted(len(v) for v in units.values())
print(f"units: {len(units)}; headers per unit besides the precompiled: mean {statistics.mean(counts):.0f}, "
      f"median {statistics.median(counts):.0f}, largest {counts[-1]}")
print("units with the most headers:")
for name, hs in sorted(units.items(), key=lambda kv: -len(kv[1]))[:8]:
    print(f"  {len(hs):5} {name}")
included = collections.Counter(h for hs in units.values() for h in hs)
print("headers included by the most units (of the project, then of the system):")
for h, n in [kv for kv in included.most_common() if not kv[0].startswith("/usr")][:10]:
    print(f"  {n:5} {h}")
def outside(h):
    # The standard headers by their own names, and the libraries own headers.
    parts = h.split("/")
    if h.startswith("/usr/include/c++/"):
        return len(parts) == 6
    return h.startswith("/usr/include/") and not h.startswith(
        ("/usr/include/x86_64-linux-gnu/", "/usr/include/linux/", "/usr/include/asm")) \
        and len(parts) > 4
for h, n in [kv for kv in included.most_common() if outside(kv[0])][:12]:
    print(f"  {n:5} {h}")
'

one=player/Survivor.cpp
touch "$one"
timed "rebuild after touching $one" cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"
