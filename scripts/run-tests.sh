#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then builds
# the tests a second time under AddressSanitizer and UndefinedBehaviorSanitizer
# (tree build-asan) and runs them all again. Any sanitizer report stops the
# program it is found in, so it fails its test and this command.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "== build and tests =="
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"

echo "== build and tests under AddressSanitizer + UndefinedBehaviorSanitizer =="
# Line tables are all a sanitizer report needs for its file and line, and
# they keep this tree a fraction of the size full debug information makes it.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVO_SANITIZE=ON \
  -DZELVO_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build build-asan
# The sanitizer options come with the tree (tests/sanitizers/Sanitizers.cmake).
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
echo "== every test passed, also under the sanitizers =="
