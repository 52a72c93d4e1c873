#!/bin/sh
# Median wall time and the largest peak RSS of `qxdb generate` at the document
# limit and of `qxdb build` of its export (as .qxt, MEDLINE and Web of
# Science), over RUNS runs each (default 5).
#   bench/qxdb_limit_runs.sh [QXDB] [RUNS]
set -eu
qxdb=$(realpath "${1:-build/qxdb}")
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
corpus="--documents 32763 --keywords 60000 --seed 1 --synonym-groups 1000"
"$qxdb" generate $corpus --export corpus.qxt >/dev/null
# The same references as MEDLINE and Web of Science exports: the title, the
# keywords (MH lines, a DE line) and the text line as the journal, so that
# each document holds what the .qxt one holds.
awk '/^TITEL: /   { if (n++) print ""; print "PMID- " n; print "TI  - " substr($0, 8); next }
     /^STICHWORTE: / { k = split(substr($0, 13), w, "; "); for (i = 1; i <= k; i++) print "MH  - " w[i]; next }
     /^#/         { next }
                  { print "JT  - " $0 }' corpus.qxt >corpus.nbib
awk 'BEGIN        { print "FN Clarivate Analytics Web of Science"; print "VR 1.0" }
     /^TITEL: /   { if (n++) { print "ER"; print "" } print "PT J"; print "TI " substr($0, 8); next }
     /^STICHWORTE: / { print "DE " substr($0, 13); next }
     /^#/         { next }
                  { print "SO " $0 }
     END          { print "ER"; print ""; print "EF" }' corpus.qxt >corpus.ciw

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
measure build "$qxdb" build corpus.qxt --synonyms corpus.syn --keys keywords --layout plain --out db
measure "build medline" "$qxdb" build corpus.nbib --synonyms corpus.syn --keys keywords --layout plain \
  --out db
measure "build wos" "$qxdb" build corpus.ciw --synonyms corpus.syn --keys keywords --layout plain \
  --out db
