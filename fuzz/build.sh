#!/usr/bin/env bash
# Builds the query answer fuzz target natively with clang, libFuzzer, ASan and UBSan from
# core sources only (core/ includes no <windows.h>). scripts/test.sh runs it for a minute.
#   fuzz/build.sh [output folder]      (default: build-fuzz beside this folder)
#   then: <output>/query_answer_fuzz -max_total_time=60 -max_len=65507 <corpus folder>
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="${1:-$ROOT/build-fuzz}"
CXX="${CXX:-clang++}"
mkdir -p "$OUT"

CORE_SOURCES=(QueryProtocol AnswerHandler SelfTest uTypes MessageTable DelphiFormat)
sources=("$ROOT/fuzz/query_answer_fuzz.cpp")
for s in "${CORE_SOURCES[@]}"; do sources+=("$ROOT/core/$s.cpp"); done

# The server records are packed file images whose fields sit at odd offsets; x86 reads
# them fine, so misalignment is not reported.
"$CXX" -std=c++20 -g -O1 -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -fno-sanitize=alignment \
    -I"$ROOT" "${sources[@]}" -o "$OUT/query_answer_fuzz"
echo "built $OUT/query_answer_fuzz"
