#!/bin/sh
# Median wall time and the largest peak RSS of `qxdb generate` at the document
# limit and of `qxdb build` of its export in every source format qxdb reads
# (`qxdb generate --export corpus.EXT`: the same references in each), over
# RUNS runs each (default 5), and of a .bib file ten times the limit built
# with --split.
#   bench/qxdb_limit_runs.sh [QXDB] [RUNS]
set -eu
qxdb=$(realpath "${1:-build/qxdb}")
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
corpus="--documents 32763 --keywords 60000 --seed 1 --synonym-groups 1000"
formats="qxt ris bib json nbib ciw tsv csv xml"
for ext in $formats; do
  "$qxdb" generate $corpus --export "corpus.$ext" >/dev/null
done

# measure NAME COMMAND...: one line "NAME: median S s, peak K KiB".
measure() {
  name=$1
  shift
  : >times
  i=0
  while [ "$i" -lt "$runs" ]; do
    rm -rf db
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o rss.txt "$@" >/dev/null
    end=$(date +%s%N)
    echo "$(((end - start) / 1000)) $(cat rss.txt)" >>times
    i=$((i + 1))
  done
  sort -n times | awk -v name="$name" '
    { t[NR] = $1; if ($2 > peak) peak = $2 }
    END { printf "%s: median %.3f s, peak %d KiB\n", name, t[int((NR + 1) / 2)] / 1e6, peak }'
}

measure generate "$qxdb" generate $corpus --out db
for ext in $formats; do
  measure "build .$ext" "$qxdb" build "corpus.$ext" --synonyms corpus.syn --keys keywords \
    --layout plain --out db
done

# A BibTeX file of ten times the limit, built as ten databases: what its
# reader holds follows the largest entry, not the file.
for i in 1 2 3 4 5 6 7 8 9 10; do cat corpus.bib; done >corpus10.bib
measure "build .bib x10 --split" sh -c "rm -rf db-*; exec '$qxdb' build corpus10.bib \
  --synonyms corpus.syn --keys keywords --layout plain --split --out db"
