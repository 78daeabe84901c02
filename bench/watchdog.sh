#!/usr/bin/env bash
# What the watchdog costs the machine it guards: stvx.exe under Wine with the default
# 4-second check cycle, measured from /proc (Wine's processes are Linux processes).
#
#   healthy  N listed fake servers, all running and answering (stvx.exe starts them):
#            CPU of stvx.exe and of the wineserver over the measured time, stvx.exe's
#            resident memory, the wineserver's CPU with the servers alone (stvx.exe
#            ended), and the time from one server's exit to its new process and its
#            bound port.
#   stopped  N listed servers whose executables exist but do not run, among N unlisted
#            running fake servers; a server may miss 30 checks, so none is started
#            within the measured time.
#   pass     miss_bench: one check pass's lookups for P stopped servers among P running
#            ones, first pass and the next, timed inside the process.
#
# With --baseline COMMIT the same is measured first for a build of that commit (its
# sources with this tree's bench/process, built under build/baseline), in the same run.
#
#   bench/watchdog.sh [--baseline COMMIT] [--servers N] [--seconds S] [--pass-size P]
#                     [--scenarios "healthy stopped pass"] [--settle S]
#
# The figures go to build/bench-watchdog/results.txt as well.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

BASELINE=""
SERVERS=64
SECONDS_MEASURED=60
# After the servers are up, their consoles (Wine's conhost.exe) keep the wineserver busy
# for a while; measuring before that has settled mixes their start-up into the figures.
SETTLE_SECONDS=40
PASS_SIZE=256
SCENARIOS="healthy stopped pass"
while [ $# -gt 0 ]; do
    case "$1" in
    --baseline) BASELINE="$2"; shift 2 ;;
    --servers) SERVERS="$2"; shift 2 ;;
    --seconds) SECONDS_MEASURED="$2"; shift 2 ;;
    --pass-size) PASS_SIZE="$2"; shift 2 ;;
    --scenarios) SCENARIOS="$2"; shift 2 ;;
    --settle) SETTLE_SECONDS="$2"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
    esac
done

# Game-like ports below Linux's ephemeral range, so that no port chosen by the system for
# someone else collides with them.
LISTED_PORT=28001
UNLISTED_PORT=29001
# The longest waits: servers coming up, a server coming back.
UP_SECONDS=240
RESTART_SECONDS=60
WORK="$BUILD_DIR/bench-watchdog"
# Every run appends its figures here; the run's own are printed at its end.
RESULTS="$WORK/results.txt"
RUN_RESULTS="$WORK/run-$$.txt"
TICKS=$(getconf CLK_TCK)

install_missing
build stvx fakesrv watchdog_setup miss_bench >/dev/null
mkdir -p "$WORK"
: >"$RUN_RESULTS"

# A build of $BASELINE with this tree's bench/process, so that both builds run the same
# benchmark code against their own process routines.
BASE_BUILD="$BUILD_DIR/baseline"
if [ -n "$BASELINE" ]; then
    commit=$(git -C "$ROOT" rev-parse --verify "$BASELINE^{commit}")
    if [ "$(cat "$BASE_BUILD/commit" 2>/dev/null)" != "$commit" ]; then
        say "extracting $commit into $BASE_BUILD/src"
        rm -rf "$BASE_BUILD"
        mkdir -p "$BASE_BUILD/src"
        git -C "$ROOT" archive "$commit" | tar -x -C "$BASE_BUILD/src"
        echo "$commit" >"$BASE_BUILD/commit"
    fi
    cp "$ROOT"/bench/process/* "$BASE_BUILD/src/bench/process/"
    # miss_bench needs the machine layer of later commits: built only for the pass
    # scenario, so that the other scenarios measure older commits too.
    base_targets=(stvx)
    [[ " $SCENARIOS " == *" pass "* ]] && base_targets+=(miss_bench)
    say "building the baseline (${base_targets[*]})"
    (BUILD_DIR="$BASE_BUILD/build" && source "$BASE_BUILD/src/scripts/common.sh" &&
        build "${base_targets[@]}" >/dev/null)
fi

# Wine of its own, apart from the tests' prefix (BENCH_PREFIX names another, so that two
# runs do not end each other's processes), on a display that takes more clients than the
# usual 256 (every Wine process with a window is one).
export WINEPREFIX="${BENCH_PREFIX:-$BUILD_DIR/bench-prefix}"
trap stop_all EXIT
fifo="$(mktemp -u)"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -maxclients 2048 3>"$fifo" >/dev/null 2>&1 &
XVFB_PID=$!
read -r num <"$fifo"
rm -f "$fifo"
export DISPLAY=":$num"

# Linux pids of this prefix's processes whose command line contains $1.
prefix_pids() {
    local pid
    for pid in $(pgrep -f -- "$1" || true); do
        # A process may be gone by now; its environment is then no one's.
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" &&
            echo "$pid"
    done
    return 0
}
wineserver_pid() { prefix_pids wineserver | head -n 1; }
# utime + stime in clock ticks; 0 for a process that is gone.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
rss_kib() { awk '/^VmRSS/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
percent() { awk -v t="$1" -v s="$2" -v hz="$TICKS" 'BEGIN {printf "%.2f", 100 * t / hz / s}'; }
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", b - a}'; }
# A UDP port in /proc/net/udp's hexadecimal.
port_bound() { grep -qi ":$(printf '%04X' "$1") 00000000:0000" /proc/net/udp; }

# Waits until $2 processes match $1, at most $3 seconds; prints how many there are.
wait_count() {
    local end=$((SECONDS + $3)) n=0
    while [ $SECONDS -lt $end ]; do
        n=$(prefix_pids "$1" | wc -l)
        [ "$n" -ge "$2" ] && break
        sleep 1
    done
    echo "$n"
}

# A program folder: stvx.exe of the build, N copies of the fake server as srvNNN\hlds.exe,
# the list and settings written by watchdog_setup.
make_folder() { # folder stvx.exe servers ProcessCheckTimes MaxStartCount
    rm -rf "$1"
    mkdir -p "$1"
    cp "$2" "$1/stvx.exe"
    local k
    for k in $(seq 1 "$3"); do
        mkdir -p "$1/$(printf 'srv%03d' "$k")"
        cp "$BUILD_DIR/tests/fixtures/fakeserver/fakesrv.exe" "$1/$(printf 'srv%03d' "$k")/hlds.exe"
    done
    wine "$BUILD_DIR/bench/watchdog/watchdog_setup.exe" "$(winepath -w "$1")" "$3" \
        "$LISTED_PORT" "$4" "$5" </dev/null
}

start_stvx() { # folder
    (cd "$1" && exec wine ./stvx.exe) </dev/null >/dev/null 2>&1 &
    local end=$((SECONDS + 30)) pid=""
    while [ -z "$pid" ] && [ $SECONDS -lt $end ]; do
        sleep 0.5
        pid=$(prefix_pids 'stvx\.exe' | head -n 1)
    done
    echo "$pid"
}

# CPU of stvx.exe and of the wineserver over the measured time, and stvx.exe's largest
# resident set seen (sampled every 5 s). Prints "stvx% wineserver% rssKiB".
measure() { # stvx pid, wineserver pid
    local s0 w0 rss=0 r end=$((SECONDS + SECONDS_MEASURED)) t0 t1
    t0=$(now)
    s0=$(cpu_ticks "$1")
    w0=$(cpu_ticks "$2")
    while [ $SECONDS -lt $end ]; do
        sleep 5
        r=$(rss_kib "$1")
        [ "$r" -gt "$rss" ] && rss=$r
    done
    t1=$(now)
    local span
    span=$(elapsed "$t0" "$t1")
    echo "$(percent $(($(cpu_ticks "$1") - s0)) "$span") $(percent $(($(cpu_ticks "$2") - w0)) "$span") $rss"
}

fresh_wine() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    start_wine
}

record() { echo "$*" | tee -a "$RUN_RESULTS"; }

healthy() { # label stvx.exe
    local dir="$WORK/$1-healthy"
    fresh_wine
    make_folder "$dir" "$2" "$SERVERS" 2 50
    local stvx ws n
    stvx=$(start_stvx "$dir")
    ws=$(wineserver_pid)
    [ -n "$stvx" ] && [ -n "$ws" ] || { echo "stvx.exe or the wineserver not found" >&2; return 1; }
    n=$(wait_count 'hlds\.exe' "$SERVERS" "$UP_SECONDS")
    say "$1: $n of $SERVERS servers running; settling, then measuring ${SECONDS_MEASURED} s"
    sleep "$SETTLE_SECONDS"
    local m
    read -r -a m <<<"$(measure "$stvx" "$ws")"
    n=$(prefix_pids 'hlds\.exe' | wc -l)

    # One server told to exit: time until its new process shows and until it holds its port.
    local old t0 pid="" appeared="-" bound="-" end
    old=$(prefix_pids 'srv001\\hlds\.exe' | head -n 1)
    t0=$(now)
    printf 'FAKE exit' >"/dev/udp/127.0.0.1/$LISTED_PORT"
    end=$((SECONDS + RESTART_SECONDS))
    while [ $SECONDS -lt $end ]; do
        pid=$(prefix_pids 'srv001\\hlds\.exe' | grep -vx "${old:-none}" | head -n 1 || true)
        if [ -n "$pid" ] && [ "$appeared" = "-" ]; then appeared=$(elapsed "$t0" "$(now)"); fi
        if [ -n "$pid" ] && port_bound "$LISTED_PORT"; then
            bound=$(elapsed "$t0" "$(now)")
            break
        fi
        sleep 0.05
    done

    # The servers alone: what the wineserver spends without the watchdog.
    kill "$stvx" 2>/dev/null || true
    sleep 5
    local w0 t1 alone
    w0=$(cpu_ticks "$ws")
    t1=$(now)
    sleep $((SECONDS_MEASURED / 2))
    alone=$(percent $(($(cpu_ticks "$ws") - w0)) "$(elapsed "$t1" "$(now)")")
    record "$1 healthy: $n/$SERVERS servers running; stvx.exe ${m[0]} % + wineserver ${m[1]} %" \
        "of a core = $(awk -v a="${m[0]}" -v b="${m[1]}" 'BEGIN {printf "%.2f", a + b}') %;" \
        "stvx.exe resident $((m[2] / 1024)) MiB; wineserver with the servers alone $alone %;" \
        "restart: new process after $appeared s, port bound after $bound s"
}

stopped() { # label stvx.exe
    local dir="$WORK/$1-stopped"
    fresh_wine
    make_folder "$dir" "$2" "$SERVERS" 30 1
    # The unlisted crowd, started here.
    local k exe
    for k in $(seq 1 "$SERVERS"); do
        exe="$dir/others/$(printf 'o%03d' "$k")/fakesrv.exe"
        mkdir -p "$(dirname "$exe")"
        cp "$BUILD_DIR/tests/fixtures/fakeserver/fakesrv.exe" "$exe"
        wine "$exe" +ip 127.0.0.1 -port $((UNLISTED_PORT + k)) </dev/null >/dev/null 2>&1 &
    done
    local n stvx ws
    n=$(wait_count 'others[\\/]o[0-9]*[\\/]fakesrv\.exe' "$SERVERS" "$UP_SECONDS")
    stvx=$(start_stvx "$dir")
    ws=$(wineserver_pid)
    [ -n "$stvx" ] && [ -n "$ws" ] || { echo "stvx.exe or the wineserver not found" >&2; return 1; }
    say "$1: $n unlisted servers running; settling, then measuring ${SECONDS_MEASURED} s"
    sleep "$SETTLE_SECONDS"
    local m
    read -r -a m <<<"$(measure "$stvx" "$ws")"
    record "$1 stopped: $SERVERS listed servers not running among $n others; stvx.exe ${m[0]} %" \
        "+ wineserver ${m[1]} % of a core = $(awk -v a="${m[0]}" -v b="${m[1]}" \
            'BEGIN {printf "%.2f", a + b}') %; stvx.exe resident $((m[2] / 1024)) MiB"
    kill "$stvx" 2>/dev/null || true
}

pass() {
    fresh_wine
    local other=()
    [ -n "$BASELINE" ] && other=("$(winepath -w "$BASE_BUILD/build/bench/process/miss_bench.exe")")
    say "pass: $PASS_SIZE stopped servers among $PASS_SIZE running ones"
    wine "$BUILD_DIR/bench/process/miss_bench.exe" "$PASS_SIZE" "$PASS_SIZE" 2 \
        "${other[@]}" </dev/null | tee -a "$RUN_RESULTS"
}

for scenario in $SCENARIOS; do
    case "$scenario" in
    healthy | stopped)
        [ -n "$BASELINE" ] && "$scenario" baseline "$BASE_BUILD/build/app/stvx.exe"
        "$scenario" current "$BUILD_DIR/app/stvx.exe"
        ;;
    pass) pass ;;
    *) echo "unknown scenario $scenario" >&2; exit 2 ;;
    esac
done
{ echo "== $(date -u) bench/watchdog.sh${BASELINE:+ --baseline $BASELINE}, $SERVERS servers"
    cat "$RUN_RESULTS"; } >>"$RESULTS"
say "results (also in $RESULTS):"
cat "$RUN_RESULTS"
rm -f "$RUN_RESULTS"
