#!/usr/bin/env bash
# Two players on one machine play one mission together: two `survivor run
# --server --squad` processes, each on its own data folder, against one
# survivor-devserver. The first creates the squad and goes on into a mission,
# whose level creates the squad's match; the second, started once that match
# exists, joins the squad and travels from the world map to the mission its
# squad member plays, which joins the match. Each log must show the other in
# the squad and where it plays, the other's survivor in the level and moving,
# and a hit the other dealt when it fought; the second, which does not run
# the creatures, must see them move from the host's samples. The second ends first: the
# first must read "left the game" once and play on.
# Usage: squad_two_runs.sh SURVIVOR DEVSERVER MODULES [SECONDS]
# With SQUAD_LOGS=DIR the server's and both runs' logs are kept in DIR.
set -euo pipefail
survivor="$1"
devserver="$2"
modules="$3"
seconds="${4:-60}"
# The second run leaves this long before the first ends.
after_leave=12
work="$(mktemp -d)"
server_pid=""
first=""
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    [ -n "$first" ] && kill "$first" 2>/dev/null || true
    wait 2>/dev/null || true
    if [ -n "${SQUAD_LOGS:-}" ]; then
        mkdir -p "$SQUAD_LOGS" && cp "$work"/*.log "$SQUAD_LOGS"/ 2>/dev/null || true
    fi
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

# With SQUAD_GIVE="ITEM:N ..." both players start from a save that carries
# those items too (a gun, a trap), written by survivor-seed-save beside the
# game; both logs must then show the other's shots and traps as well.
give=()
for item in ${SQUAD_GIVE:-}; do give+=(--give "$item"); done
if [ "${#give[@]}" -gt 0 ]; then
    for i in 1 2; do
        "$(dirname "$survivor")/survivor-seed-save" --data "$work/data$i" "${give[@]}" \
            >"$work/seed$i.log" 2>&1 || { cat "$work/seed$i.log"; echo "squad: seeding failed" >&2; exit 1; }
    done
fi

run() {
    "$survivor" run --server "127.0.0.1:$port" --squad two-runs --scene City --autoplay \
        --seconds "$2" --seed "$1" --data "$work/data$1" >"$work/run$1.log" 2>&1
}
run 1 "$seconds" &
first=$!
# The second starts once the first's mission level has created the match
# (frames run in real time, so game seconds are wall-clock seconds).
started=$SECONDS
for _ in $(seq 300); do
    grep -q '^\[[0-9:]*\] Match Created: ' "$work/run1.log" && break
    kill -0 "$first" 2>/dev/null || break
    sleep 0.1
done
status=0
second_seconds=$((seconds - (SECONDS - started) - after_leave))
[ "$second_seconds" -gt 15 ] || second_seconds=15
run 2 "$second_seconds" || status=1
wait "$first" || status=1
first=""

fail() {
    for i in 1 2; do
        echo "--- run $i (squad and match lines)" >&2
        grep -E "Squad 'two-runs'|Match|Joined|travels to|HUD: .*game|\[(WARNING|ERROR)\]" \
            "$work/run$i.log" | tail -n 40 >&2 || true
        tail -n 5 "$work/run$i.log" >&2
    done
    echo "squad: $1" >&2
    exit 1
}
[ "$status" -eq 0 ] || fail "a run failed"
# The lines of the match's own texts, as the HUD shows them in English.
left_line='HUD: .* left the game$'
for i in 1 2; do
    log="$work/run$i.log"
    grep -q "Squad 'two-runs': 2 of " "$log" || fail "run $i never saw both players in the squad"
    grep -qE "Squad 'two-runs': .* is in mission Mission1 \(in a match\)" "$log" ||
        fail "run $i never saw the other in the mission's match"
    grep -qE "Match: .*'s survivor is in the level" "$log" ||
        fail "run $i never saw the other's survivor in the level"
    grep -qE "Match: .*'s survivor moves to" "$log" || fail "run $i never saw the other's survivor move"
    # A hit the other dealt reaches this log whenever the server told the
    # other of one while both were in the match (a short run may end before
    # its survivor meets a creature). The first run's match holds both from
    # the second's joining to its leave; the second's, all along.
    other="$work/run$((3 - i)).log"
    if [ "$i" -eq 2 ]; then
        together="$(sed -n '/HUD: .* joined the game$/,/HUD: .* left the game$/p' "$other")"
    else
        together="$(cat "$other")"
    fi
    if grep -q "Match: the server tells this device's hit on" <<<"$together"; then
        grep -qE "Match: .*'s survivor hits" "$log" || fail "run $i never saw the other's survivor hit"
    fi
    if [ "${#give[@]}" -gt 0 ]; then
        if grep -q "Match: this device sends its survivor's shot" <<<"$together"; then
            grep -qE "Match: .*'s survivor shoots" "$log" || fail "run $i never saw the other's survivor shoot"
        fi
        if grep -q "Autoplay: places " <<<"$together"; then
            grep -qE "Match: .*'s trap .* appears at" "$log" || fail "run $i never saw the other's trap"
        fi
    fi
    if grep -E '\[(WARNING|ERROR)\]' "$log"; then
        fail "run $i printed a warning or an error"
    fi
done
grep -q "none yet, creating it" "$work/run1.log" || fail "the first run did not create the squad"
grep -q "joining it" "$work/run2.log" || fail "the second run did not join the squad"
grep -q "Match Created: " "$work/run1.log" || fail "the first run's level did not create the match"
grep -qE "Autoplay: travels to Mission1 \(squad member .* plays it\)" "$work/run2.log" ||
    fail "the second run did not travel to its squad member's mission"
grep -q "Joined Match: " "$work/run2.log" || fail "the second run did not join the match"
grep -qE "Match: creature .* moves from the host's samples" "$work/run2.log" ||
    fail "the second run never moved a creature from the host's samples"
# The leave: told once, and the first plays on after it.
[ "$(grep -cE "$left_line" "$work/run1.log")" -eq 1 ] ||
    fail "the first run did not read the second's leave exactly once"
sed -n "/$left_line/,\$p" "$work/run1.log" | grep -qE 'Autoplay: (walks|fights|kills|gets|gathers|loots|picks up)' ||
    fail "the first run did not play on after the second left"
for i in 1 2; do
    echo "--- run $i"
    grep -E "Squad 'two-runs'|Match Created|Joined Match|Match: |travels to|HUD: .*game" \
        "$work/run$i.log" | head -n 40 || true
done
echo "squad: both runs met in one squad and played one mission together"
