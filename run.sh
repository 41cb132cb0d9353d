#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from the repository root.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEPALUNE_TESTS=OFF -DZEPALUNE_BENCH=OFF >/dev/null
cmake --build build --target zepalune -j"$(nproc)"
exec ./build/zepalune
