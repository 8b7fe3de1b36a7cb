#!/usr/bin/env bash
# Builds everything and runs every test through CTest.
#   ./test.sh [ctest arguments]              AddressSanitizer and UndefinedBehaviorSanitizer (clang, so the
#                                            fuzz targets are real libFuzzer binaries) in build-test/
#   ./test.sh --optimised [ctest arguments]  the configuration ./run.sh builds (default compiler, optimised,
#                                            no sanitizers) with the tests, in build-opt/; the UI tests run
#                                            offscreen and again on an X server with a window manager
# The sanitizer build runs the installer's paths through the application on that X server too.
# TESSARO_TEST_SET=APP_E2E builds and runs only the application's tests and the end-to-end runs (CI's
# optimised build, so that both builds fit its time on two cores).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/install-deps.sh

optimised=0
if [ "${1:-}" = --optimised ]; then
  optimised=1
  shift
fi
# Let ccache hit across clones in other folders (CI builds a fresh clone).
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
jobs=${TESSARO_JOBS:-$(nproc)}
if [ $optimised = 1 ]; then
  build=${TESSARO_BUILD_DIR:-build-opt}
  # The UI tests also run on an X server with a window manager (Xvfb + openbox) in this build.
  test_set=${TESSARO_TEST_SET:-ALL}
  fuzz=ON
  [ "$test_set" = ALL ] || fuzz=OFF
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_BENCH=OFF -DTESSARO_REALX_TESTS=ON \
    -DTESSARO_TEST_SET="$test_set" -DTESSARO_FUZZ=$fuzz >/dev/null
else
  build=${TESSARO_BUILD_DIR:-build-test}
  cmake -S . -B "$build" -G Ninja \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DTESSARO_SANITIZE=ON -DTESSARO_REALX_TESTS=USER_PATHS >/dev/null
  export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
  export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
cmake --build "$build" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
# Every UI test writes its screenshots into one folder, for a person to look through after a run.
export TESSARO_UI_SNAPSHOT_DIR=${TESSARO_UI_SNAPSHOT_DIR:-$PWD/$build/ui-snapshots}
mkdir -p "$TESSARO_UI_SNAPSHOT_DIR"
cd "$build"
ctest --output-on-failure --no-tests=error -j "$jobs" "$@"
