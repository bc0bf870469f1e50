#!/usr/bin/env bash
# `cmake --install` of a build into a temporary prefix gives the installed layout.
set -euo pipefail
BUILD="$1"
PREFIX="$(mktemp -d)"
trap 'rm -rf "$PREFIX"' EXIT
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null
"$(dirname "$0")/check_layout.sh" "$PREFIX"
