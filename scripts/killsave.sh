#!/usr/bin/env bash
# Kills the server list's save at random moments and checks after every kill that the
# list file is whole. listsaver.exe saves two known lists by turns (three and seven
# servers) through the program's own save; killat.exe ends it with TerminateProcess after a
# random delay spread over two turns of saving. After every kill "stvx.l24" must hold, byte
# for byte, one of the two lists: never a torn, empty or missing file. The next listsaver
# also loads it through the program's own loader and refuses to start unless it is one of
# the two lists, whole. A kill that leaves "stvx.l24.tmp" behind hit a save between the
# creation of the temporary file and its rename over the list file.
#
#   scripts/killsave.sh [KILLS]   default 1000 kills
#   scripts/killsave.sh --short   40 kills (scripts/test.sh)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

KILLS=1000
case "${1:-}" in
--short) KILLS=40 ;;
'') ;;
*) KILLS="$1" ;;
esac
if ! [[ "$KILLS" =~ ^[0-9]+$ ]] || [ "$KILLS" -eq 0 ]; then
    echo "usage: $0 [KILLS | --short]" >&2
    exit 2
fi
# Seconds a saver may run unkilled, and for the whole run; a kill takes well under one.
SAVER_SECONDS=60
DEADLINE=$((SECONDS + 120 + KILLS * 5))

FIXTURES="$BUILD_DIR/tests/fixtures/killsave"
FOLDER="$(mktemp -d)"
WIN_FOLDER="Z:${FOLDER//\//\\}"
LIST="$FOLDER/stvx.l24"

# Run by scripts/test.sh, the build and Wine are there already.
OWN_SESSION=0
[ -n "${STVX_WINE_STARTED:-}" ] || OWN_SESSION=1
finish() {
    rm -rf "$FOLDER"
    [ "$OWN_SESSION" -eq 0 ] || stop_all
}
trap finish EXIT

fail() {
    echo "killsave: $*" >&2
    exit 1
}

if [ "$OWN_SESSION" -eq 1 ]; then
    install_missing
    build listsaver killat
    start_wine
fi

# A random number of microseconds below $1 (bash's RANDOM has 15 bits).
random_below() { echo $(((RANDOM << 15 | RANDOM) % $1)); }

# Which known list the file is, or why it is none.
classify() {
    if [ ! -e "$LIST" ]; then
        echo missing
    elif [ ! -s "$LIST" ]; then
        echo empty
    elif cmp -s "$LIST" "$FOLDER/three.l24"; then
        echo three
    elif cmp -s "$LIST" "$FOLDER/seven.l24"; then
        echo seven
    else
        echo torn
    fi
}

# Runs a Windows program with its output in the file $1. Under heavy load Wine has been
# seen to end a freshly started program at once with no output; that signature alone is
# retried, once (the programs here say why on every failure of their own).
run_windows() {
    local log="$1" rc=0
    shift
    wine "$@" >"$log" 2>&1 || rc=$?
    [ "$rc" -ne 0 ] && [ ! -s "$log" ] || return "$rc"
    RETRIED=$((RETRIED + 1))
    rc=0
    wine "$@" >"$log" 2>&1 || rc=$?
    return "$rc"
}

# One run of the saver, ended by killat after a random delay; both start at once, and
# killat waits for the saver's ready file, so Wine's start-up time is not in the delay.
kill_one_save() {
    rm -f "$FOLDER/listsaver.ready"
    wine "$FIXTURES/listsaver.exe" save "$WIN_FOLDER" "$SAVER_SECONDS" >"$FOLDER/saver.log" 2>&1 &
    local saver=$! killed=0 saved=0
    run_windows "$FOLDER/killat.log" "$FIXTURES/killat.exe" "$WIN_FOLDER\\listsaver.ready" \
        "$(random_below "$WINDOW_US")" || killed=$?
    # The Windows process is gone; wait for its host process too before the files are read.
    wait "$saver" || saved=$?
    # A saver that Wine ended at once, silently, wrote no ready file: that run is repeated.
    if [ "$killed" -ne 0 ] && [ "$saved" -ne 0 ] && [ ! -s "$FOLDER/saver.log" ] &&
        [ "${2:-}" != again ]; then
        RETRIED=$((RETRIED + 1))
        kill_one_save "$1" again
        return
    fi
    [ "$killed" -eq 0 ] || fail "kill $1 did not end a running saver (killat exit $killed):
$(cat "$FOLDER/killat.log" "$FOLDER/saver.log")"
}

START=$SECONDS
say "seeding the list file in $FOLDER"
run_windows "$FOLDER/seed.log" "$FIXTURES/listsaver.exe" seed "$WIN_FOLDER" ||
    fail "the seed run failed: $(cat "$FOLDER/seed.log")"
SAVE_US="$(tr -d '\r' <"$FOLDER/seed.log" | sed -n 's/^save_us=//p')"
[ -n "$SAVE_US" ] || fail "the seed run said no time: $(cat "$FOLDER/seed.log")"
# Two turns of both lists, so that every moment of a save, and the gaps between saves, are
# hit; the first save of a run also removes the temporary file that the last kill left.
WINDOW_US=$((4 * (SAVE_US > 0 ? SAVE_US : 1)))
say "one save takes about $SAVE_US us; $KILLS kills at random moments within $WINDOW_US us"

declare -A found=([three]=0 [seven]=0)
left_tmp=0
RETRIED=0
left_whole_tmp=0
for ((n = 1; n <= KILLS; n++)); do
    [ "$SECONDS" -lt "$DEADLINE" ] || fail "out of time after $((n - 1)) kills"
    kill_one_save "$n"
    state="$(classify)"
    case "$state" in
    three | seven) found[$state]=$((found[$state] + 1)) ;;
    *)
        [ "$state" = torn ] && cp "$LIST" "$BUILD_DIR/killsave-torn.l24"
        fail "after kill $n the list file is $state ($(stat -c %s "$LIST" 2>/dev/null || echo no) bytes)"
        ;;
    esac
    if [ -e "$LIST.tmp" ]; then
        left_tmp=$((left_tmp + 1))
        if cmp -s "$LIST.tmp" "$FOLDER/three.l24" || cmp -s "$LIST.tmp" "$FOLDER/seven.l24"; then
            left_whole_tmp=$((left_whole_tmp + 1))
        fi
    fi
    # A left-over is removed by the next save; one under a further name means it was not.
    extra="$(cd "$FOLDER" && ls stvx.l24.*.tmp 2>/dev/null || true)"
    [ -z "$extra" ] || fail "after kill $n a left-over could not be removed: $extra"
    [ $((n % 100)) -ne 0 ] || say "$n kills, $left_tmp left stvx.l24.tmp behind"
done

# The last kill's file, loaded by the program's loader, and one more save that must clean up.
run_windows "$FOLDER/saver.log" "$FIXTURES/listsaver.exe" check "$WIN_FOLDER" ||
    fail "the final load and save failed: $(cat "$FOLDER/saver.log")"

say "killsave: $KILLS kills in $((SECONDS - START)) s; the list file was whole after every one" \
    "(three servers ${found[three]}, seven servers ${found[seven]});" \
    "$left_tmp kills hit a save between creating stvx.l24.tmp and the rename" \
    "($left_whole_tmp of them after the temporary file was complete); torn, empty or missing: 0"
[ "$RETRIED" -eq 0 ] || say "killsave: $RETRIED Windows programs retried after a silent Wine start-up failure"
