# Shared by the scripts: installs what is missing, builds, manages the private Wine prefix
# and the virtual display, and runs the soak and flood checks. Source it; do not run it.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
export WINEPREFIX="$BUILD_DIR/wineprefix"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer prompts when the prefix is created.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

PACKAGES=(cmake ninja-build clang-format g++-mingw-w64-x86-64-posix googletest wine wine64 xvfb x11-utils xdotool imagemagick
          clang libclang-rt-14-dev)

say() { printf '==> %s\n' "$*"; }

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    say "installing ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Every C++ file follows the committed .clang-format; a file that drifts fails the run.
check_format() {
    say "checking the format of the C++ sources"
    (cd "$ROOT" && git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror)
}

build() {
    say "building in $BUILD_DIR"
    cmake -G Ninja -S "$ROOT" -B "$BUILD_DIR" \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
    # Optional arguments name the targets to build (default: everything).
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    cmake --build "$BUILD_DIR" "${targets[@]}" -- -j"$(nproc)"
}

XVFB_PID=""

# Starts a private X server unless one is given; sets DISPLAY.
start_display() {
    if [ -n "${DISPLAY:-}" ] && [ "${1:-}" != "--private" ]; then return 0; fi
    local fifo
    fifo="$(mktemp -u)"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    local num
    read -r num <"$fifo"
    rm -f "$fifo"
    export DISPLAY=":$num"
    say "virtual display $DISPLAY"
}

# Creates the prefix once (about 10 s) and keeps its wineserver warm.
start_wine() {
    # Leftovers of an earlier run that was killed would share this prefix's desktop.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        say "creating the Wine prefix $WINEPREFIX"
        wine wineboot -i >/dev/null 2>&1 || true
    fi
    wineserver -w
    wineserver -p
    # The first Windows process of a session starts Wine's own services, which keep its
    # output open as long as the wineserver lives; start them here, not under ctest,
    # whose tests would otherwise wait for that output to close.
    wine cmd.exe /c exit >/dev/null 2>&1 </dev/null || true
    # Scripts run from here (soak, flood) use this session instead of starting their own.
    export STVX_WINE_STARTED=1
}

stop_all() {
    # Ends every Windows process of this prefix: stvx, fake servers, test programs.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" >/dev/null 2>&1 || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=""
    fi
}

# run_watch_check <name> <arguments...>: runs scripts/<name>.py (soak, flood) against
# stvx.exe in a run folder of its own under build/<name>/, with the build, Wine and the
# display of scripts/test.sh, or its own when run by hand. The folder is removed when the
# check passes and kept to be looked at when it fails (then the status is 1).
run_watch_check() {
    local name="$1"
    shift
    if [ -z "${STVX_WINE_STARTED:-}" ]; then
        install_missing
        build stvx fakesrv soak_folder stvx_probe
        trap stop_all EXIT
        start_display --private
        start_wine
    fi
    local run_dir
    run_dir="$BUILD_DIR/$name/run-$(date -u +%Y%m%d-%H%M%S)-$$"
    if python3 "$ROOT/scripts/$name.py" "$BUILD_DIR" "$run_dir" "$@"; then
        rm -rf "$run_dir"
    else
        say "the run's folder is kept: $run_dir"
        return 1
    fi
}
