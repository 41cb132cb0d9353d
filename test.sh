#!/usr/bin/env bash
# Installs what is missing, builds the game with its tests (a plain build and a
# sanitizer build) and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh

jobs="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEPALUNE_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZEPALUNE_SANITIZE=ON -DZEPALUNE_BENCH=OFF -DZEPALUNE_WERROR=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
# The fuzz targets of the binary readers need clang and libFuzzer.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DZEPALUNE_FUZZ=ON -DZEPALUNE_WERROR=ON \
  -DZEPALUNE_TESTS=OFF -DZEPALUNE_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target MeshFileFuzz AnimationClipFuzz

# Headless: Mesa's software OpenGL, SDL's dummy audio driver, and a virtual
# display when none is there.
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
# The fast unwinder: the slow one deadlocks in libgcc when Mesa's shader
# compiler registers its code while a stack is taken. The test program keeps
# the GL driver loaded to the end, so the suppressions can name its libraries.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Each reader's fuzz target runs a fixed number of inputs from the generated
# files as seeds, with a fixed seed, so every machine runs the same inputs;
# a crash or sanitizer report fails the run.
run_fuzz() {
  local target=$1 pattern=$2 corpus
  corpus="$(mktemp -d)"
  find Assets -name "$pattern" -exec cp {} "$corpus"/ \;
  echo "== fuzz $target"
  "./build-fuzz/tests/fuzz/$target" -runs="${FUZZ_RUNS:-150000}" -seed=1 -print_final_stats=0 \
    -artifact_prefix="build-fuzz/$target-" "$corpus" 2>&1 | tail -n 3
  local result=${PIPESTATUS[0]}
  rm -rf "$corpus"
  return "$result"
}

# The sanitizer-built game itself, as a player runs it: a few seconds on the
# start level, a switch to the second level, then the window closed. Any
# sanitizer or leak report fails the run; the game's own suppressions name
# system libraries only. It runs in a scratch copy of the data trees.
run_game_sanitized() {
  local scratch output result root="$PWD"
  scratch="$(mktemp -d)"
  cp -r Assets Data "$scratch"/
  echo "== sanitizer-built game"
  set +e
  output="$(cd "$scratch" && ZEPALUNE_QUIT_AFTER_FRAMES=60 ZEPALUNE_SWITCH_LEVEL=Hollow \
    ZEPALUNE_SWITCH_LEVEL_FRAME=30 ZEPALUNE_NO_MESSAGE_BOX=1 \
    LSAN_OPTIONS="suppressions=$root/tests/lsan-game.supp:print_suppressions=0" \
    timeout -k 10 600 "$root/build-sanitize/zepalune" 2>&1)"
  result=$?
  set -e
  rm -rf "$scratch"
  if [ "$result" -ne 0 ] || grep -qE "Sanitizer|runtime error:" <<<"$output"; then
    grep -vE " lasted [0-9]+ milliseconds$|^[0-9]+ fps$" <<<"$output" | tail -n 60
    echo "the sanitizer-built game did not end clean (exit code $result)"
    return 1
  fi
  echo "clean"
}

run_tests() {
  status=0
  run_game_sanitized || status=1
  run_fuzz MeshFileFuzz '*.mesh' || status=1
  run_fuzz AnimationClipFuzz '*.anim' || status=1
  echo "== tests (plain build)"
  ctest --test-dir build --output-on-failure -j"$jobs" || status=1
  echo "== tests (sanitizer build)"
  # Leaks are checked by the sanitizer-built game's run above. In the test
  # program, LeakSanitizer's exit scan can crash in its own tracer while
  # Mesa's threads are still winding down, so it stays off there; address
  # and undefined-behaviour checks stay on.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 ctest --test-dir build-sanitize --output-on-failure -j"$jobs" || status=1
  return $status
}

if [ -z "${DISPLAY:-}" ]; then
  xvfb_pid=""
  for n in $(seq 90 120); do
    if [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$n"
      break
    fi
  done
  trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 1 50); do
    [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break
    sleep 0.1
  done
fi

run_tests
