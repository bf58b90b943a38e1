# Ports of private servers, shared by scripts/db-server.sh and
# scripts/db-cluster.sh (sourced by both; not run on its own).
#
# Several servers and clusters start at once (the tests run in parallel), and
# a port that was free when it was chosen may be taken before the server
# binds it: a cluster node binds its state-transfer ports only when it joins,
# long after they were chosen. So ports are
#   - chosen below the system's range of ephemeral ports
#     (/proc/sys/net/ipv4/ip_local_port_range), which outgoing connections
#     take their own ports from; above it when too little room lies below;
#   - reserved, one file per port in $QUORVINE_PORT_DIR (default
#     /tmp/quorvine-ports), chosen and written under one lock (flock), so that
#     no two scripts ever hold the same port. A file holds "PID KEEP": the
#     reservation is held while the process PID lives, or while the file KEEP
#     exists and names the port ("...=PORT" on a line of its own); a
#     reservation neither holds is stale and is taken over;
#   - still probed: a port another program listens on is skipped.
# A server whose port was taken by a program that reserves nothing fails to
# bind ("Address already in use" in its log); the scripts then start it again
# on new ports.

port_dir=${QUORVINE_PORT_DIR:-/tmp/quorvine-ports}

# The lowest and highest port to choose from.
port_pool() {
  local low=32768 high=60999
  read -r low high </proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || true
  if ((low - 1 - 15000 >= 2000)); then
    echo 15000 $((low - 1))
  elif ((65535 - high >= 2000)); then
    echo $((high + 1)) 65535
  else
    echo 15000 60000
  fi
}

# Runs a command under the reservations' lock (120 s at most to get it).
with_port_lock() {
  mkdir -p "$port_dir"
  chmod 1777 "$port_dir" 2>/dev/null || true
  [[ -e "$port_dir/.lock" ]] || { : >>"$port_dir/.lock"; chmod 666 "$port_dir/.lock" 2>/dev/null || true; }
  local fd status=0
  exec {fd}<"$port_dir/.lock"
  if ! flock -w 120 "$fd"; then
    exec {fd}<&-
    echo "ports: the lock $port_dir/.lock is held for too long" >&2
    return 1
  fi
  "$@" || status=$?
  exec {fd}<&-
  return "$status"
}

# Exit 0 when the reservation of PORT is held.
port_held() {
  local file="$port_dir/$1" pid="" keep=""
  [[ -f "$file" ]] || return 1
  read -r pid keep <"$file" 2>/dev/null || true
  # /proc, not kill -0: another user's process counts too.
  [[ "$pid" =~ ^[0-9]+$ && -d "/proc/$pid" ]] && return 0
  [[ -n "$keep" && "$keep" != - && -f "$keep" ]] && keep_names "$keep" "$1" && return 0
  return 1
}

# Exit 0 when the file KEEP has a line ending in "=PORT". Read by the shell
# itself: the check runs for every reservation under the lock, and a
# program started for each would hold the lock for seconds on a busy
# machine.
keep_names() {
  local line
  while IFS= read -r line || [[ -n "$line" ]]; do
    [[ "$line" == *"=$2" ]] && return 0
  done <"$1" 2>/dev/null
  return 1
}

# Exit 0 when something listens on PORT of 127.0.0.1.
port_listened() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

port_write() { printf '%s %s\n' "$2" "${3:--}" >"$port_dir/$1.new" && mv -f "$port_dir/$1.new" "$port_dir/$1"; }

_reserve_port() {
  port_held "$1" && return 1
  port_listened "$1" && return 1
  port_write "$1" "$2" "${3:-}"
}

_choose_port() {
  local pool p file
  # Stale reservations go first, so that the folder does not fill up.
  for file in "$port_dir"/[0-9]*; do
    p=${file##*/}
    [[ "$p" =~ ^[0-9]+$ ]] || continue
    port_held "$p" || rm -f "$file" 2>/dev/null || true
  done
  read -r -a pool < <(port_pool)
  for p in $(shuf -i "${pool[0]}-${pool[1]}" -n 400); do
    if _reserve_port "$p" "$1" "${2:-}" 2>/dev/null; then echo "$p"; return 0; fi
  done
  return 1
}

_set_port_owner() {
  [[ -f "$port_dir/$1" ]] || return 0
  local pid keep
  read -r pid keep <"$port_dir/$1" || true
  port_write "$1" "$2" "${keep:-}"
}

_release_port() {
  local pid="" keep=""
  [[ -f "$port_dir/$1" ]] || return 0
  read -r pid keep <"$port_dir/$1" || true
  if [[ -z "${2:-}" || "$pid" == "$2" ]] || ! port_held "$1"; then rm -f "$port_dir/$1"; fi
}

# reserve_port PORT OWNER_PID [KEEP]: reserves PORT; exit 1 when another
# holds it or a program listens on it.
reserve_port() { with_port_lock _reserve_port "$@"; }
# choose_port OWNER_PID [KEEP]: prints a port of the pool, now reserved.
choose_port() { with_port_lock _choose_port "$@"; }
# set_port_owner PORT PID: the reservation is held by PID from now on.
set_port_owner() { with_port_lock _set_port_owner "$@"; }
# release_port PORT [PID]: ends the reservation (only PID's, when given;
# a stale one in any case).
release_port() { with_port_lock _release_port "$@"; }
