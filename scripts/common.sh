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

# How long the install waits for another package manager (unattended upgrades on a fresh
# machine, apt in another terminal) to let go of its locks before it gives up.
APT_LOCK_WAIT="${APT_LOCK_WAIT:-300}"

# True while some process holds a POSIX lock on the file, the kind apt and dpkg take.
# /proc/locks names the file by device and inode, and needs no root to read.
lock_held() {
    local dev ino
    read -r dev ino < <(stat -L -c '%d %i' "$1" 2>/dev/null) || return 1
    local id
    id="$(printf '%02x:%02x:%s' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) "$ino")"
    grep -q " $id " /proc/locks 2>/dev/null
}

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    say "installing ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    local span="$APT_LOCK_WAIT seconds"
    [ "$APT_LOCK_WAIT" -ge 120 ] && span="$((APT_LOCK_WAIT / 60)) minutes"
    local waiting="waiting up to $span for another package manager to finish"
    # apt waits for dpkg's locks itself (DPkg::Lock::Timeout), but not for the lock of the
    # package lists that the update takes: that one is waited for here.
    local deadline=$((SECONDS + APT_LOCK_WAIT)) said=""
    if lock_held /var/lib/apt/lists/lock; then
        say "$waiting"
        said=1
        while lock_held /var/lib/apt/lists/lock && [ "$SECONDS" -lt "$deadline" ]; do sleep 1; done
    fi
    $sudo apt-get update -qq
    if [ -z "$said" ] && { lock_held /var/lib/dpkg/lock-frontend || lock_held /var/lib/dpkg/lock; }; then
        say "$waiting"
    fi
    local left=$((deadline > SECONDS ? deadline - SECONDS : 0))
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout="$left" \
        install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The C++ sources that the format and include checks read, one path a line, relative to
# $ROOT: git's list in a clone; in a tree without git (a source archive) the files on disk,
# leaving out what .gitignore leaves out (the build folders). Fails when there is none, so
# that a check never passes having read nothing.
cpp_sources() {
    local files
    if command -v git >/dev/null &&
        [ "$(git -C "$ROOT" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$ROOT" && pwd -P)" ]; then
        files="$(cd "$ROOT" && git ls-files '*.cpp' '*.h')"
    else
        local build="./${BUILD_DIR#"$ROOT"/}"
        files="$(cd "$ROOT" && find . -type d \( -path './build*' -o -path "$build" -o -name __pycache__ \) -prune \
            -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | LC_ALL=C sort)"
    fi
    if [ -z "$files" ]; then
        printf 'no C++ source (*.cpp, *.h) found in %s: nothing to check\n' "$ROOT" >&2
        return 1
    fi
    printf '%s\n' "$files"
}

# Every C++ file follows the committed .clang-format; a file that drifts fails the run.
check_format() {
    say "checking the format of the C++ sources"
    local files
    files="$(cpp_sources)" || return 1
    (cd "$ROOT" && printf '%s\n' "$files" | xargs -d '\n' clang-format --dry-run -Werror)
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
