#!/usr/bin/env bash
# Undo snapshot benchmark of the editing program (350 clips), beside a plain copy of the records.
# The engine is registered into a private registry folder first.
#   bench/fenmarrow/run.sh [BUILD_DIR]
set -euo pipefail
build="${1:-build/bench}"
if [ ! -x "$build/bin/bench_undo_snapshot" ]; then
  echo "fenmarrow bench: $build/bin/bench_undo_snapshot missing (build with the bench preset)" >&2
  exit 1
fi
registry=$(mktemp -d)
trap 'rm -rf "$registry"' EXIT
export SUITE_REGISTRY_DIR="$registry"
"$build/bin/regsvr" -s "$build/bin/libRavelin.so" >/dev/null
"$build/bin/bench_undo_snapshot"
"$(dirname "$0")/import.sh" "$build"
"$(dirname "$0")/capture.sh" "$build"
