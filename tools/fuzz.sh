#!/usr/bin/env bash
# Builds one libFuzzer program (default fuzz_document) in build/fuzz and runs it for a bounded
# time over a copy of its committed corpus. Not part of the tests: findings become seeds in
# tests/fixtures/fuzz/<corpus>. Usage: tools/fuzz.sh [target] [seconds] [corpus]
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-fuzz_document}
seconds=${2:-300}
corpus=${3:-document}
sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
if ! command -v clang++ >/dev/null || ! dpkg -s libclang-rt-14-dev >/dev/null 2>&1; then
    sudo_if_needed apt-get install -y clang libclang-rt-14-dev
fi
tools/install-packages.sh
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build/fuzz --target "$target"
work=build/fuzz/corpus-$corpus
mkdir -p "$work"
cp -n tests/fixtures/fuzz/"$corpus"/* "$work"/ 2>/dev/null || true
# Crashes, leaks and slow inputs land here, never in the working folder.
findings=build/fuzz/findings-$target
mkdir -p "$findings"
# Faces a run loads stay loaded for the process: bound its memory.
QT_QPA_PLATFORM=offscreen build/fuzz/fuzz/"$target" "$work" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 \
    -artifact_prefix="$findings/"
