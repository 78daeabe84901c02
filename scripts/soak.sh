#!/usr/bin/env bash
# Soak: stvx.exe watches fake servers while faults (exit, crash, silence, fatal-error
# dialog, challenges) are injected at random servers and times; then every fault must have
# been recovered within its bound, no healthy server restarted, and stvx's handles, GUI
# objects and private memory flat. The seed is printed; --seed repeats a run.
#
#   scripts/soak.sh [minutes] [servers] [--seed N]   default 30 minutes, 64 servers
#   scripts/soak.sh --short [--seed N]               2 minutes, 4 servers (scripts/test.sh)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

minutes=30
servers=64
extra=()
positional=0
while [ $# -gt 0 ]; do
    case "$1" in
    --short) minutes=2 servers=4 ;;
    --seed) extra+=(--seed "$2"); shift ;;
    *) if [ $positional -eq 0 ]; then minutes="$1"; else servers="$1"; fi
       positional=$((positional + 1)) ;;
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

run_dir="$BUILD_DIR/soak/run-$(date -u +%Y%m%d-%H%M%S)-$$"
if python3 "$ROOT/scripts/soak.py" "$BUILD_DIR" "$run_dir" "$minutes" "$servers" "${extra[@]}"; then
    rm -rf "$run_dir"
else
    say "the run's folder is kept: $run_dir"
    exit 1
fi
