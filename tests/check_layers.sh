#!/bin/sh
# Every include of the program points down a layer:
#   run > export > documents, search > history > storage > platform
# and no header below the top names the run object.
cd "$1/src" || exit 2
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
exit $status
