#!/usr/bin/env bash
# Installs what is missing, builds the game with its tests (a plain build and a
# sanitizer build) and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh

jobs="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZEPALUNE_SANITIZE=ON -DZEPALUNE_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"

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

run_tests() {
  status=0
  echo "== tests (plain build)"
  ctest --test-dir build --output-on-failure -j"$jobs" || status=1
  echo "== tests (sanitizer build)"
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs" || status=1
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
