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

run_watch_check flood "$seconds" "${extra[@]}"
