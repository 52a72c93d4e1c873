#!/bin/sh
# Runs every fuzz target of a fuzz build for a set time, at most PARALLEL at
# once (default 8), from its seeds and the inputs kept as regressions, and
# prints each target's executions and what it found.
#   fuzz/run_fuzz.sh BUILD_DIR SECONDS [PARALLEL]
set -eu
build=$1
seconds=$2
parallel=${3:-8}
here=$(cd "$(dirname "$0")" && pwd)
"$build/fuzz_seeds" "$build/corpus"
names=""
running=0
for target in "$build"/fuzz_*; do
  name=$(basename "$target" | sed 's/^fuzz_//')
  [ "$name" = seeds ] && continue
  names="$names $name"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus" "$build/artifacts/$name"
  regressions="$here/regressions/$name"
  [ -d "$regressions" ] || regressions=
  if [ "$running" -ge "$parallel" ]; then
    wait
    running=0
  fi
  (
    if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$name/" \
        "$corpus" $regressions >"$build/artifacts/$name/log" 2>&1; then
      echo passed >"$build/artifacts/$name/result"
    else
      echo FAILED >"$build/artifacts/$name/result"
    fi
  ) &
  running=$((running + 1))
done
wait
status=0
for name in $names; do
  result=$(cat "$build/artifacts/$name/result")
  [ "$result" = passed ] || status=1
  runs=$(grep 'stat::number_of_executed_units' "$build/artifacts/$name/log" | awk '{print $2}')
  echo "$name: $result, ${runs:-?} executions in $seconds s (log: $build/artifacts/$name/log)"
  if [ "$result" != passed ]; then
    grep -E '^(broken|run ended|==[0-9]+==ERROR|SUMMARY)|Test unit written' \
      "$build/artifacts/$name/log" | sed 's/^/  /'
  fi
done
exit $status
