#!/usr/bin/env bash
# Sets up a fresh Debian machine (missing packages through apt-get), builds,
# and runs the game, the test suite or the benchmarks.
#
#   ./build.sh run [survivor run options]   release build (survivor, survivor-devserver),
#                                           then `survivor run`
#   ./build.sh test                         sanitizer build, then every test
#   ./build.sh bench                        release build, then the benchmarks
#   ./build.sh fuzz [SECONDS] [TARGET...]   clang libFuzzer build, then each fuzz
#                                           target for SECONDS (default 60)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev liblz4-dev libssl-dev libcli11-dev libbullet-dev
  libmcrypt-dev
  libboost-dev libsqlite3-dev liblua5.1-0-dev
  librecast-dev
  libpng-dev
)
# Only `./build.sh fuzz` needs these: clang and its libFuzzer runtime.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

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
    cmake --build build/release --target survivor survivor-devserver
    exec build/release/app/survivor run "$@"
    ;;
  test)
    install_missing
    # Optimised a little (-O1): under the sanitizers an unoptimised game runs
    # about four times slower, in the suite and in the runs made with this build.
    # Optimising turns on flow warnings that GCC 12 raises falsely inside the
    # standard library (std::regex, vector::resize); the unoptimised build
    # never ran them, and the sanitizers check those paths as they run.
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSURVIVOR_SANITIZE=ON \
      -DSURVIVOR_SHARED_LIBS=ON -DCMAKE_CXX_FLAGS_DEBUG="-g -O1 -Wno-maybe-uninitialized \
      -Wno-stringop-overflow -Wno-array-bounds"
    cmake --build build/test -j "$(jobs)"
    ctest --test-dir build/test --output-on-failure -j "$(jobs)" --timeout 600
    ;;
  bench)
    install_missing
    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSURVIVOR_BUILD_TESTS=OFF
    cmake --build build/bench
    for b in build/bench/bench/*_bench; do "$b" "$@"; done
    ;;
  fuzz)
    PACKAGES+=("${FUZZ_PACKAGES[@]}")
    install_missing
    seconds="${1:-${SURVIVOR_FUZZ_SECONDS:-60}}"
    shift || true
    targets=("$@")
    if ((${#targets[@]} == 0)); then
      targets=(save_file lz4_chunk_stream content_json realtime_envelope match_data http_request)
    fi
    # The whole game is instrumented for coverage and checked by ASan and
    # UBSan. UBSan's function check stays off: clang 14 cannot emit it for
    # coroutines ("Cannot represent a difference across sections").
    flags="-O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function"
    flags+=" -fno-sanitize-recover=all -fno-omit-frame-pointer"
    launcher=()
    if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DSURVIVOR_FUZZ=ON -DSURVIVOR_BUILD_TESTS=OFF -DSURVIVOR_BUILD_BENCH=OFF \
      "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
      "${launcher[@]}"
    cmake --build build/fuzz -j "$(jobs)" --target "${targets[@]/#/fuzz_}"
    # New inputs go to build/fuzz/corpus/, findings to build/fuzz/findings/;
    # fuzz/corpus/ holds only the seeds and the inputs of faults once found.
    failed=()
    for t in "${targets[@]}"; do
      mkdir -p "build/fuzz/corpus/$t" "build/fuzz/findings/$t"
      echo "== fuzz_$t for ${seconds}s"
      if ! "build/fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=30 \
        -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$t/" \
        "build/fuzz/corpus/$t" "fuzz/corpus/$t"; then
        failed+=("$t")
      fi
    done
    if ((${#failed[@]})); then
      echo "Findings in: ${failed[*]} (see build/fuzz/findings/)" >&2
      exit 1
    fi
    ;;
  *)
    echo "usage: $0 run [options] | test | bench [benchmark options] | fuzz [seconds] [targets]" >&2
    exit 2
    ;;
esac
