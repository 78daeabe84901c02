#!/usr/bin/env bash
# Fails when a C++ file drifts from the committed .clang-format, naming each place; it reads
# the same files as scripts/check-includes.sh. Needs clang-format (either of the README's
# two commands installs it).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
check_format
