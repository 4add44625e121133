#!/usr/bin/env bash
# Installs what the program needs, builds the program's Release build (no tests, no benchmarks:
# bench/user_waits builds those in a folder of its own) and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-packages.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNEL_TESTS=OFF -DVARNEL_BENCH=OFF >/dev/null
cmake --build build/release --target varneldoc
# Without a graphical session the program says so and how to start it, and ends with 1.
exec build/release/varneldoc
