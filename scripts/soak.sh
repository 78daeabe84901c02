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

run_watch_check soak "$minutes" "$servers" "${extra[@]}"
