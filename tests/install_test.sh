#!/bin/sh
# make install and make uninstall (tools/install.sh) into a scratch DESTDIR:
# the files installed, the programs and the sample database working from
# there, and an uninstall that leaves the tree exactly as it was before,
# other files in the shared directories included.
#   tests/install_test.sh SOURCE_DIR BINARY_DIR
set -u
src=$1
bin=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dest=$root/dest
prefix=/opt/qx
status=0
fail() {
  echo "$1"
  status=1
}

# Directories and files that are there before, as on a used /usr/local.
mkdir -p "$dest$prefix/bin" "$dest$prefix/share/man/man1" "$dest$prefix/share/doc"
echo other >"$dest$prefix/bin/other"
echo other >"$dest$prefix/share/man/man1/other.1"
before=$(cd "$dest" && find . | sort)

sh "$src/tools/install.sh" install "$bin" "$prefix" "$dest" >"$root/install.log" 2>&1 ||
  fail "install failed: $(cat "$root/install.log")"
installed=$(cd "$dest$prefix" && find . ! -type d | sort)
sample=$(cd "$src/sample" && ls | sed 's|^|./share/qxsuche/sample/|')
expected=$(printf '%s\n' ./bin/other ./bin/qxdb ./bin/qxsuche ./bin/qxsuite \
  ./share/man/man1/other.1 ./share/man/man1/qxdb.1 ./share/man/man1/qxsuche.1 \
  ./share/man/man1/qxsuite.1 $sample \
  ./share/qxsuche/sample-database/B/ACCESS.QX0 ./share/qxsuche/sample-database/B/DOC.QX0 \
  ./share/qxsuche/sample-database/B/INV.QX0 ./share/qxsuche/sample-database/B/TERM.QX0 \
  ./share/qxsuche/sample-database/QXSYS.COM | sort)
[ "$installed" = "$expected" ] || fail "installed:
$installed
expected:
$expected"
for program in qxsuche qxdb qxsuite; do
  [ -x "$dest$prefix/bin/$program" ] || fail "bin/$program is not executable"
done
for page in qxsuche qxdb qxsuite; do
  cmp -s "$src/man/$page.1" "$dest$prefix/share/man/man1/$page.1" || fail "$page.1 differs"
done

# The installed programs on a copy of the installed sample database.
cp -R "$dest$prefix/share/qxsuche/sample-database" "$root/db"
shown=$(cd "$root/db" && printf 'FINDEN BIBLIOTHEK\nBEENDEN\n' | "$dest$prefix/bin/qxsuche")
case $shown in
*"16 Dokument(e) erfüllt(en) alle Bedingungen"*) ;;
*) fail "qxsuche on the installed sample database: $shown" ;;
esac
"$dest$prefix/bin/qxdb" check "$root/db" >/dev/null || fail "qxdb check of the installed database"

sh "$src/tools/install.sh" uninstall "$bin" "$prefix" "$dest" >"$root/uninstall.log" 2>&1 ||
  fail "uninstall failed: $(cat "$root/uninstall.log")"
after=$(cd "$dest" && find . | sort)
[ "$after" = "$before" ] || fail "after uninstall:
$after
before install:
$before"

# Into a prefix that does not exist yet: uninstall leaves no file and no
# directory of its own.
sh "$src/tools/install.sh" install "$bin" /fresh "$dest" >/dev/null 2>&1 || fail "install into /fresh"
sh "$src/tools/install.sh" uninstall "$bin" /fresh "$dest" >/dev/null 2>&1 || fail "uninstall of /fresh"
left=$(cd "$dest/fresh" && find . ! -type d; find . -path ./share/qxsuche)
[ -z "$left" ] || fail "left in /fresh: $left"
exit $status
