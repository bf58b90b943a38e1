#!/usr/bin/env bash
# A private MariaDB server whose data lie in one folder, listening on
# 127.0.0.1 only, run as the calling user (root included):
#
#   db-server.sh start DIR [PORT]  creates DIR on first use, starts the server
#                                  (on PORT, or on a free port when PORT is
#                                  empty or 0) unless it already runs, waits
#                                  until it answers and writes DIR/server.env
#                                  (PORT=, SOCKET=, PID=). A chosen port lies
#                                  outside the ephemeral ports and is reserved
#                                  for the server while it lives
#                                  (port-reservations.sh); one that another
#                                  program took meanwhile is chosen again.
#   db-server.sh start DIR [PORT] --tls
#                                  the same, the server with a certificate:
#                                  made once in DIR/tls (an authority of its
#                                  own, ca.pem, and the server's certificate
#                                  for 127.0.0.1 and localhost, signed by
#                                  it); a server of DIR that has them always
#                                  starts with them
#   db-server.sh start DIR [PORT] --club
#                                  the same, the server configured for
#                                  thousands of players: the settings of
#                                  club-server.cnf beside this script
#                                  (connections, thread pool, open files,
#                                  buffer pool) instead of the small
#                                  server's; its open files limit raised as
#                                  far as this process may (says on stderr
#                                  when the server had to cut its
#                                  connections to fit). With --tls as well
#                                  when both are given
#   db-server.sh stop DIR          stops the server of DIR by its process id
#   db-server.sh running DIR       exit 0 when the server of DIR answers
#
# Root of the server is reachable only through DIR/mysqld.sock. Its event
# scheduler runs (the housekeeping of a secure database).
#
# QUORVINE_PLUGIN_DIR, when set, is the server's plugin folder: the build's
# plugin/ folder, which holds the referee (quorvine_referee.so) that
# db-setup.sh registers. Without it the server has its own plugin folder.
set -euo pipefail
# The server's programs lie in the system folders, which an ordinary user's
# PATH may lack.
PATH=$PATH:/usr/sbin:/sbin

die() { echo "db-server: $*" >&2; exit 2; }

# Ports are chosen and reserved there, so that concurrent servers and
# clusters never share one.
# shellcheck source=port-reservations.sh
. "$(dirname "$0")/port-reservations.sh"

# Makes DIR/tls once: an authority (ca.pem, ca-key.pem) and the server's
# key and certificate (server-key.pem, server-cert.pem) naming 127.0.0.1 and
# localhost. Clients trust ca.pem.
make_certificates() {
  local tls=$1/tls
  [[ -f "$tls/server-cert.pem" ]] && return 0
  command -v openssl >/dev/null || die "openssl is needed for --tls"
  rm -rf "$tls.new"
  mkdir -p "$tls.new"
  cat >"$tls.new/openssl.cnf" <<'CNF'
[req]
distinguished_name = dn
prompt = no
[dn]
CN = Quorvine private server authority
[ca]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[server]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
authorityKeyIdentifier = keyid
CNF
  (
    cd "$tls.new"
    umask 077
    openssl req -x509 -config openssl.cnf -extensions ca -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 \
      -nodes -days 3650 -keyout ca-key.pem -out ca.pem
    openssl req -new -config openssl.cnf -subj /CN=localhost -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 \
      -nodes -keyout server-key.pem -out server.csr
    openssl x509 -req -in server.csr -CA ca.pem -CAkey ca-key.pem -set_serial "0x$(openssl rand -hex 8)" \
      -days 3650 -extfile openssl.cnf -extensions server -out server-cert.pem
    chmod 644 ca.pem server-cert.pem
  ) >"$1/tls.log" 2>&1 || { cat "$1/tls.log" >&2; die "could not make the certificates in $tls"; }
  mv "$tls.new" "$tls"
}

# The club's option file, read by the server instead of no file at all.
club_settings=$(cd "$(dirname "$0")" && pwd)/club-server.cnf

# The value of setting NAME in the club's option file.
club_setting() { sed -n "s/^$1[[:space:]]*=[[:space:]]*//p" "$club_settings"; }

# Raises this shell's open files limit, which the server inherits, as far as
# it may: the hard limit to the club's open_files_limit (root with
# CAP_SYS_RESOURCE), then the soft one to the hard one. The server raises
# its soft limit itself only when it may reach all it wants at once.
raise_file_limit() {
  local wanted
  wanted=$(club_setting open_files_limit)
  if [[ "$(ulimit -Hn)" != unlimited && "$(ulimit -Hn)" -lt "$wanted" ]]; then
    ulimit -Hn "$wanted" 2>/dev/null || true
  fi
  ulimit -Sn "$(ulimit -Hn)"
}

# Says on stderr when the club's server has fewer connections than its
# settings ask: the open files limit was too low.
check_club_limits() {
  local got wanted
  got=$(mariadb --no-defaults --socket="$1/mysqld.sock" -u root -N -e "SELECT @@max_connections, @@open_files_limit")
  wanted=$(club_setting max_connections)
  if [[ "${got%%[[:space:]]*}" -lt "$wanted" ]]; then
    echo "db-server: the server may open only $(ulimit -Hn) files (ulimit -Hn): max_connections is" \
      "${got%%[[:space:]]*} instead of $wanted; raise the hard limit to $(club_setting open_files_limit)" \
      "(as root: ulimit -Hn, prlimit, systemd's LimitNOFILE)" >&2
  fi
}

answers() { mariadb-admin --no-defaults --socket="$1/mysqld.sock" -u root ping >/dev/null 2>&1; }

pid_of() { [[ -f "$1/mysqld.pid" ]] && cat "$1/mysqld.pid" || true; }

start() {
  local dir port tls=$3 club=$4
  mkdir -p "$1"
  dir=$(cd "$1" && pwd)
  port=${2:-0}
  if answers "$dir"; then return 0; fi
  [[ -n "$tls" ]] && make_certificates "$dir"
  # The club's server reads its option file (and no other); the small one
  # none, and takes its few settings from the command line.
  local tls_options=() plugin_options=() settings=(--no-defaults) memory=(--innodb-buffer-pool-size=32M)
  if [[ -n "$club" ]]; then
    [[ -f "$club_settings" ]] || die "no $club_settings"
    settings=(--defaults-file="$club_settings")
    memory=()
    raise_file_limit
  fi
  [[ -z "${QUORVINE_PLUGIN_DIR:-}" ]] || plugin_options=(--plugin-dir="$QUORVINE_PLUGIN_DIR")
  if [[ -f "$dir/tls/server-cert.pem" ]]; then
    tls_options=(--ssl-ca="$dir/tls/ca.pem" --ssl-cert="$dir/tls/server-cert.pem" --ssl-key="$dir/tls/server-key.pem")
  fi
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
    if [[ "$chosen" == 0 ]]; then
      chosen=$(choose_port $$) || die "no free port found"
    else
      reserve_port "$chosen" $$ || die "port $chosen is taken by another server or program"
    fi
    rm -f "$dir/mysqld.pid"
    mariadbd "${settings[@]}" --datadir="$dir" --tmpdir="$tmp" --socket="$dir/mysqld.sock" --port="$chosen" \
      --bind-address=127.0.0.1 --user="$(id -un)" --pid-file="$dir/mysqld.pid" \
      --log-error="$dir/error.log" --skip-name-resolve "${memory[@]}" \
      --character-set-server=utf8mb4 --collation-server=utf8mb4_bin --event-scheduler=ON "${tls_options[@]}" "${plugin_options[@]}" \
      </dev/null >/dev/null 2>&1 &
    pid=$!
    local i
    for i in $(seq 1 300); do
      if answers "$dir"; then
        # The port is the server's while it lives.
        set_port_owner "$chosen" "$pid"
        printf 'PORT=%s\nSOCKET=%s\nPID=%s\n' "$chosen" "$dir/mysqld.sock" "$pid" >"$dir/server.env"
        [[ -z "$club" ]] || check_club_limits "$dir"
        return 0
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    release_port "$chosen" $$
    # A fixed port is not retried; a chosen one is, on another port (taken
    # by a program that reserves nothing: "Address already in use").
    [[ "$port" != 0 ]] && break
  done
  tail -n 20 "$dir/error.log" >&2 || true
  die "the server in $dir did not start"
}

# Ends the reservation of the port of DIR's server pid.
release_own_port() {
  local port
  port=$(sed -n 's/^PORT=//p' "$1/server.env" 2>/dev/null || true)
  [[ -n "$port" ]] && release_port "$port" "$2"
  return 0
}

stop() {
  local dir=$1 pid
  pid=$(pid_of "$dir")
  [[ -n "$pid" ]] || return 0
  kill "$pid" 2>/dev/null || { release_own_port "$dir" "$pid"; return 0; }
  local i
  for i in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || { release_own_port "$dir" "$pid"; return 0; }
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  release_own_port "$dir" "$pid"
}

start_command() {
  local args=() tls='' club=''
  for a in "$@"; do
    case "$a" in
      --tls) tls=1 ;;
      --club) club=1 ;;
      *) args+=("$a") ;;
    esac
  done
  [[ ${#args[@]} -ge 1 && ${#args[@]} -le 2 ]] || die "usage: db-server.sh start DIR [PORT] [--tls] [--club]"
  [[ "${args[1]:-0}" =~ ^[0-9]+$ ]] || die "the port is a number"
  start "${args[0]}" "${args[1]:-0}" "$tls" "$club"
}

case "${1:-}" in
  start) shift; start_command "$@" ;;
  stop) [[ $# -eq 2 ]] || die "usage: db-server.sh stop DIR"; stop "$2" ;;
  running) [[ $# -eq 2 ]] || die "usage: db-server.sh running DIR"; answers "$2" ;;
  *) die "usage: db-server.sh start|stop|running DIR [PORT] [--tls] [--club]" ;;
esac
