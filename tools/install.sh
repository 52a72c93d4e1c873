#!/bin/sh
# make install and make uninstall:
#   tools/install.sh install|uninstall BUILD_DIR PREFIX [DESTDIR]
# install puts what CMake's install rules name under DESTDIR/PREFIX.
# uninstall removes exactly those files again: it learns them by installing
# the same build into a scratch directory, removes each of them from
# DESTDIR/PREFIX, and then the directories of share/qxsuche that are left
# empty. Other files and directories, also those it shares (bin, man1), stay.
set -eu
action=$1
build=$2
prefix=$3
destdir=${4:-}

case $prefix in
/*) ;;
*) echo "install.sh: PREFIX must be an absolute path, not '$prefix'" >&2; exit 2 ;;
esac

case $action in
install)
  DESTDIR=$destdir cmake --install "$build" --prefix "$prefix"
  ;;
uninstall)
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  DESTDIR=$scratch cmake --install "$build" --prefix "$prefix" >/dev/null
  (cd "$scratch" && find . ! -type d) | sed 's|^\./|/|' | while IFS= read -r f; do
    if [ -e "$destdir$f" ] || [ -L "$destdir$f" ]; then
      rm -f "$destdir$f"
      echo "-- Removed: $destdir$f"
    fi
  done
  share=${prefix%/}/share/qxsuche
  if [ -d "$destdir$share" ]; then
    find "$destdir$share" -depth -type d -empty -exec rmdir {} \;
  fi
  ;;
*)
  echo "usage: tools/install.sh install|uninstall BUILD_DIR PREFIX [DESTDIR]" >&2
  exit 2
  ;;
esac
