#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test tier under Wine on a virtual
# display. Exits non-zero on any failure; leaves no X server or Wine process behind.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing
check_format
build

# The query-answer parser meets datagrams from anywhere: fuzz it natively (libFuzzer with
# ASan and UBSan) for a bounded time; any finding fails the run. New inputs go to a copy
# of the seed corpus inside the build folder.
if [ "${FUZZ_SECONDS:-60}" -gt 0 ]; then
    say "fuzzing the query-answer parser for ${FUZZ_SECONDS:-60} s"
    bash "$ROOT/fuzz/build.sh" "$BUILD_DIR/fuzz" >/dev/null
    mkdir -p "$BUILD_DIR/fuzz/corpus"
    cp -r "$ROOT/fuzz/corpus/query_answer/." "$BUILD_DIR/fuzz/corpus/"
    "$BUILD_DIR/fuzz/query_answer_fuzz" -max_total_time="${FUZZ_SECONDS:-60}" -max_len=65507 \
        -print_final_stats=1 "$BUILD_DIR/fuzz/corpus" 2>"$BUILD_DIR/fuzz/fuzz.log" ||
        { tail -n 60 "$BUILD_DIR/fuzz/fuzz.log"; exit 1; }
    grep -E '^(Done|stat::number_of_executed_units)' "$BUILD_DIR/fuzz/fuzz.log" || true
fi
trap stop_all EXIT
start_display --private
start_wine

say "running the tests"
rm -f "$BUILD_DIR/retried.log"
status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"${TEST_JOBS:-$(nproc)}" --timeout 300 "$@" ||
    status=$?
# The emulator retries only a program that Wine ended at once without output; say which.
if [ -s "$BUILD_DIR/retried.log" ]; then
    say "retried after a silent Wine start-up failure:"
    cat "$BUILD_DIR/retried.log"
fi

# A two-minute soak: faults injected at four fake servers, each recovered in time, no healthy
# server restarted, stvx's resources flat (SOAK=0 skips it).
if [ "${SOAK:-1}" != 0 ]; then
    bash "$ROOT/scripts/soak.sh" --short || status=1
fi

# A 15-second flood of stvx's query socket: no crash, no restart, the window answers
# (FLOOD=0 skips it).
if [ "${FLOOD:-1}" != 0 ]; then
    bash "$ROOT/scripts/flood.sh" --short || status=1
fi

# 40 kills of the server list's save at random moments: the list file stays whole
# (KILLSAVE=0 skips it).
if [ "${KILLSAVE:-1}" != 0 ]; then
    say "killing the server list's save"
    bash "$ROOT/scripts/killsave.sh" --short || status=1
fi
exit "$status"
