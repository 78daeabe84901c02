#!/usr/bin/env bash
# Fails on an include against the documented order of the folders (README.md, Layout):
#   app > ui/main > ui/dialogs > ui/kit > service > platform > process, net > win > core
# A program file includes its own folder and folders of a lower rank; folders of one rank
# (process and net) do not include each other, and every include names its folder
# ("core/uTypes.h"). fuzz/ builds natively without <windows.h>, so it and the platform-free
# fakes it shares with the tests reach core/ alone. The rest of tests/ and bench/ may
# include whatever they test. An include in angle brackets that names one of the
# repository's own folders (<app/ProgramMain.h>) is checked like a quoted one, since the
# build finds it all the same; the others (<windows.h>, <vector>, <gtest/gtest.h>) are not.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$ROOT"

RANKS="core=0 win=1 process=2 net=2 platform=3 service=4 ui/kit=5 ui/dialogs=6 ui/main=7 app=8"
ONLY_CORE="fuzz tests/support/core"

# The same files as the format check; cpp_sources fails rather than list none.
sources="$(cpp_sources)"
mapfile -t files <<<"$sources"
awk -v ranks="$RANKS" -v only="$ONLY_CORE" '
    BEGIN {
        n = split(ranks, pairs, " ")
        for (i = 1; i <= n; i++) {
            split(pairs[i], kv, "=")
            rank[kv[1]] = kv[2] + 0
        }
        n = split(only, names, " ")
        for (i = 1; i <= n; i++) onlyCore[names[i]] = 1
        # The top folders of the repository, from the files read.
        for (i = 1; i < ARGC; i++)
            if (split(ARGV[i], part, "/") > 1) project[part[1]] = 1
    }
    # The deepest folder of the path that the tables name (ui/kit, tests/support/core),
    # else its first folder; "" when the path names no folder.
    function folder(path,   part, n, d, f, i) {
        n = split(path, part, "/")
        for (d = n - 1; d >= 1; d--) {
            f = part[1]
            for (i = 2; i <= d; i++) f = f "/" part[i]
            if (f in rank || f in onlyCore) return f
        }
        return n > 1 ? part[1] : ""
    }
    function allowed(from, to) {
        if (to == from) return 1
        if (from in onlyCore) return to == "core" || to in onlyCore
        return to in rank && rank[to] < rank[from]
    }
    FNR == 1 { from = folder(FILENAME) }
    !(from in rank || from in onlyCore) { nextfile }
    /^[ \t]*#[ \t]*include[ \t]*[<"]/ {
        match($0, /<[^>]*>|"[^"]*"/)
        name = substr($0, RSTART + 1, RLENGTH - 2)
        if (substr($0, RSTART, 1) == "<" && !(substr(name, 1, index(name, "/") - 1) in project))
            next
        if (!allowed(from, folder(name))) {
            printf "%s:%d: %s\n", FILENAME, FNR, $0
            bad = 1
        }
    }
    END {
        if (bad) print "check-includes: these includes go against the order in README.md, Layout"
        exit bad
    }' "${files[@]}" </dev/null
