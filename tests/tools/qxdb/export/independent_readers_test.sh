#!/bin/sh
# qxdb export and convert read by readers that are not ours: Citation.js (from
# the npm registry, installed once into the build tree and kept there) reads
# RIS, BibTeX and CSL-JSON as reference managers do, Python's json module
# reads CSL-JSON. The database is built from RIS into the labelled layout (a
# keyword the code page lacks comes back transliterated, as the text holds
# it), with one text in another layout and characters each format must
# escape; the save file comes
# from an ABSP dialogue of qxsuche on it. Exit 77 (skipped) when node, npm,
# python3 or the packages are not to be had.
# usage: independent_readers_test.sh SOURCE_DIR BUILD_DIR
set -u
src=$1
build=$2
for tool in node npm python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "no $tool: skipped"; exit 77; }
done
cache=$build/independent-readers
if [ ! -f "$cache/node_modules/@citation-js/plugin-csl/package.json" ]; then
  mkdir -p "$cache" || exit 1
  if ! timeout 240 npm install --prefix "$cache" --no-audit --no-fund --silent \
      @citation-js/core @citation-js/plugin-ris @citation-js/plugin-bibtex \
      @citation-js/plugin-csl >"$cache/npm.log" 2>&1; then
    echo "npm install failed: skipped"; tail -5 "$cache/npm.log"; exit 77
  fi
fi
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
set -e
cd "$work"
cat >catalogue.ris <<'RIS'
TY  - JOUR
TI  - Die Stadtbibliothek im Wandel: {Klammern} -- 50% & $ \ ~ ^ `x` "y"
AU  - Neubauer, Karin
AU  - Hofmann, Clemens
PY  - 1998
JO  - Ärztliche Praxisblätter
VL  - 12
IS  - 3
SP  - 45
EP  - 67
DO  - 10.1000/xyz_1
UR  - https://example.org/a?b=c&d=50%25
LA  - German
KW  - Stadt; Bibliothek
KW  - Łódź
AB  - Die Verfasser beschreiben, wie eine Bibliothek sich wandelt.
ER  - 

TY  - BOOK
TI  - Bahnhof der Stadt
AU  - Lutz, Bernd
PB  - Hanser
CY  - München
SN  - 3-446-12345-6
KW  - Stadt
ER  - 

TY  - GEN
TI  - Alte Notiz
U1  - Lutz, Bernd
U1  - 1990, Stadtbote
KW  - STADT
ER  - 
RIS
cat >expected.json <<'JSON'
[
  {"title": "Die Stadtbibliothek im Wandel: {Klammern} -- 50% & $ \\ ~ ^ `x` \"y\"",
   "author": ["Neubauer, Karin", "Hofmann, Clemens"], "issued": "1998",
   "container-title": "Ärztliche Praxisblätter", "volume": "12", "issue": "3",
   "page": "45-67", "DOI": "10.1000/xyz_1", "URL": "https://example.org/a?b=c&d=50%25",
   "language": "German", "keyword": ["Stadt", "Bibliothek", "Lódz"],
   "abstract": "Die Verfasser beschreiben, wie eine Bibliothek sich wandelt.",
   "type": "article-journal"},
  {"title": "Bahnhof der Stadt", "author": ["Lutz, Bernd"], "publisher": "Hanser",
   "publisher-place": "München", "ISBN": "3-446-12345-6", "type": "book"},
  {"title": "Alte Notiz"}
]
JSON
qxdb=$build/qxdb
"$qxdb" build catalogue.ris --out db >/dev/null
for format in ris bibtex csl-json; do
  "$qxdb" export db --$format --out "export.$format" >/dev/null
done
# A save file of the three, separated, made by the search program itself.
(cd db && printf 'FINDEN STADT\nABSP\n1\nJ\nN\nN\nN\nBEENDEN\n' | "$build/qxsuche" >/dev/null)
for format in ris bibtex csl-json; do
  "$qxdb" convert db/B/SAVE0001.QX0 --$format >"convert.$format" 2>/dev/null
done
status=0
for format in ris bibtex csl-json; do
  NODE_PATH=$cache/node_modules node "$src/tests/tools/qxdb/export/independent_readers_check.js" \
    expected.json $format "export.$format" "convert.$format" || status=1
done
python3 - export.csl-json convert.csl-json <<'PY' || status=1
import json, sys
for name in sys.argv[1:]:
    with open(name, encoding="utf-8") as f:
        items = json.load(f)
    assert [i["title"] for i in items] == [
        'Die Stadtbibliothek im Wandel: {Klammern} -- 50% & $ \\ ~ ^ `x` "y"',
        "Bahnhof der Stadt", "Alte Notiz"], name
    assert items[0]["author"][0] == {"family": "Neubauer", "given": "Karin"}, name
    assert items[0]["issued"] == {"date-parts": [[1998]]}, name
    assert items[0]["keyword"] == "Stadt; Bibliothek; Lódz", name
    assert items[2]["note"] == "Lutz, Bernd\n1990, Stadtbote", name
PY
exit $status
