#!/usr/bin/env bash
# Builds the fuzz targets natively with clang, libFuzzer, ASan and UBSan: the core sources
# (core/ includes no <windows.h>) go into one instrumented archive, and each target links
# what it uses from it. scripts/fuzz.sh runs them; scripts/test.sh runs them briefly.
#   fuzz/build.sh [output folder]      (default: build-fuzz beside this folder)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="${1:-$ROOT/build-fuzz}"
CXX="${CXX:-clang++}"
JOBS="${FUZZ_BUILD_JOBS:-3}"

# Every fuzz/<name>_fuzz.cpp is a target.
TARGETS=()
for f in "$ROOT"/fuzz/*_fuzz.cpp; do TARGETS+=("$(basename "$f" .cpp)"); done

# The server records are packed file images whose fields sit at odd offsets; x86 reads
# them fine, so misalignment is not reported.
FLAGS=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fno-sanitize-recover=undefined
       -fno-sanitize=alignment -I"$ROOT")
export CXX OUT
export FLAGS_TEXT="${FLAGS[*]}"

mkdir -p "$OUT/core"
rm -f "$OUT/core/"*.o
# shellcheck disable=SC2016
printf '%s\n' "$ROOT"/core/*.cpp | xargs -P "$JOBS" -I{} bash -c \
    '"$CXX" $FLAGS_TEXT -fsanitize=fuzzer-no-link,address,undefined -c "$1" \
        -o "$OUT/core/$(basename "$1" .cpp).o"' _ {}
rm -f "$OUT/libstvx_core_fuzz.a"
ar rcs "$OUT/libstvx_core_fuzz.a" "$OUT/core/"*.o

printf '%s\n' "${TARGETS[@]}" | xargs -P "$JOBS" -I{} bash -c \
    '"$CXX" $FLAGS_TEXT -fsanitize=fuzzer,address,undefined "$0/fuzz/$1.cpp" \
        "$OUT/libstvx_core_fuzz.a" -o "$OUT/$1"' "$ROOT" {}
printf 'built %s\n' "${TARGETS[@]/#/$OUT/}"
