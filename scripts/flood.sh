#!/usr/bin/env bash
# Flood: stvx.exe's query socket gets datagrams from loopback at a bounded rate (random
# bytes and lengths, cut and padded answers, answers from ports no server has, forged
# self-test echoes, challenges) while it watches a few healthy fake servers: it must not
# end, restart no server, answer with its main window within a second throughout, and
# keep its memory flat. The seed is printed; --seed repeats a run.
#
#   scripts/flood.sh [seconds] [--seed N]   default 60 seconds
#   scripts/flood.sh --short [--seed N]     15 seconds (scripts/test.sh)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seconds=60
extra=()
while [ $# -gt 0 ]; do
    case "$1" in
    --short) seconds=15 ;;
    --seed) extra+=(--seed "$2"); shift ;;
    *) seconds="$1" ;;
    esac
    shift
done

# Run by scripts/test.sh, the build, Wine and the display are there already.
if [ -z "${STVX_WINE_STARTED:-}" ]; then
    install_missing
    build stvx fakesrv soak_folder stvx_probe
    trap stop_all EXIT
    start_display --private
    start_wine
fi

run_dir="$BUILD_DIR/flood/run-$(date -u +%Y%m%d-%H%M%S)-$$"
if python3 "$ROOT/scripts/flood.py" "$BUILD_DIR" "$run_dir" "$seconds" "${extra[@]}"; then
    rm -rf "$run_dir"
else
    say "the run's folder is kept: $run_dir"
    exit 1
fi
