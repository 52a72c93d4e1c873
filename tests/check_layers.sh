#!/bin/sh
# Every include of the program points down a layer:
#   run > export > documents, search > history > storage > platform
# and no header below the top names the run object.
#
# The tests keep the same order: tests/<layer> includes from src/<layer> and
# the layers below it (a bench header of a lower layer's tests, such as
# "documents/document_bench.h", counts as that layer), from tests/support
# when that support header in turn reaches only those layers, and from the
# database tool (qxdb/, tools/), which lays out files for tests of any layer
# and is no layer of the program. A header named without a folder lies
# beside the test or is the fuzz driver's interface. tests/run and the
# transcript tests may use everything.
#
# The rooms of the database tool (tools/qxdb) point down too:
#   top (main.cpp, commands.*: the table of subcommands)
#     > generate (writes its corpus with the record writers of export)
#     > export, check, dump (a subcommand each, beside its work)
#     > build (writing a database, and the build subcommand)
#     > database (an existing one: reading it, freeing a hand-over slot),
#       sources (readers of outside formats)
#     > text (code page 437, keys, character tables)
#     > base (status, arguments, the subcommand row, files the tool writes)
# Rooms of one rank do not include each other. The tool takes the program's
# layers below run/, never the run itself.
root=$(cd "$1" && pwd) || exit 2
cd "$root/src" || exit 2
status=0
layers="platform storage history search documents export"
allowed() {
  case "$1" in
    platform) echo "platform" ;;
    storage) echo "platform storage" ;;
    history) echo "platform storage history" ;;
    search | documents) echo "platform storage history $1" ;;
    export) echo "platform storage history search documents export" ;;
  esac
}
# The folders of the quoted includes of the given files.
included() {
  grep -ho '#include "[a-z_]*/' "$@" | sed 's/#include "//; s/\///' | sort -u
}
for layer in $layers; do
  for used in $(included "$layer"/*); do
    case " $(allowed "$layer") " in
      *" $used "*) ;;
      *) echo "src/$layer includes src/$used"; status=1 ;;
    esac
  done
  if grep -n 'struct Run\b\|Run&' "$layer"/*; then
    echo "src/$layer names the run object"
    status=1
  fi
done

# The program's layers a support header reaches, through the support headers
# it includes in turn.
support_reach() {
  for used in $(included "$1"); do
    case "$used" in
      support)
        for next in $(grep -ho '#include "support/[a-z_]*\.h"' "$1" | sed 's/#include "//; s/"$//'); do
          support_reach "$next"
        done
        ;;
      *) echo "$used" ;;
    esac
  done
}
cd "$root/tests" || exit 2
for layer in $layers; do
  for file in "$layer"/*; do
    for used in $(included "$file"); do
      reached=$used
      if [ "$used" = support ]; then
        reached=""
        for header in $(grep -ho '#include "support/[a-z_]*\.h"' "$file" | sed 's/#include "//; s/"$//'); do
          reached="$reached $(support_reach "$header" | tr '\n' ' ')"
        done
      fi
      for reach in $reached; do
        case " $(allowed "$layer") qxdb tools " in
          *" $reach "*) ;;
          *) echo "tests/$file reaches src/$reach"; status=1 ;;
        esac
      done
    done
  done
  if grep -n 'qx::Run\b\|[^A-Za-z]Run&' "$layer"/*; then
    echo "tests/$layer names the run object"
    status=1
  fi
done

cd "$root/tools/qxdb" || exit 2
program="platform storage history search documents export"
allowed_room() {
  case "$1" in
    base) echo "base" ;;
    text) echo "base text" ;;
    sources | database) echo "base text $1" ;;
    build) echo "base text sources database build" ;;
    export | check | dump) echo "base text sources database build $1" ;;
    generate) echo "base text sources database build export generate" ;;
  esac
}
rooms="base text sources database build export check dump generate"
for room in $rooms; do
  [ -d "$room" ] || { echo "tools/qxdb/$room is missing"; status=1; continue; }
  for used in $(grep -ho '#include "qxdb/[a-z_]*[/.]' "$room"/* |
                sed 's/#include "qxdb\///; s/[/.]$//' | sort -u); do
    case " $(allowed_room "$room") " in
      *" $used "*) ;;
      *) echo "tools/qxdb/$room includes tools/qxdb/$used"; status=1 ;;
    esac
  done
  for used in $(grep -ho '#include "[a-z]*/' "$room"/* | grep -v '"qxdb/' |
                sed 's/#include "//; s/\///' | sort -u); do
    case " $program " in
      *" $used "*) ;;
      *) echo "tools/qxdb/$room includes src/$used"; status=1 ;;
    esac
  done
done
# Every folder of the tool is a room of the rule.
for dir in */; do
  case " $rooms " in
    *" ${dir%/} "*) ;;
    *) echo "tools/qxdb/${dir%/} is no room of the layering"; status=1 ;;
  esac
done
exit $status
