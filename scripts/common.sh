# Shared by the scripts: installs what is missing, builds, manages the private Wine prefixes
# and the virtual display, and runs the soak and flood checks. Source it; do not run it.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
# The tests' prefix: ctest's (cmake/wine-exec.sh has the same default), the soak's, the
# flood's and the kill check's. scripts/run.sh has one of its own, because each command
# starts by ending every Wine process of its prefix: starting the program leaves a test run
# alone, and the reverse.
export WINEPREFIX="$BUILD_DIR/wineprefix-tests"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer prompts when the prefix is created.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

# python3 runs the soak and flood checks (scripts/*.py); imagemagick's `import` takes
# scripts/run.sh's screenshot; clang and its runtime build the fuzz targets natively.
PACKAGES=(cmake ninja-build clang-format g++-mingw-w64-x86-64-posix googletest wine wine64 xvfb imagemagick
          python3 clang libclang-rt-14-dev)

say() { printf '==> %s\n' "$*"; }

# How long the install waits for another package manager (unattended upgrades on a fresh
# machine, apt in another terminal) to let go of its locks before it gives up.
APT_LOCK_WAIT="${APT_LOCK_WAIT:-300}"

# The messages by which apt says that another process holds one of its locks or dpkg's.
APT_LOCKED='Could not get lock|Unable to lock|is another process using it\?'

# apt_get <deadline> <filter> <apt-get arguments...>: runs apt-get as root, asking nothing,
# its output through <filter> (a command), and tries it again every few seconds for as
# long as it fails only because another package manager holds a lock, until <deadline>
# (in $SECONDS); saying so once. Any other failure ends it at once with apt's own message.
apt_get() {
    local - deadline="$1" filter="$2"
    shift 2
    set -o pipefail
    local sudo="" err status said=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    err="$(mktemp)"
    while :; do
        status=0
        # sudo resets the environment; env sets the variable for apt-get itself. apt is
        # told not to wait for a lock on its own: it would print a line a second.
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=0 "$@" \
            2>"$err" | "$filter" || status=$?
        if [ "$status" -eq 0 ] || ! grep -qE "$APT_LOCKED" "$err"; then break; fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            cat "$err" >&2
            rm -f "$err"
            say "another package manager still holds its lock after $(apt_lock_span); try again" \
                "once it has finished (APT_LOCK_WAIT sets the wait, in seconds)" >&2
            return 1
        fi
        if [ -z "$said" ]; then
            say "waiting up to $(apt_lock_span) for another package manager to finish"
            said=1
        fi
        sleep 2
    done
    # Warnings on success, apt's reason on failure.
    cat "$err" >&2
    rm -f "$err"
    return "$status"
}

apt_lock_span() {
    if [ "$APT_LOCK_WAIT" -ge 120 ] && [ $((APT_LOCK_WAIT % 60)) -eq 0 ]; then
        echo "$((APT_LOCK_WAIT / 60)) minutes"
    else
        echo "$APT_LOCK_WAIT seconds"
    fi
}

# apt-get's output for a log: the lines an install writes for every package at each step
# (fetched, unpacked, set up) are counted instead, a line every tenth of the way; its long
# lists of package names and the "Reading ..." lines that every try repeats are left out.
# Every other line is kept.
apt_progress() {
    local line total=0 list="" fetched=0 unpacked=0 setup=0 upgraded newly
    while IFS= read -r line; do
        line="${line%$'\r'}" # dpkg ends its lines with a carriage return too
        case "$line" in
        "The following additional packages will be installed:" | \
            "The following NEW packages will be installed:" | \
            "Suggested packages:" | "Recommended packages:")
            list=1
            continue
            ;;
        "  "*) [ -n "$list" ] && continue ;;
        esac
        list=""
        case "$line" in
        [0-9]*" upgraded, "*" newly installed, "*)
            read -r upgraded _ newly _ <<<"$line"
            total=$((upgraded + newly))
            ;;
        Get:[0-9]*)
            # The update's few indexes are shown; the install's packages counted.
            if [ "$total" -gt 0 ]; then
                fetched=$((fetched + 1))
                progress_step fetched "$fetched" "$total"
                continue
            fi
            ;;
        "Unpacking "*) unpacked=$((unpacked + 1)); progress_step unpacked "$unpacked" "$total"; continue ;;
        "Setting up "*) setup=$((setup + 1)); progress_step "set up" "$setup" "$total"; continue ;;
        "Selecting previously unselected package "* | "Preparing to unpack "* | "(Reading database"* | \
            "Processing triggers for "* | "Reading package lists..." | "Building dependency tree..." | \
            "Reading state information...")
            continue
            ;;
        esac
        printf '%s\n' "$line"
    done
}

# progress_step <step> <done> <total>: says how far the step is when it passes a tenth.
progress_step() {
    [ "$3" -gt 0 ] && [ $((10 * $2 / $3)) -gt $((10 * ($2 - 1) / $3)) ] && say "$1 $2 of $3 packages"
    return 0
}

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if ! [[ "$APT_LOCK_WAIT" =~ ^[0-9]+$ ]]; then
        echo "APT_LOCK_WAIT must be a number of seconds, not '$APT_LOCK_WAIT'" >&2
        return 2
    fi
    say "installing ${missing[*]}"
    local deadline=$((SECONDS + APT_LOCK_WAIT))
    apt_get "$deadline" apt_progress update || return
    apt_get "$deadline" apt_progress install -y --no-install-recommends "${missing[@]}"
}

# The C++ sources that the format and include checks read, one path a line, relative to
# $ROOT: the files that are there. In a clone, git's list and the new files it does not
# ignore, less those deleted but not yet removed from git; in a tree without git (a source
# archive), the files on disk, leaving out what .gitignore leaves out (the build folders).
# The build folder is left out wherever it is. Fails when there is none, so that a check
# never passes having read nothing.
cpp_sources() {
    local build="${BUILD_DIR#"$ROOT"/}" files="" f
    while IFS= read -r -d '' f; do
        f="${f#./}"
        [ -f "$ROOT/$f" ] || continue
        case "$f" in "$build"/*) continue ;; esac
        files+="$f"$'\n'
    done < <(
        cd "$ROOT" || exit
        if command -v git >/dev/null &&
            [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
            git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h'
        else
            find . -type d \( -path './build*' -o -name __pycache__ \) -prune \
                -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0
        fi
    )
    if [ -z "$files" ]; then
        printf 'no C++ source (*.cpp, *.h) found in %s: nothing to check\n' "$ROOT" >&2
        return 1
    fi
    # Sorted, and once each: git lists a file with a merge conflict once per side.
    printf '%s' "$files" | LC_ALL=C sort -u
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
    # Ends every Windows process of this prefix, and only of this one: stvx, fake servers,
    # test programs.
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
