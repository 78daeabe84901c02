#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test tier under Wine on a virtual
# display. Exits non-zero on any failure; leaves no X server or Wine process behind.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing
build
trap stop_all EXIT
start_display --private
start_wine

say "running the tests"
# A test that fails is run once more: under full parallel load Wine has been seen to end
# a freshly started test program at once, without output. Both runs are printed.
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"${TEST_JOBS:-$(nproc)}" --timeout 300 \
    --repeat until-pass:2 "$@"
