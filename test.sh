#!/usr/bin/env bash
# Installs what is missing, builds the normal and the sanitizer build, and runs
# every test of both (each run starts and stops its own private Firebird
# server). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps

jobs=$(nproc)
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
# Clones in other folders share the cache.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
export CTEST_OUTPUT_ON_FAILURE=1
# Leaks of the database client's process-wide caches are not ours to chase.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
build() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
build build-asan -DCMAKE_BUILD_TYPE=Debug -DLUXNOTE_SANITIZE=ON

echo "== tests: normal build"
ctest --test-dir build -j "$jobs" --timeout 300 || status=1
echo "== tests: sanitizer build"
ctest --test-dir build-asan -j "$jobs" --timeout 600 || status=1
exit $status
