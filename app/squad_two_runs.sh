#!/usr/bin/env bash
# Two players on one machine: two `survivor run --server --squad` processes,
# each on its own data folder, against one survivor-devserver. The first
# creates the squad, the second joins it; each log must show the other in the
# squad and where the other plays as its status changes (the city, then the
# world map or a mission).
# Usage: squad_two_runs.sh SURVIVOR DEVSERVER MODULES [SECONDS]
set -euo pipefail
survivor="$1"
devserver="$2"
modules="$3"
seconds="${4:-45}"
work="$(mktemp -d)"
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

"$devserver" --port 0 --db :memory: --modules "$modules" >"$work/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 100); do
    port="$(grep -oE 'Listening on [^ ]+:[0-9]+' "$work/server.log" | grep -oE '[0-9]+$' || true)"
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { cat "$work/server.log"; echo "squad: the devserver did not start" >&2; exit 1; }

run() {
    "$survivor" run --server "127.0.0.1:$port" --squad two-runs --scene City --autoplay \
        --seconds "$seconds" --seed "$1" --data "$work/data$1" >"$work/run$1.log" 2>&1
}
run 1 &
first=$!
# The first run creates the squad; the second, started a little later,
# finds it and joins.
sleep 4
run 2 &
second=$!
status=0
wait "$first" || status=1
wait "$second" || status=1

fail() {
    for i in 1 2; do
        echo "--- run $i (squad lines)" >&2
        grep -E "Squad 'two-runs'|\[(WARNING|ERROR)\]" "$work/run$i.log" | tail -n 30 >&2 || true
        tail -n 5 "$work/run$i.log" >&2
    done
    echo "squad: $1" >&2
    exit 1
}
[ "$status" -eq 0 ] || fail "a run failed"
for i in 1 2; do
    grep -q "Squad 'two-runs': 2 of " "$work/run$i.log" || fail "run $i never saw both players in the squad"
    grep -qE "Squad 'two-runs': .* is in the city" "$work/run$i.log" ||
        fail "run $i never saw the other in the city"
    grep -qE "Squad 'two-runs': .* is (on the world map|in mission)" "$work/run$i.log" ||
        fail "run $i never saw the other leave the city"
    if grep -E '\[(WARNING|ERROR)\]' "$work/run$i.log"; then
        fail "run $i printed a warning or an error"
    fi
done
grep -q "none yet, creating it" "$work/run1.log" || fail "the first run did not create the squad"
grep -q "joining it" "$work/run2.log" || fail "the second run did not join the squad"
for i in 1 2; do
    echo "--- run $i"
    grep -E "Squad 'two-runs'|Shown: .*SQUAD" "$work/run$i.log" || true
done
echo "squad: both runs met in one squad and followed each other"
