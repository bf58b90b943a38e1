#!/usr/bin/env bash
# A private MariaDB server whose data lie in one folder, listening on
# 127.0.0.1 only, run as the calling user (root included):
#
#   db-server.sh start DIR [PORT]  creates DIR on first use, starts the server
#                                  (on PORT, or on a free port when PORT is
#                                  empty or 0) unless it already runs, waits
#                                  until it answers and writes DIR/server.env
#                                  (PORT=, SOCKET=, PID=)
#   db-server.sh stop DIR          stops the server of DIR by its process id
#   db-server.sh running DIR       exit 0 when the server of DIR answers
#
# Root of the server is reachable only through DIR/mysqld.sock. Its event
# scheduler runs (the housekeeping of a secure database).
set -euo pipefail
# The server's programs lie in the system folders, which an ordinary user's
# PATH may lack.
PATH=$PATH:/usr/sbin:/sbin

die() { echo "db-server: $*" >&2; exit 2; }

free_port() {
  local p
  for p in $(shuf -i 20000-60000 -n 200); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then echo "$p"; return 0; fi
  done
  die "no free port found"
}

answers() { mariadb-admin --no-defaults --socket="$1/mysqld.sock" -u root ping >/dev/null 2>&1; }

pid_of() { [[ -f "$1/mysqld.pid" ]] && cat "$1/mysqld.pid" || true; }

start() {
  local dir port
  mkdir -p "$1"
  dir=$(cd "$1" && pwd)
  port=${2:-0}
  if answers "$dir"; then return 0; fi
  # Temporary files in a folder of the server's own, so that nothing
  # another program does in /tmp can pull them away from under it.
  local tmp="$dir.tmp"
  mkdir -p "$tmp"
  if [[ ! -d "$dir/mysql" ]]; then
    mariadb-install-db --no-defaults --datadir="$dir" --tmpdir="$tmp" --user="$(id -un)" \
      --auth-root-authentication-method=socket --skip-test-db >"$dir/install.log" 2>&1 \
      || { cat "$dir/install.log" >&2; die "could not create the data folder $dir"; }
  fi
  local attempt chosen pid
  for attempt in 1 2 3 4 5; do
    chosen=$port
    [[ "$chosen" == 0 ]] && chosen=$(free_port)
    rm -f "$dir/mysqld.pid"
    mariadbd --no-defaults --datadir="$dir" --tmpdir="$tmp" --socket="$dir/mysqld.sock" --port="$chosen" \
      --bind-address=127.0.0.1 --user="$(id -un)" --pid-file="$dir/mysqld.pid" \
      --log-error="$dir/error.log" --skip-name-resolve --innodb-buffer-pool-size=32M \
      --character-set-server=utf8mb4 --collation-server=utf8mb4_bin --event-scheduler=ON </dev/null >/dev/null 2>&1 &
    pid=$!
    local i
    for i in $(seq 1 300); do
      if answers "$dir"; then
        printf 'PORT=%s\nSOCKET=%s\nPID=%s\n' "$chosen" "$dir/mysqld.sock" "$pid" >"$dir/server.env"
        return 0
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [[ "$port" != 0 ]] && break   # a fixed port is not retried
  done
  tail -n 20 "$dir/error.log" >&2 || true
  die "the server in $dir did not start"
}

stop() {
  local dir=$1 pid
  pid=$(pid_of "$dir")
  [[ -n "$pid" ]] || return 0
  kill "$pid" 2>/dev/null || return 0
  local i
  for i in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
}

case "${1:-}" in
  start) [[ $# -ge 2 ]] || die "usage: db-server.sh start DIR [PORT]"; start "$2" "${3:-0}" ;;
  stop) [[ $# -eq 2 ]] || die "usage: db-server.sh stop DIR"; stop "$2" ;;
  running) [[ $# -eq 2 ]] || die "usage: db-server.sh running DIR"; answers "$2" ;;
  *) die "usage: db-server.sh start|stop|running DIR [PORT]" ;;
esac
