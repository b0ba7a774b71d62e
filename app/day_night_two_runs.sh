#!/usr/bin/env bash
# Two players on one machine see the same time of day: two `survivor run
# --server` processes, each on its own data folder, sign in to one
# survivor-devserver whose clock starts at minute 30 of a 40-minute game
# cycle (a game night) and both show the night in the city; the server is
# then started again on the same database at minute 0 of the next cycle (a
# game day) and both show the day. Both times lie within the hour around the
# machine's clock, so the server's sign-in tokens are valid on the devices.
# Usage: day_night_two_runs.sh SURVIVOR DEVSERVER MODULES [SECONDS]
set -euo pipefail
survivor="$1"
devserver="$2"
modules="$3"
seconds="${4:-12}"
work="$(mktemp -d)"
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    [ -n "${DAYNIGHT_LOGS:-}" ] && mkdir -p "$DAYNIGHT_LOGS" && cp "$work"/*.log "$DAYNIGHT_LOGS"/ 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    for log in "$work"/*.log; do
        echo "--- $(basename "$log")" >&2
        grep -E "Game server|Time of day|Loaded scene|\[(WARNING|ERROR)\]" "$log" | tail -n 20 >&2 || true
    done
    echo "day and night: $1" >&2
    exit 1
}

# Starts the server with its clock at $1 (UTC) and sets $port.
start_server() {
    "$devserver" --port 0 --db "$work/server.db" --modules "$modules" --clock-start "$1" \
        >"$work/server-$2.log" 2>&1 &
    server_pid=$!
    port=""
    for _ in $(seq 100); do
        port="$(grep -oE 'Listening on [^ ]+:[0-9]+' "$work/server-$2.log" | grep -oE '[0-9]+$' || true)"
        [ -n "$port" ] && break
        sleep 0.1
    done
    [ -n "$port" ] || fail "the devserver did not start"
}

stop_server() {
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
}

# Both devices at once, into the city; $1 names the phase.
run_both() {
    local pids=()
    for i in 1 2; do
        "$survivor" run --server "127.0.0.1:$port" --scene City --seconds "$seconds" --seed "$i" \
            --data "$work/data$i" >"$work/$1-device$i.log" 2>&1 &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || fail "a run of the $1 failed"
    done
}

# $1 phase, $2 the time of day both must show, $3 the one neither may show.
check_both() {
    for i in 1 2; do
        log="$work/$1-device$i.log"
        grep -q "Game server: signed in as user " "$log" || fail "device $i did not sign in ($1)"
        grep -q "Loaded scene 'City'" "$log" || fail "device $i did not reach the city ($1)"
        grep -q "Time of day: $2, skin 'skins/$2'" "$log" || fail "device $i did not show the $2 ($1)"
        if grep -q "Time of day: $3" "$log"; then fail "device $i showed the $3 ($1)"; fi
        if grep -E '\[(WARNING|ERROR)\]' "$log"; then fail "device $i printed a warning or an error ($1)"; fi
    done
}

# Game cycles of 40 minutes start at UTC midnight; night is minutes 25.4 to
# 34.6 of each.
now="$(date -u +%s)"
cycle=$((now - now % 2400))
utc() { date -u -d "@$1" +%Y-%m-%dT%H:%M:%SZ; }

start_server "$(utc $((cycle + 1800)))" night
run_both night
check_both night Night Day
stop_server

start_server "$(utc $((cycle + 2400)))" day
run_both day
check_both day Day Night
stop_server
echo "day and night: both devices showed the server's night, then its day"
