#!/usr/bin/env bash
# Builds the USB link's tests with ThreadSanitizer in a build folder of their own and runs them:
# the producers-against-the-worker stress run, the connect and fault table, the firmware update, the
# device layer, and the tuning application's end-to-end session against the simulated board with its
# fault cases (the board unplugged during a batch, corrupt files).
# Usage: scripts/tsan-link.sh [build folder] (default build-tsan).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
./scripts/install-deps.sh
build=${1:-${TESSARO_TSAN_BUILD_DIR:-build-tsan}}
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="-fsanitize=thread" -DCMAKE_CXX_FLAGS="-fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DTESSARO_SANITIZE=OFF -DTESSARO_BENCH=OFF -DTESSARO_FUZZ=OFF >/dev/null
# Tools that run during the build (the skin generator) are built with the sanitizer too; what they
# do is not under test here.
TSAN_OPTIONS=report_bugs=0 cmake --build "$build" --target link_usb_tests link_upgrade_tests device_tests \
  app_session_test app_session_faults_test -j "${TESSARO_JOBS:-4}"
export QT_QPA_PLATFORM=offscreen
export TESSARO_UI_SNAPSHOT_DIR=${TESSARO_UI_SNAPSHOT_DIR:-$PWD/$build/ui-snapshots}
# tests/tsan.supp names the one hand-over through Qt (not instrumented) that the sanitizer cannot see.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp ${TSAN_OPTIONS:-}"
status=0
for run in 1 2 3; do
  "$build/tests/pc/link/link_usb_tests" --gtest_brief=1 || status=1
  "$build/tests/pc/link/link_upgrade_tests" --gtest_brief=1 || status=1
done
"$build/tests/pc/platform/device/device_tests" --gtest_brief=1 || status=1
"$build/tests/pc/app/app_session_test" --gtest_brief=1 || status=1
"$build/tests/pc/app/app_session_faults_test" --gtest_brief=1 || status=1
[ $status -eq 0 ] && echo "tsan-link: no data race, every frame sent once"
exit $status
