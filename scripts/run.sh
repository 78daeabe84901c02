#!/usr/bin/env bash
# Installs what is missing, builds, and starts stvx.exe in desktop mode under Wine in a
# program folder of its own (build/program). Without DISPLAY it runs on a virtual display
# and writes a screenshot of it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing
build stvx

PROGRAM_DIR="$BUILD_DIR/program"
mkdir -p "$PROGRAM_DIR"
cp "$BUILD_DIR/app/stvx.exe" "$PROGRAM_DIR/"
# The shipped language files, in the folder the program scans at start.
mkdir -p "$PROGRAM_DIR/Languages"
cp "$BUILD_DIR/app/Languages/"*.ini "$PROGRAM_DIR/Languages/"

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
# A Wine desktop window of its own draws the title bars that a bare X server lacks.
(cd "$PROGRAM_DIR" && wine explorer /desktop=Stavrix,1280x800 stvx.exe) &
sleep 8
SHOT="$BUILD_DIR/screenshot.png"
import -window root -crop 1280x800+0+0 +repage "$SHOT"
say "screenshot of the virtual display: $SHOT"
say "the program runs until you press Enter"
read -r _ || true
