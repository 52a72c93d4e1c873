#!/bin/sh
# make demo, make install and make uninstall: builds qxsuche, qxdb, qxsuite
# and the sample database, and nothing else, so that a compiler, CMake and
# ICU suffice. A build directory that is not configured yet is configured
# without the tests and benchmarks; one that is (make test configures it with
# them) keeps its settings. The build's output is shown only when it fails;
# a build that takes longer than a moment says what it builds.
#   tools/build_programs.sh BUILD_DIR JOBS
set -u
build=$1
jobs=$2
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# The notice comes from a background shell that the build's end stops,
# together with its pause, before it has spoken.
(
  trap 'kill $pause 2>/dev/null; exit 0' TERM
  sleep 2 >/dev/null 2>&1 &
  pause=$!
  wait $pause && echo "building qxsuche, qxdb, qxsuite and the sample database ..."
) &
notice=$!
status=0
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_TESTS=OFF -DQX_BENCH=OFF \
    >"$log" 2>&1 || status=$?
fi
if [ $status -eq 0 ]; then
  cmake --build "$build" -j "$jobs" --target qxsuche qxdb qxsuite sample_database \
    >>"$log" 2>&1 || status=$?
fi
kill $notice 2>/dev/null
wait $notice 2>/dev/null
if [ $status -ne 0 ]; then
  cat "$log"
  exit 1
fi
