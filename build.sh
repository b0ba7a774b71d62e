#!/usr/bin/env bash
# Sets up a fresh Debian machine (missing packages through apt-get), builds,
# and runs the game, the test suite or the benchmarks.
#
#   ./build.sh run [survivor run options]   release build, then `survivor run`
#   ./build.sh test                         sanitizer build, then every test
#   ./build.sh bench                        release build, then the benchmarks
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev liblz4-dev libssl-dev libcli11-dev libbullet-dev
  libmcrypt-dev
  libboost-dev libsqlite3-dev liblua5.1-0-dev
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]})); then
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

jobs() { nproc 2>/dev/null || echo 4; }

mode="${1:-}"
shift || true
case "$mode" in
  run)
    install_missing
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DSURVIVOR_BUILD_TESTS=OFF -DSURVIVOR_BUILD_BENCH=OFF
    cmake --build build/release --target survivor
    exec build/release/app/survivor run "$@"
    ;;
  test)
    install_missing
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSURVIVOR_SANITIZE=ON
    cmake --build build/test -j "$(jobs)"
    ctest --test-dir build/test --output-on-failure -j "$(jobs)" --timeout 600
    ;;
  bench)
    install_missing
    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSURVIVOR_BUILD_TESTS=OFF
    cmake --build build/bench
    for b in build/bench/bench/*_bench; do "$b" "$@"; done
    ;;
  *)
    echo "usage: $0 run [options] | test | bench [benchmark options]" >&2
    exit 2
    ;;
esac
