#!/usr/bin/env bash
# The Debian packages of a build folder configured without -DCMAKE_INSTALL_PREFIX=/usr (so
# with CMake's /usr/local, whose library folder is lib/): configures and builds the source
# tree so, without its tests, in the same build type, then runs deb_test.sh on that folder.
# The packages must be the same as from a /usr build: files under /usr/lib/<multiarch>,
# lintian clean.
# Usage: deb_any_prefix_test.sh SOURCE WORK BUILD_TYPE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$1
work=$2
build_type=$3
fail() { echo "deb-any-prefix: $*" >&2; exit 1; }

mkdir -p "$work"
build=$work/build
cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE="$build_type" -DVORLA_TESTS=OFF -UCMAKE_INSTALL_PREFIX \
  >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; fail "configure failed"; }
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt")
[ "$prefix" = /usr/local ] || fail "the build folder's prefix is '$prefix', not /usr/local"
cmake --build "$build" -j2 >"$work/build.log" 2>&1 || { tail -50 "$work/build.log" >&2; fail "build failed"; }
"$here/deb_test.sh" "$build" "$work/deb"
