#!/bin/sh
# Every include of the program points down a layer:
#   run > export > documents, search > history > storage > platform
# and no header below the top names the run object.
#
# The rooms of the database tool (tools/qxdb) point down too:
#   top (main.cpp, commands.*: the table of subcommands)
#     > export, check, dump, generate (a subcommand each, beside its work)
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
allowed() {
  case "$1" in
    platform) echo "platform" ;;
    storage) echo "platform storage" ;;
    history) echo "platform storage history" ;;
    search | documents) echo "platform storage history $1" ;;
    export) echo "platform storage history search documents export" ;;
  esac
}
for layer in platform storage history search documents export; do
  for used in $(grep -ho '#include "[a-z]*/' "$layer"/* | sed 's/#include "//; s/\///' | sort -u); do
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

cd "$root/tools/qxdb" || exit 2
program="platform storage history search documents export"
allowed_room() {
  case "$1" in
    base) echo "base" ;;
    text) echo "base text" ;;
    sources | database) echo "base text $1" ;;
    build) echo "base text sources database build" ;;
    export | check | dump | generate) echo "base text sources database build $1" ;;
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
