#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from the repository root.
# The build shows one progress line; its whole log is in build/run-build.log and
# is printed when the build fails.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
mkdir -p build
log=build/run-build.log
fail() {
  echo
  cat "$log"
  echo "run.sh: the build failed (the log above is in $log)"
  exit 1
}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEPALUNE_TESTS=OFF -DZEPALUNE_BENCH=OFF > "$log" 2>&1 || fail
# The percentage make prints on each line, shown on one line that is rewritten.
if ! cmake --build build --target zepalune -j"$(nproc)" 2>&1 | tee -a "$log" |
    while IFS= read -r line; do
      if [[ "$line" =~ ^\[\ *([0-9]+)%\] ]]; then
        printf '\rBuilding the game: %3s%%' "${BASH_REMATCH[1]}"
      fi
    done; then
  fail
fi
printf '\rBuilding the game: done\n'
exec ./build/zepalune
