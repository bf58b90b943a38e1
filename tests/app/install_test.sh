#!/usr/bin/env bash
# Installs the build into a throwaway prefix and checks the installed copy:
# its files, the desktop entry, the AppStream data and the icons; then makes
# the prefix read-only and starts the installed program as an unprivileged
# user (nobody, when run as root) on Qt's offscreen display, ends it as the
# session would, and finds its settings and its saved games' folder in that
# user's XDG folders.
#   install_test.sh BUILD_FOLDER
# Exit code 77: skipped (no unprivileged user to run as).
set -euo pipefail
build=$1
id=net.quorvine.Quorvine

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvine-install.XXXXXX")
pid=
cleanup() {
  [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
prefix=$work/prefix
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

sizes=(16 22 24 32 48 64 128 256 512)
expected=(bin/quorvine bin/quorvine-engine bin/quorvine-gateway bin/quorvine-load
  share/quorvine/Docs/index.dat share/quorvine/Help.html share/quorvine/Quorvine.ini
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg)
for n in $(seq 0 11); do expected+=("share/quorvine/Pics/$n.bmp"); done
for n in move capture check; do expected+=("share/quorvine/Sounds/$n.wav"); done
for s in "${sizes[@]}"; do expected+=("share/icons/hicolor/${s}x$s/apps/$id.png"); done
for f in "${expected[@]}"; do [[ -f "$prefix/$f" ]] || fail "not installed: $f"; done
for s in "${sizes[@]}"; do
  file "$prefix/share/icons/hicolor/${s}x$s/apps/$id.png" | grep -q "PNG image data, $s x $s," ||
    fail "the ${s}x$s icon is not a PNG of that size"
done
grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is no SVG"
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"

chmod -R a-w "$prefix"
home=$work/home
mkdir "$home"
run=()
if [[ $(id -u) == 0 ]]; then
  if ! id nobody >/dev/null 2>&1 || ! command -v setpriv >/dev/null; then
    echo "SKIPPED: no user nobody or no setpriv to start the program unprivileged"
    exit 77
  fi
  chown "$(id -u nobody):$(id -g nobody)" "$home"
  run=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups --)
fi

environment=(HOME="$home" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen)
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
  [[ -n "${!name:-}" ]] && environment+=("$name=${!name}")
done
"${run[@]}" env -i "${environment[@]}" "$prefix/bin/quorvine" >"$work/output" 2>&1 &
pid=$!

settings=$home/.config/quorvine/Quorvine.ini
for _ in $(seq 600); do
  [[ -f "$settings" ]] && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/output"; fail "the installed program ended at its start"; }
  sleep 0.1
done
[[ -f "$settings" ]] || fail "no settings in the user's folder after a minute"
sleep 1
kill -0 "$pid" 2>/dev/null || { cat "$work/output"; fail "the installed program did not keep running"; }
kill -TERM "$pid"
code=0
wait "$pid" || code=$?
pid=
cat "$work/output"
[[ $code == 0 ]] || fail "the installed program ended with exit code $code"

# The first settings come from the shipped file; closing writes the real
# colours in place of its "-1".
[[ "$(cat "$prefix/share/quorvine/Quorvine.ini")" == "$(printf -- '-1\r\n-1\r\n0\r\n0\r\n0\r')" ]] ||
  fail "the shipped settings changed"
[[ "$(cat "$settings")" == "$(printf '0\r\n16777215\r\n0\r\n0\r\n0\r')" ]] ||
  fail "the settings were not written back at the end: $(od -c "$settings")"
[[ -d "$home/.local/share/quorvine/Replays" ]] || fail "no folder for saved games"
echo "installed copy: settings in $settings, saved games in $home/.local/share/quorvine/Replays"
