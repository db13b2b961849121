#!/usr/bin/env bash
# Checks the layers of src/ (no compiler needed), installs what is needed, compiles every source
# for Windows (syntax only), builds everything, runs the file-reader fuzzers for a fixed time and
# then all tests. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/check-layers.sh
bash scripts/install-deps.sh
bash scripts/check-windows.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKO_BUILD_TESTS=ON -DKO_BUILD_BENCH=ON -DKO_BUILD_APP=ON
cmake --build build -j "$(nproc)"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-240}"  # in all, shared by the fuzzers
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$(nproc)"
