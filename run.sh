#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo catalogue on first run and
# starts Luxnote on it (the embedded engine opens the local file; no server).
set -euo pipefail
cd "$(dirname "$0")"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset); start it from a desktop session or under xvfb-run." >&2
    exit 1
fi

scripts/install-deps
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target Luxnote luxnote-catalogue

data_dir=${XDG_DATA_HOME:-$HOME/.local/share}/LuxnoteV3
demo="$data_dir/demo.fdb"
if [ ! -f "$demo" ]; then
    mkdir -p "$data_dir"
    build/schema/luxnote-catalogue --demo --register "$demo"
fi
exec build/mainwindow/Luxnote
