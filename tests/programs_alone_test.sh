#!/bin/sh
# The programs configure without GoogleTest and Google Benchmark: with both
# made unfindable, a build with the tests and benchmarks off offers the
# programs and the sample database and no test or benchmark target, and one
# with the tests on stops with a message that names the way out.
#   tests/programs_alone_test.sh SOURCE_DIR
src=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
status=0
fail() {
  echo "$1"
  status=1
}
hidden="-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"

# shellcheck disable=SC2086
if cmake -G "Unix Makefiles" -S "$src" -B "$root/alone" -DQX_TESTS=OFF -DQX_BENCH=OFF $hidden \
  >"$root/alone.log" 2>&1; then
  targets=$(cmake --build "$root/alone" --target help 2>&1)
  for target in qxsuche qxdb qxsuite sample_database; do
    printf '%s\n' "$targets" | grep -q "\.\.\. $target\$" || fail "no target $target: $targets"
  done
  for target in qxtests qxbench; do
    printf '%s\n' "$targets" | grep -q "\.\.\. $target\$" && fail "a target $target without its library"
  done
else
  fail "configure without the test libraries failed: $(cat "$root/alone.log")"
fi

# shellcheck disable=SC2086
if cmake -G "Unix Makefiles" -S "$src" -B "$root/tests" -DQX_BENCH=OFF $hidden >"$root/tests.log" 2>&1; then
  fail "the tests configured without GoogleTest"
else
  grep -q "QX_TESTS=OFF" "$root/tests.log" || fail "no way out named: $(cat "$root/tests.log")"
fi
exit $status
