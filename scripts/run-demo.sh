#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it on a demo tournament in
# ~/ko_demo (the working folder); the shared folder is ~/EXTERNE_v_ERGEBNISANZEIGE.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

bash scripts/install-deps.sh
cmake -S . -B build-demo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKO_BUILD_TESTS=OFF -DKO_BUILD_BENCH=OFF
cmake --build build-demo -j "$(nproc)" --target ko_turnier ko_demo

demo="${KO_DEMO_FOLDER:-$HOME/ko_demo}"
mkdir -p "$demo"
[ -f "$demo/ko_teiln.dbf" ] || "$root/build-demo/ko_demo" "$demo"
cd "$demo"
exec "$root/build-demo/ko_turnier"
