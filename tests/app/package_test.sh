#!/usr/bin/env bash
# Makes the Debian package with cpack and checks its dependencies and its
# files.
#   package_test.sh BUILD_FOLDER
# Exit code 77: skipped (the Debian tools are missing).
set -euo pipefail
build=$(cd "$1" && pwd)
id=net.quorvine.Quorvine
for tool in cpack dpkg-deb dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is missing"; exit 77; }
done
out=$(mktemp -d "${TMPDIR:-/tmp}/quorvine-package.XXXXXX")
trap 'rm -rf "$out"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$out") >"$out/log" 2>&1 || { cat "$out/log"; fail "cpack"; }
debs=("$out"/quorvine_*.deb)
[[ ${#debs[@]} == 1 && -f "${debs[0]}" ]] || fail "no single quorvine_*.deb"
deb=${debs[0]}
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 libmariadb3 libsodium23 qt6-qpa-plugins libc6; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package"
done
grep -q mariadb-server <<<"$(dpkg-deb -f "$deb" Suggests)" || fail "mariadb-server is not suggested"
! grep -q mariadb-server <<<"$depends" || fail "the database server must not be a dependency"

files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in usr/bin/quorvine usr/bin/quorvine-engine usr/bin/quorvine-gateway usr/bin/quorvine-load \
    usr/share/quorvine/Docs/index.dat usr/share/quorvine/Pics/11.bmp usr/share/quorvine/Sounds/check.wav \
    usr/share/quorvine/Help.html \
    usr/share/quorvine/Quorvine.ini usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
    usr/share/icons/hicolor/48x48/apps/$id.png usr/share/icons/hicolor/scalable/apps/$id.svg \
    usr/lib/mysql/plugin/quorvine_referee.so; do
  grep -qx "\./$f" <<<"$files" || fail "the package lacks $f"
done
outside=$(grep -v '^\./usr/' <<<"$files" | grep -vx '\./' || true)
[[ -z "$outside" ]] || fail "files outside /usr: $outside"

# The referee plugin: a shared library exporting the server's entry points.
plugin=$out/plugin
mkdir -p "$plugin"
dpkg-deb -x "$deb" "$plugin"
so=$plugin/usr/lib/mysql/plugin/quorvine_referee.so
file -b "$so" | grep -q "shared object" || fail "quorvine_referee.so is no shared library"
for f in quorvine_play quorvine_outcome quorvine_password_ok; do
  nm -D --defined-only "$so" | grep -qw "${f}_init" || fail "quorvine_referee.so does not export ${f}_init"
done
