#!/usr/bin/env bash
# Installs what is missing, builds, and starts stvx.exe in desktop mode under Wine in a
# program folder of its own (build/program). Without DISPLAY it runs on a virtual display
# and writes a screenshot of it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing
build

PROGRAM_DIR="$BUILD_DIR/program"
mkdir -p "$PROGRAM_DIR"
cp "$BUILD_DIR/app/stvx.exe" "$PROGRAM_DIR/"

if [ -n "${DISPLAY:-}" ]; then
    start_wine
    say "starting $PROGRAM_DIR/stvx.exe on $DISPLAY"
    cd "$PROGRAM_DIR"
    exec wine ./stvx.exe
fi

trap stop_all EXIT
start_display --private
start_wine
say "starting $PROGRAM_DIR/stvx.exe on the virtual display $DISPLAY"
(cd "$PROGRAM_DIR" && wine ./stvx.exe) &
for _ in $(seq 1 30); do
    xdotool search --name '^Stavrix v2.4$' >/dev/null 2>&1 && break
    sleep 1
done
sleep 2
SHOT="$BUILD_DIR/screenshot.png"
import -window root "$SHOT"
say "screenshot of the virtual display: $SHOT"
say "the program runs until you press Enter"
read -r _ || true
