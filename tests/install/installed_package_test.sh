#!/usr/bin/env bash
# Installs this build into a temporary prefix, moves the prefix elsewhere, and builds the
# consumer project in tests/consumer against it as a stranger would: once with find_package and
# once with a plain compiler command line from pkg-config. Both programs must find the optimum
# worked out by hand and write the same files as the same program built inside this tree.
#
# Usage: installed_package_test.sh BUILD_DIR CONSUMER_SOURCE IN_TREE_CONSUMER COMPILER LIBDIR
set -euo pipefail
build_dir=$1 consumer_source=$2 in_tree_consumer=$3 compiler=$4 libdir=$5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build_dir" --prefix "$work/installed" >/dev/null
mv "$work/installed" "$work/moved"
prefix=$work/moved

cmake -S "$consumer_source" -B "$work/with-cmake" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
cmake --build "$work/with-cmake" >/dev/null
found=$(sed -n 's/^uflgen_DIR:PATH=//p' "$work/with-cmake/CMakeCache.txt")
[ "$found" = "$prefix/$libdir/cmake/uflgen" ] || { echo "find_package found $found"; exit 1; }

# PKG_CONFIG_LIBDIR replaces the system's search path, so an installed uflgen cannot answer.
flags=$(PKG_CONFIG_LIBDIR=$prefix/$libdir/pkgconfig \
    pkg-config --cflags --libs uflgen-formats uflgen-series uflgen-solver)
# shellcheck disable=SC2086 # the flags are words
"$compiler" -std=c++20 "$consumer_source/uflgen_consumer.cpp" -o "$work/with-pkg-config" $flags

for program in "$work/with-cmake/uflgen_consumer" "$work/with-pkg-config" "$in_tree_consumer"; do
    output=$work/output-$(basename "$program")
    mkdir "$output"
    # Open 1 and 2 at 3 + 4 and serve the clients at 1 + 1 + 1 + 2: no other choice is cheaper.
    [ "$("$program" "$output")" = "optimum 12, open 1 2" ] ||
        { echo "$program solved wrongly"; exit 1; }
done

reference=$work/output-$(basename "$in_tree_consumer")
[ "$(stat -c %s "$reference/331.txt")" = 16064 ]
[ "$(sed -n 2p "$reference/331.txt")" = $'    1    4   1\r' ]
grep -q '^ROWS$' "$reference/332.mps"
for output in "$work/output-uflgen_consumer" "$work/output-with-pkg-config"; do
    cmp "$reference/331.txt" "$output/331.txt"
    cmp "$reference/331.lp" "$output/331.lp"
    cmp "$reference/332.mps" "$output/332.mps"
done
