#!/usr/bin/env bash
# Installs what the program needs, builds a Release build and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-packages.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNEL_TESTS=OFF >/dev/null
cmake --build build/release
if [ -x build/release/src/app/varneldoc ]; then
    exec build/release/src/app/varneldoc
else
    echo "The desktop program is not built yet: the document core and its benchmarks were built."
fi
