#!/bin/sh
# Installs what the fuzz build needs when it is missing: clang and its
# libFuzzer runtime (Debian packages; as root, or say what to install).
set -eu
need=""
command -v clang++ >/dev/null 2>&1 || need="$need clang"
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
  need="$need libclang-rt-14-dev"
[ -z "$need" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y $need
else
  echo "make fuzz needs:$need (apt-get install -y$need)" >&2
  exit 1
fi
