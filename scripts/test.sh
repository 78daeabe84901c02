#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test tier under Wine on a virtual
# display. Exits non-zero on any failure; leaves no X server or Wine process behind.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Checked before the long install and build: a value that is not a number would otherwise
# skip the fuzzing silently.
FUZZ_SECONDS="${FUZZ_SECONDS:-45}"
if ! [[ "$FUZZ_SECONDS" =~ ^(0|[1-9][0-9]*)$ ]]; then
    echo "FUZZ_SECONDS must be a whole number of seconds per target (0 skips the fuzzing)," \
        "not '$FUZZ_SECONDS'" >&2
    exit 2
fi

install_missing
bash "$ROOT/scripts/check-format.sh"
say "checking the includes against the order of the folders"
bash "$ROOT/scripts/check-includes.sh"
build

# Every outside input (datagrams, language texts, parameter lines, list files, task
# entries) is fuzzed natively (libFuzzer with ASan and UBSan), FUZZ_SECONDS (default 45)
# per target, three targets at a time; any finding fails the run.
fuzz_status=0
if [ "$FUZZ_SECONDS" -gt 0 ]; then
    FUZZ_DIR="$BUILD_DIR/fuzz" bash "$ROOT/scripts/fuzz.sh" "$FUZZ_SECONDS" --parallel 3 ||
        fuzz_status=$?
fi
trap stop_all EXIT
start_display --private
start_wine

say "running the tests"
rm -f "$BUILD_DIR/retried.log"
status=0
# A selection (-R ...) that matches no test fails rather than passing having run nothing.
ctest --test-dir "$BUILD_DIR" --output-on-failure --no-tests=error -j"${TEST_JOBS:-$(nproc)}" \
    --timeout 300 "$@" || status=$?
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

# A finding of the fuzzing above fails the run as well.
[ "$fuzz_status" -eq 0 ] || status=1
exit "$status"
