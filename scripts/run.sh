#!/usr/bin/env bash
# Installs what is missing, builds, and starts stvx.exe in desktop mode under Wine in a
# program folder of its own (build/program) and a Wine prefix of its own
# (build/wineprefix-run), apart from the tests'. Without DISPLAY it runs on a virtual display
# and writes a screenshot of it. When stvx.exe exits, so does every Wine process of that
# prefix, the servers it started included.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
export WINEPREFIX="$BUILD_DIR/wineprefix-run" # not the tests' (common.sh)

install_missing
build stvx

PROGRAM_DIR="$BUILD_DIR/program"
mkdir -p "$PROGRAM_DIR"
cp "$BUILD_DIR/app/stvx.exe" "$PROGRAM_DIR/"
# The shipped language files, in the folder the program scans at start.
mkdir -p "$PROGRAM_DIR/Languages"
cp "$BUILD_DIR/app/Languages/"*.ini "$PROGRAM_DIR/Languages/"

# However the script ends, this prefix's wineserver (kept alive by start_wine) and the
# virtual display end with it.
trap stop_all EXIT

if [ -n "${DISPLAY:-}" ]; then
    start_wine
    say "starting $PROGRAM_DIR/stvx.exe on $DISPLAY"
    (cd "$PROGRAM_DIR" && wine ./stvx.exe)
    exit
fi

# Wine runs each Windows process as a host process of the program's name, whose environment
# names its prefix.
stvx_running() {
    local pid
    for pid in $(pgrep -x stvx.exe); do
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" && return 0
    done
    return 1
}

start_display --private
start_wine
say "starting $PROGRAM_DIR/stvx.exe on the virtual display $DISPLAY"
# A Wine desktop window of its own draws the title bars that a bare X server lacks. It stays
# as long as any program on it does (the servers too), so the wait below watches stvx.exe.
(cd "$PROGRAM_DIR" && wine explorer /desktop=Stavrix,1280x800 stvx.exe) &
sleep 8
SHOT="$BUILD_DIR/screenshot.png"
import -window root -crop 1280x800+0+0 +repage "$SHOT"
say "screenshot of the virtual display: $SHOT"
say "the program runs until you press Enter or it exits"
while stvx_running; do
    waited=0
    read -r -t 1 _ || waited=$?
    [ "$waited" -gt 128 ] || break # Enter, or no input to wait for
done
