#!/usr/bin/env bash
# The load of a club by hand (never in ctest): for each N, a private server
# with the club's settings (db-server.sh --club) in a throwaway folder, a
# database set up on it (secure, with the build's referee), seeded, and
# quorvine-load's N clients entering at once (the login storm) and then
# playing; the server's memory and most connections after the run. Each N
# gets a server of its own; the storm measured comes right after a restart
# of it, once the players' first logins have made their accounts; the
# folder goes at the end, also when a run fails.
#
#   bench/club-load.sh [BUILD] N...        e.g. bench/club-load.sh build 2000 5000 10000
#
# BUILD defaults to build/ (the targets quorvine-load, quorvine-gateway and
# quorvine_referee). QUORVINE_DB_MODE=open loads an open database instead;
# QUORVINE_LOAD_SECONDS (default 60) is the time of play,
# QUORVINE_LOAD_THREADS (default 16) the tool's connections, of the storm
# and of the run. The clients need a descriptor each, here and in the
# server: as many open files as the hard limit (ulimit -Hn) allows.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
if [[ $# -gt 0 && ! "$1" =~ ^[0-9]+$ ]]; then
  build=$(cd "$1" && pwd)
  shift
fi
die() { echo "club-load: $*" >&2; exit 2; }
[[ $# -ge 1 ]] || die "usage: bench/club-load.sh [BUILD] N..."
for n in "$@"; do
  [[ "$n" =~ ^[0-9]+$ && "$n" -ge 1 && "$n" -le 20000 ]] || die "N is a number from 1 to 20000, not $n"
done
mode=${QUORVINE_DB_MODE:-secure}
seconds=${QUORVINE_LOAD_SECONDS:-60}
threads=${QUORVINE_LOAD_THREADS:-16}
load=$build/tools/load_tool/quorvine-load
gateway_tool=$build/tools/gateway_tool/quorvine-gateway
for program in "$load" "$gateway_tool"; do
  [[ -x "$program" ]] || die "no $program: build the targets quorvine-load and quorvine-gateway"
done
if [[ "$mode" == secure ]]; then
  [[ -f "$build/plugin/quorvine_referee.so" ]] || die "no $build/plugin/quorvine_referee.so: build quorvine_referee"
  export QUORVINE_PLUGIN_DIR=$build/plugin
fi

work=$(mktemp -d /tmp/club-load.XXXXXX)
server=
stop_server() {
  [[ -z "$server" ]] || "$here/scripts/db-server.sh" stop "$server"
  server=
}
trap 'stop_server; rm -rf "$work"' EXIT

# The server's pid, resident memory (MB) and connections and pool threads
# now, as one line.
server_sample() {
  local pid rss
  pid=$(sed -n 's/^PID=//p' "$server/server.env")
  rss=$(ps -o rss= -p "$pid" | tr -d ' ')
  echo "$((rss / 1024)) $(mariadb --no-defaults --socket="$server/mysqld.sock" -u root -N -e "SELECT
    (SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME='THREADS_CONNECTED'),
    (SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME='THREADPOOL_THREADS')")"
}

# Samples the server every 5 s while process $1 lives; prints the sample
# of the most memory: what the players' connections cost the server.
watch_server() {
  local most=0 line best=
  while kill -0 "$1" 2>/dev/null; do
    line=$(server_sample 2>/dev/null) || line=
    if [[ -n "$line" && "${line%% *}" -gt "$most" ]]; then most=${line%% *}; best=$line; fi
    sleep 5
  done
  read -r rss connected pool <<<"$best"
  echo "server memory      at most ${rss:-?} MB resident, then with ${connected:-?} connections and ${pool:-?} pool threads"
}

run_one() {
  local n=$1 accounts
  accounts=$((n > 10000 ? n : 10000))
  server=$work/db-$n
  echo "=== $n clients, $mode, $seconds s, $threads connections: $(date +%T)"
  "$here/scripts/db-server.sh" start "$server" --club
  "$here/scripts/db-setup.sh" --socket "$server/mysqld.sock" --database club --user club \
    --gateway "$server/Gateway.dat" --tool "$gateway_tool" --mode "$mode" >"$work/setup-$n.log" 2>&1 \
    || { cat "$work/setup-$n.log" >&2; die "the set-up of the database failed"; }
  # On a secure server the players' first logins make their own database
  # accounts (one CREATE USER each): a short run does that and shows what it
  # cost; then the server starts again and the storm measured is that of
  # players whose accounts are there, as after any restart.
  "$load" --gateway "$server/Gateway.dat" --socket "$server/mysqld.sock" --seed --accounts "$accounts" \
    --clients "$n" --seconds 5 --threads "$threads" >"$work/first-$n.txt" 2>&1 \
    || { cat "$work/first-$n.txt" >&2; die "the first logins of $n clients failed"; }
  sed -n 's/^login storm/first logins (accounts made):/p' "$work/first-$n.txt"
  stop_server
  server=$work/db-$n
  "$here/scripts/db-server.sh" start "$server" --club
  "$load" --gateway "$server/Gateway.dat" --socket "$server/mysqld.sock" \
    --clients "$n" --seconds "$seconds" --threads "$threads" &
  local tool=$!
  watch_server "$tool" >"$work/memory-$n.txt" &
  local watcher=$!
  if ! wait "$tool"; then
    echo "club-load: the run of $n clients failed" >&2
    failed=1
  fi
  wait "$watcher" || true
  cat "$work/memory-$n.txt"
  stop_server
}

# A failed run does not stop the others; the exit code tells it.
failed=0
for n in "$@"; do run_one "$n"; done
exit "$failed"
