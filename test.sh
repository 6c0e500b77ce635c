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
summary=()

# A file that clang-format would lay out otherwise fails the run, by name.
if unformatted=$(scripts/check-format); then
    summary+=("format: every C++ file is as clang-format lays it out")
else
    status=1
    summary+=("format: clang-format would change these files (scripts/check-format --fix formats them):")
    while IFS= read -r f; do summary+=("    $f"); done <<<"$unformatted"
fi
build() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

# Runs one build's tests and adds a line to the summary: how many passed and
# failed, and the names of the failed ones.
run_tests() {
    local label=$1 dir=$2 timeout=$3
    local log="$dir/ctest-output.log" failed_list="$dir/Testing/Temporary/LastTestsFailed.log"
    echo "== tests: $label"
    rm -f "$failed_list"
    local rc=0
    ctest --test-dir "$dir" -j "$jobs" --timeout "$timeout" 2>&1 | tee "$log" || rc=$?
    local total failed
    total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    failed=0
    [ -f "$failed_list" ] && failed=$(grep -c . "$failed_list")
    if [ -z "$total" ]; then
        summary+=("$label: the tests did not run to the end (ctest exit status $rc)")
        status=1
        return
    fi
    summary+=("$label: $((total - failed)) passed, $failed failed")
    if [ "$rc" -ne 0 ] || [ "$failed" -ne 0 ]; then
        status=1
        [ -f "$failed_list" ] && while IFS=: read -r _ name; do
            summary+=("    failed: $name")
        done <"$failed_list"
    fi
}

build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The sanitizer runtime's defaults for the tests are compiled into them
# (tests/support/SanitizerDefaults.cpp).
build build-asan -DCMAKE_BUILD_TYPE=Debug -DLUXNOTE_SANITIZE=ON

run_tests "normal build" build 300
run_tests "sanitizer build" build-asan 600

echo
echo "== summary"
printf '%s\n' "${summary[@]}"
exit $status
