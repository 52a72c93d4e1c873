#!/bin/sh
# The manual pages: each formats without a single warning through man (its
# own pipeline, the encoding included) for a UTF-8 and an ASCII terminal, and
# through groff with every warning on; and each names every option its
# program's --help names.
#   tests/man_pages_test.sh SOURCE_DIR BINARY_DIR
src=$1
bin=$2
have_man=false
have_groff=false
if command -v man >/dev/null 2>&1 && man --help 2>&1 | grep -q -- '--warnings'; then
  have_man=true
fi
command -v groff >/dev/null 2>&1 && have_groff=true
if ! $have_man && ! $have_groff; then
  echo "skipped: neither man (man-db) nor groff is installed"
  exit 77
fi
status=0
fail() {
  echo "$1"
  status=1
}
for page in "$src"/man/qxsuche.1 "$src"/man/qxdb.1 "$src"/man/qxsuite.1; do
  name=$(basename "$page")
  [ -f "$page" ] || { fail "$name: missing"; continue; }
  for locale in C.UTF-8 C; do
    if $have_man; then
      warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
      [ -z "$warnings" ] || fail "$name, man in $locale: $warnings"
    fi
  done
  if $have_groff; then
    warnings=$(groff -K utf8 -Tutf8 -man -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "$name, groff: $warnings"
  fi
done

# Every option of the usage texts, spelled \-\-name in the page.
for program in qxdb qxsuite; do
  options=$("$bin/$program" --help 2>&1 | grep -o -- '--[a-z][a-z-]*' | sort -u)
  [ -n "$options" ] || fail "$program --help names no option"
  for option in $options; do
    spelled=$(printf '%s' "$option" | sed 's/-/\\\\-/g')
    grep -q -- "$spelled" "$src/man/$program.1" || fail "$program.1 does not name $option"
  done
done
# A section for every subcommand of the overview (its lines "  qxdb NAME ...").
commands=$("$bin/qxdb" --help 2>&1 | sed -n 's/^  qxdb \([a-z][a-z-]*\) .*/\1/p')
[ -n "$commands" ] || fail "qxdb --help names no subcommand"
for command in $commands; do
  spelled=$(printf '%s' "$command" | sed 's/-/\\\\-/g')
  grep -q "^\.SS $spelled\$" "$src/man/qxdb.1" || fail "qxdb.1 has no section for $command"
done
exit $status
