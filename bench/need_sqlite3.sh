#!/bin/sh
# qxcompare needs Debian's sqlite3 with FTS5: installed here when missing and
# this runs as root, else a message says how.
set -eu
if ! command -v sqlite3 >/dev/null 2>&1; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "bench: sqlite3 is missing; apt-get install -y sqlite3"
    apt-get install -y sqlite3 >/dev/null 2>&1 ||
      { apt-get update >/dev/null && apt-get install -y sqlite3 >/dev/null; }
  else
    echo "bench: sqlite3 is missing: install Debian's package as root (apt-get install sqlite3)" >&2
    exit 1
  fi
fi
if ! sqlite3 :memory: "CREATE VIRTUAL TABLE t USING fts5(a);" >/dev/null 2>&1; then
  echo "bench: $(command -v sqlite3) has no FTS5; Debian's sqlite3 package has it" >&2
  exit 1
fi
