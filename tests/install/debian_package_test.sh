#!/usr/bin/env bash
# Makes the Debian package of this build with CPack, checks what it holds and declares, runs
# lintian on it, and runs both programs, the Python module, the man pages and the completion
# from an unpacked copy.
#
# Usage: debian_package_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build_dir=$1 source_dir=$2 version=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "$*"
    exit 1
}

cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work" >"$work/cpack.log" ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$work/uflgen_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb"

dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | sort >"$work/contents"
for path in /usr/bin/uflgen /usr/bin/uflgen-cli \
    /usr/lib/libuflgen-generation.a /usr/lib/libuflgen-formats.a /usr/lib/libuflgen-series.a \
    /usr/lib/libuflgen-solver.a \
    /usr/lib/cmake/uflgen/uflgen-config.cmake /usr/lib/cmake/uflgen/uflgen-config-version.cmake \
    /usr/lib/pkgconfig/uflgen-generation.pc /usr/lib/pkgconfig/uflgen-formats.pc \
    /usr/lib/pkgconfig/uflgen-series.pc /usr/lib/pkgconfig/uflgen-solver.pc \
    /usr/lib/python3/dist-packages/uflgen/__init__.py \
    /usr/share/applications/uflgen.desktop /usr/share/icons/hicolor/scalable/apps/uflgen.svg \
    /usr/share/man/man1/uflgen.1.gz /usr/share/man/man1/uflgen-cli.1.gz \
    /usr/share/bash-completion/completions/uflgen-cli /usr/share/doc/uflgen/copyright \
    /usr/share/doc/uflgen/changelog.gz; do
    grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
grep -qx '/usr/lib/python3/dist-packages/uflgen/_core\..*\.so' "$work/contents" ||
    fail "the package lacks the extension uflgen._core"
grep -v '^/usr\(/\|$\)' "$work/contents" && fail "the package installs outside /usr"
# The headers are exactly the public ones of the libraries, none of the solver's own.
(cd "$source_dir" && find generation formats series solver -path '*/include/uflgen/*' -name '*.h') |
    sed 's|^[a-z]*/include/|/usr/include/|' | sort >"$work/public_headers"
grep '^/usr/include/.*\.h$' "$work/contents" | diff "$work/public_headers" - ||
    fail "the package's headers are not the libraries' public ones"

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libstdc++6 python3-numpy; do
    [[ $depends == *"$package"* ]] || fail "Depends lacks $package: $depends"
done

if command -v lintian >/dev/null; then
    lintian_status=0
    lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
    grep -v 'root privileges' "$work/lintian.log" || true
    [ "$lintian_status" -eq 0 ] || fail "lintian reports errors"
else
    echo "lintian is not installed: the package is not checked by it"
fi

dpkg-deb -x "$deb" "$work/root"
usr=$work/root/usr
[ "$("$usr/bin/uflgen-cli" --version)" = "uflgen-cli $version" ] || fail "uflgen-cli --version"
[ "$("$usr/bin/uflgen-cli" show 331 | wc -c)" = 16064 ] || fail "uflgen-cli show 331"
# The extension is a module of the interpreter the package depends on: Debian's python3, which
# finds it in the package's folder once installed.
/usr/bin/python3 -c 'import sys; sys.exit("/usr/lib/python3/dist-packages" not in sys.path)' ||
    fail "Debian's python3 does not look where the package puts the module"
python_answer=$(cd "$work" && PYTHONPATH=$usr/lib/python3/dist-packages /usr/bin/python3 -c '
import sys, uflgen
assert uflgen.__file__.startswith(sys.argv[1]), uflgen.__file__
print(uflgen.__version__, uflgen.cost_matrix(331)[0, 38])' "$usr")
[ "$python_answer" = "$version 3" ] || fail "the Python module answers '$python_answer'"
# The window has no way to close itself; still running after some seconds, it has started.
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$usr/bin/uflgen" 2>"$work/window.log" || status=$?
[ "$status" -eq 124 ] || { cat "$work/window.log"; fail "the window ended with $status"; }

zcat "$usr/share/man/man1/uflgen-cli.1.gz" | grep -qx '\.SS generate' ||
    fail "the man page of uflgen-cli has no part on generate"
# The CPUs of the machine that built the page are no default of the machine that reads it.
zcat "$usr/share/man/man1/uflgen-cli.1.gz" | grep -q -- '--jobs INT:INT in \[1 - 1024\]=CPUs' ||
    fail "the man page of uflgen-cli names a number of CPUs as the default of --jobs"
man -l "$usr/share/man/man1/uflgen.1.gz" 2>/dev/null | grep -q "Benchmarks generator" ||
    fail "the man page of uflgen does not read"
completion=$usr/share/bash-completion/completions/uflgen-cli
bash -c 'source "$1" && complete -p uflgen-cli' _ "$completion" >/dev/null ||
    fail "the completion registers nothing for uflgen-cli"
