#!/usr/bin/env bash
# Fuzzes every target of fuzz/ natively (libFuzzer with ASan and UBSan) for a given time
# and reports the inputs each executed. Any finding (crash, sanitizer report, leak, hang,
# out of memory) fails the run after the end of its log is shown; the input is kept under
# <work folder>/findings/.
#   scripts/fuzz.sh [SECONDS] [--parallel N] [libFuzzer flags...]
#     SECONDS     per target, a positive whole number (default 600)
#     --parallel  how many targets fuzz at once, a positive whole number (default 1)
#     flags       passed on, e.g. -jobs=3 -workers=3 to fuzz each target in three processes
# The targets are those fuzz/build.sh builds, every fuzz/<name>_fuzz.cpp. Each states the
# longest input worth trying in a line of its own, "// max_len: <bytes>, <why>"; a target
# without one is an error, not a default. The work folder (FUZZ_DIR, default build-fuzz)
# keeps each target's grown corpus, started from fuzz/corpus/<target>/, for the next run.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DIR="${FUZZ_DIR:-$ROOT/build-fuzz}"

fail() {
    echo "fuzz.sh: $*" >&2
    exit 2
}

SECONDS_EACH=600
PARALLEL=1
EXTRA=()
while [ $# -gt 0 ]; do
    case "$1" in
    --parallel) PARALLEL="${2-}"; shift $(($# > 1 ? 2 : 1)) ;;
    --parallel=*) PARALLEL="${1#*=}"; shift ;;
    -*) EXTRA+=("$1"); shift ;;
    *) SECONDS_EACH="$1"; shift ;;
    esac
done
# libFuzzer reads a total time of 0 as no limit at all, and 0 targets at a time would wait
# for ever.
positive() { [[ "$2" =~ ^[1-9][0-9]*$ ]] || fail "$1 must be a positive whole number, not '$2'"; }
positive SECONDS "$SECONDS_EACH"
positive --parallel "$PARALLEL"

# name:max_len of every target.
TARGETS=()
shopt -s nullglob
for f in "$ROOT"/fuzz/*_fuzz.cpp; do
    name="$(basename "$f" _fuzz.cpp)"
    max_len="$(sed -n 's|^// max_len: \([0-9][0-9]*\).*|\1|p' "$f" | head -n 1)"
    [ -n "$max_len" ] ||
        fail "${f#"$ROOT"/} states no longest input: add a line \"// max_len: <bytes>, <why>\""
    TARGETS+=("$name:$max_len")
done
[ ${#TARGETS[@]} -gt 0 ] || fail "no fuzz/*_fuzz.cpp found"

# A job count multiplies the time a target takes; the outer bound allows for it.
jobs=1
for f in "${EXTRA[@]+"${EXTRA[@]}"}"; do
    case "$f" in -jobs=*) jobs="${f#-jobs=}" ;; esac
done
limit=$((SECONDS_EACH * jobs + 300))

bash "$ROOT/fuzz/build.sh" "$DIR" >/dev/null

run_target() {
    local name="$1" max_len="$2"
    local logs="$DIR/logs/$name" corpus="$DIR/corpus/$name" dict=()
    rm -rf "$logs"
    mkdir -p "$logs" "$corpus" "$DIR/findings"
    # A target without seeds yet starts from libFuzzer's own empty input.
    [ ! -d "$ROOT/fuzz/corpus/$name" ] || cp -rn "$ROOT/fuzz/corpus/$name/." "$corpus/"
    [ -f "$ROOT/fuzz/$name.dict" ] && dict=(-dict="$ROOT/fuzz/$name.dict")
    # With -jobs, libFuzzer writes each job's log as fuzz-<n>.log into the current folder.
    (cd "$logs" && timeout --kill-after=10 "$limit" "$DIR/${name}_fuzz" \
        -max_total_time="$SECONDS_EACH" -max_len="$max_len" -timeout=30 -print_final_stats=1 \
        -artifact_prefix="$DIR/findings/$name-" "${dict[@]+"${dict[@]}"}" \
        "${EXTRA[@]+"${EXTRA[@]}"}" "$corpus" >"$logs/run.log" 2>&1)
}

say() { printf '==> %s\n' "$*"; }

say "fuzzing ${#TARGETS[@]} targets for $SECONDS_EACH s each, $PARALLEL at a time"
for t in "${TARGETS[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$PARALLEL" ]; do wait -n || true; done
    name="${t%%:*}"
    (
        status=0
        run_target "$name" "${t#*:}" || status=$?
        echo "$status" >"$DIR/logs/$name/status"
    ) &
done
wait

failed=0
total=0
for t in "${TARGETS[@]}"; do
    name="${t%%:*}"
    logs="$DIR/logs/$name"
    # With -jobs the parent's log repeats the jobs' logs; count each job once.
    counted=("$logs/run.log")
    compgen -G "$logs/fuzz-*.log" >/dev/null && counted=("$logs"/fuzz-*.log)
    executed="$(awk '/^stat::number_of_executed_units:/ {n += $2} END {print n + 0}' "${counted[@]}")"
    total=$((total + executed))
    status="$(cat "$logs/status" 2>/dev/null || echo 1)"
    printf '%-16s %12d inputs executed%s\n' "$name" "$executed" \
        "$([ "$status" -eq 0 ] || echo ", FINDING (exit $status)")"
    if [ "$status" -ne 0 ]; then
        failed=1
        tail -n 60 "$logs"/*.log
    fi
done
printf '%-16s %12d inputs executed\n' "all targets" "$total"
exit "$failed"
