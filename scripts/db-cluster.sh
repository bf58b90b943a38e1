#!/usr/bin/env bash
# A private MariaDB Galera cluster whose nodes all run on this machine, each
# on 127.0.0.1 with ports of its own and its data in a folder under DIR, run
# as the calling user (root included):
#
#   db-cluster.sh start DIR [NODES]  creates the cluster on first use (NODES
#                                    nodes, default 3), starts every node that
#                                    is not running, waits until all are
#                                    synced and writes DIR/cluster.env
#                                    (NODES=, then PORT_k=, SOCKET_k=, PID_k=
#                                    for k = 1..NODES)
#   db-cluster.sh stop DIR           stops every node, the last one cleanly
#   db-cluster.sh stop-node DIR K    stops node K by its process id
#   db-cluster.sh start-node DIR K   starts node K again; it rejoins the
#                                    cluster, catches up and is synced when
#                                    this returns
#   db-cluster.sh synced DIR         exit 0 when every node answers synced
#
# Node k keeps its data in DIR/node<k>, its settings in DIR/node<k>.cnf and
# its log in DIR/node<k>/error.log. Its four ports lie outside the ephemeral
# ports and are reserved for the cluster while DIR/cluster.env names them
# (port-reservations.sh); a node that still finds one taken when it starts
# is started again on new ones. The root of every node is reachable only
# through its socket. A node that joins receives the others' state by rsync
# (a full copy) or, when the cluster's write cache still holds what it
# missed, by an incremental transfer. Buffers are kept small: 32 MB buffer
# pool and 32 MB write cache per node. QUORVINE_PLUGIN_DIR, when set, is
# every node's plugin folder (the build's plugin/, as for db-server.sh); the
# cluster keeps it (PLUGIN_DIR= in cluster.env), so that a node started
# again without it in the environment loads the same referee: a node
# without the plugin would fail every refereed move it runs.
set -euo pipefail

# Nodes this run started: stopped again when it fails.
started=()
die() {
  echo "db-cluster: $*" >&2
  local k
  for k in "${started[@]}"; do stop_pid "$(node_var PID "$k")"; done
  exit 2
}

provider=/usr/lib/galera/libgalera_smm.so

# Every port of every node (client, group, incremental and full state
# transfer) is chosen outside the ephemeral ports and reserved for as long
# as the cluster's folder names it in cluster.env, stopped nodes included:
# a node binds its transfer ports only when it joins, and no other server
# may take them meanwhile (port-reservations.sh).
# shellcheck source=port-reservations.sh
. "$(dirname "$0")/port-reservations.sh"

free_port() { choose_port $$ "$dir/cluster.env" || die "no free port found"; }

# The settings of DIR/cluster.env as variables of this shell.
load_env() {
  [[ -f "$dir/cluster.env" ]] || die "no cluster in $dir"
  local line
  while IFS= read -r line; do
    [[ "$line" =~ ^[A-Z_0-9]+=[^\ ]*$ ]] && declare -g "$line"
  done <"$dir/cluster.env"
}

node_var() { local name="$1_$2"; echo "${!name:-}"; }

# The nodes' plugin folder: the environment's, else the one the cluster keeps.
plugin_dir() { echo "${QUORVINE_PLUGIN_DIR:-${PLUGIN_DIR:-}}"; }

write_env() {
  local k
  {
    echo "NODES=$NODES"
    echo "PLUGIN_DIR=$(plugin_dir)"
    for ((k = 1; k <= NODES; k++)); do
      printf 'PORT_%s=%s\nSOCKET_%s=%s\nPID_%s=%s\n' "$k" "$(node_var PORT "$k")" \
        "$k" "$dir/node$k/mysqld.sock" "$k" "$(node_var PID "$k")"
      printf 'GALERA_PORT_%s=%s\nIST_PORT_%s=%s\nSST_PORT_%s=%s\n' "$k" "$(node_var GALERA_PORT "$k")" \
        "$k" "$(node_var IST_PORT "$k")" "$k" "$(node_var SST_PORT "$k")"
    done
  } >"$dir/cluster.env.new"
  mv "$dir/cluster.env.new" "$dir/cluster.env"
}

# Ports for node k: new ones, reserved for the cluster.
choose_node_ports() {
  local k=$1 kind port
  for kind in PORT GALERA_PORT IST_PORT SST_PORT; do
    # A failure inside $(...) ends only the subshell: stop here as well.
    port=$(free_port) || exit 2
    declare -g "${kind}_$k=$port"
  done
}

# Ports for every node, chosen once when the cluster is made.
choose_ports() {
  local k
  for ((k = 1; k <= NODES; k++)); do
    choose_node_ports "$k"
    declare -g "PID_$k="
  done
}

node_ports() {
  local k=$1 name
  for name in PORT GALERA_PORT IST_PORT SST_PORT; do node_var "$name" "$k"; done
}

# Ends the reservation of PORT when it is this cluster's (under the lock).
release_cluster_port() {
  grep -qs " $dir/cluster.env\$" "$port_dir/$1" && rm -f "$port_dir/$1"
  return 0
}

# Node k could not bind one of its ports, taken by a program that reserves
# nothing: it gets new ones, and every node's settings name them (the
# running nodes learn a joiner's address from the joiner itself).
move_node_ports() {
  local k=$1 p m
  for p in $(node_ports "$k"); do with_port_lock release_cluster_port "$p"; done
  choose_node_ports "$k"
  write_env
  for ((m = 1; m <= NODES; m++)); do write_node_config "$m"; done
}

# Makes sure the reservations of a cluster made earlier are held (they may
# have gone with /tmp); a port that another server holds now moves.
hold_ports() {
  local k p moved
  for ((k = 1; k <= NODES; k++)); do
    moved=
    for p in $(node_ports "$k"); do
      port_held "$p" && grep -qs " $dir/cluster.env\$" "$port_dir/$p" && continue
      reserve_port "$p" $$ "$dir/cluster.env" || moved=1
    done
    [[ -n "$moved" ]] && move_node_ports "$k"
  done
  return 0
}

write_node_config() {
  local k=$1 members="" m
  for ((m = 1; m <= NODES; m++)); do members+="${members:+,}127.0.0.1:$(node_var GALERA_PORT "$m")"; done
  local galera ist sst
  galera=$(node_var GALERA_PORT "$k") ist=$(node_var IST_PORT "$k") sst=$(node_var SST_PORT "$k")
  cat >"$dir/node$k.cnf" <<CNF
[mariadbd]
datadir=$dir/node$k
tmpdir=$dir/tmp
socket=$dir/node$k/mysqld.sock
port=$(node_var PORT "$k")
bind-address=127.0.0.1
pid-file=$dir/node$k/mysqld.pid
log-error=$dir/node$k/error.log
user=$(id -un)
skip-name-resolve
innodb-buffer-pool-size=32M
innodb-log-file-size=16M
character-set-server=utf8mb4
collation-server=utf8mb4_bin
event-scheduler=ON
# A server id of its own per node: an event runs only on the node whose id
# created it and is replicated to the others disabled ("SLAVESIDE_DISABLED"),
# so the server's housekeeping runs once for the cluster.
server-id=$k
binlog-format=ROW
default-storage-engine=InnoDB
innodb-autoinc-lock-mode=2
wsrep-on=ON
wsrep-provider=$provider
wsrep-cluster-name=quorvine
wsrep-cluster-address=gcomm://$members
wsrep-node-name=node$k
wsrep-node-address=127.0.0.1:$galera
wsrep-node-incoming-address=127.0.0.1:$(node_var PORT "$k")
wsrep-provider-options="gmcast.listen_addr=tcp://127.0.0.1:$galera;ist.recv_addr=127.0.0.1:$ist;gcache.size=32M;evs.suspect_timeout=PT3S;evs.inactive_timeout=PT6S;evs.install_timeout=PT6S"
wsrep-sst-method=mariabackup
wsrep-sst-receive-address=127.0.0.1:$sst
wsrep-slave-threads=2

[client]
socket=$dir/node$k/mysqld.sock
CNF
}

status_of() {
  mariadb --no-defaults --socket="$dir/node$1/mysqld.sock" -u root -N -B \
    -e "SHOW GLOBAL STATUS WHERE Variable_name IN ('wsrep_local_state_comment','wsrep_cluster_size','wsrep_ready')" \
    2>/dev/null | sort | awk '{printf "%s ", $2}'
}

# Exit 0 when node k's log of this start tells of a port it could not bind.
bind_failed() {
  tail -c "+$(node_var LOG_START "$1")" "$dir/node$1/error.log" 2>/dev/null | grep -q "Address already in use"
}

# Waits until node k is synced in a primary component of size members; the
# node's process must stay alive meanwhile. Exit 3 when it ended because a
# port of its was taken.
wait_synced() {
  local k=$1 members=$2 pid=$3 i
  for i in $(seq 1 900); do
    # Sorted: wsrep_cluster_size, wsrep_local_state_comment, wsrep_ready.
    [[ "$(status_of "$k")" == "$members Synced ON " ]] && return 0
    if ! kill -0 "$pid" 2>/dev/null; then
      bind_failed "$k" && return 3
      tail -n 30 "$dir/node$k/error.log" >&2
      die "node $k ended while starting"
    fi
    sleep 0.1
  done
  tail -n 30 "$dir/node$k/error.log" >&2
  die "node $k did not become synced"
}

node_running() {
  local pid
  pid=$(cat "$dir/node$1/mysqld.pid" 2>/dev/null || true)
  [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null
}

running_count() {
  local k n=0
  for ((k = 1; k <= NODES; k++)); do node_running "$k" && n=$((n + 1)); done
  echo "$n"
}

# Starts node k without waiting for it; bootstrap starts a new cluster from
# its data instead of joining the running nodes.
spawn_node() {
  local k=$1 bootstrap=${2:-}
  mkdir -p "$dir/node$k"
  rm -f "$dir/node$k/mysqld.pid"
  # Where this start's lines begin in the node's log.
  declare -g "LOG_START_$k=$(($(stat -c %s "$dir/node$k/error.log" 2>/dev/null || echo 0) + 1))"
  local extra=()
  [[ -n "$bootstrap" ]] && extra=(--wsrep-new-cluster)
  [[ -z "$(plugin_dir)" ]] || extra+=(--plugin-dir="$(plugin_dir)")
  mariadbd --defaults-file="$dir/node$k.cnf" "${extra[@]}" </dev/null >/dev/null 2>&1 &
  declare -g "PID_$k=$!"
  started+=("$k")
}

# Starts the nodes given and waits until the cluster of all running nodes
# holds each of them synced. Joining nodes start together: each runs its
# state-transfer handshake at the same time as the others.
launch_nodes() {
  local members k try status
  members=$(( $(running_count) + $# ))
  for k in "$@"; do spawn_node "$k" "${bootstrap:-}"; done
  write_env
  for k in "$@"; do
    for try in 1 2 3 4; do
      status=0
      wait_synced "$k" "$members" "$(node_var PID "$k")" || status=$?
      ((status == 0)) && break
      ((try < 4)) || { tail -n 30 "$dir/node$k/error.log" >&2; die "node $k could not bind its ports"; }
      echo "db-cluster: node $k found a port taken; starting it on new ports" >&2
      move_node_ports "$k"
      spawn_node "$k" "${bootstrap:-}"
      write_env
    done
  done
}

launch_node() { launch_nodes "$1"; }

create_cluster() {
  choose_ports
  local k
  for ((k = 1; k <= NODES; k++)); do write_node_config "$k"; done
  mkdir -p "$dir/node1" "$dir/tmp"
  mariadb-install-db --defaults-file="$dir/node1.cnf" --auth-root-authentication-method=socket \
    --skip-test-db --wsrep-on=OFF >"$dir/install.log" 2>&1 \
    || { cat "$dir/install.log" >&2; die "could not create the data folder of node 1"; }
  write_env
  seed_nodes
}

# Gives nodes 2..NODES a copy of node 1's first state: node 1 starts a
# cluster once and stops, and its data become theirs (without its identity
# in the group). They then join with nothing to transfer instead of each
# receiving a full copy.
seed_nodes() {
  ((NODES > 1)) || return 0
  bootstrap=1 launch_nodes 1
  stop_node 1
  started=()
  local k
  for ((k = 2; k <= NODES; k++)); do
    rm -rf "$dir/node$k"
    cp -a "$dir/node1" "$dir/node$k"
    rm -f "$dir/node$k"/{gvwstate.dat,mysqld.pid,error.log,mysqld.sock}
    sed -i 's/^safe_to_bootstrap: 1/safe_to_bootstrap: 0/' "$dir/node$k/grastate.dat"
  done
}

# The node whose data are the newest: the one Galera marked safe to start a
# new cluster from (the last to stop), else node 1.
bootstrap_node() {
  local k
  for ((k = 1; k <= NODES; k++)); do
    grep -qs '^safe_to_bootstrap: 1' "$dir/node$k/grastate.dat" && { echo "$k"; return; }
  done
  [[ -f "$dir/node1/grastate.dat" ]] && sed -i 's/^safe_to_bootstrap: 0/safe_to_bootstrap: 1/' "$dir/node1/grastate.dat"
  echo 1
}

start() {
  mkdir -p "$1"
  dir=$(cd "$1" && pwd)
  if [[ -f "$dir/cluster.env" ]]; then
    load_env
    hold_ports
  else
    NODES=${2:-3}
    [[ "$NODES" =~ ^[1-9]$ ]] || die "NODES must be 1 to 9"
    create_cluster
  fi
  local k first missing=()
  if (($(running_count) == 0)); then
    first=$(bootstrap_node)
    bootstrap=1 launch_nodes "$first"
  fi
  for ((k = 1; k <= NODES; k++)); do node_running "$k" || missing+=("$k"); done
  ((${#missing[@]} == 0)) || launch_nodes "${missing[@]}"
}

stop_pid() {
  local pid=$1 i
  [[ -n "$pid" ]] || return 0
  kill "$pid" 2>/dev/null || return 0
  for i in $(seq 1 600); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
}

stop_node() {
  local k=$1
  stop_pid "$(cat "$dir/node$k/mysqld.pid" 2>/dev/null || true)"
  declare -g "PID_$k="
  write_env
}

stop() {
  dir=$(cd "$1" 2>/dev/null && pwd) || return 0
  [[ -f "$dir/cluster.env" ]] || return 0
  load_env
  # One after the other: the last node leaves knowing it holds everything,
  # so the next start begins from it.
  local k
  for ((k = NODES; k >= 1; k--)); do stop_node "$k"; done
}

node_arg() {
  [[ "$1" =~ ^[1-9]$ ]] && (($1 <= NODES)) || die "no node $1 in $dir"
}

synced() {
  dir=$(cd "$1" && pwd)
  load_env
  local k
  for ((k = 1; k <= NODES; k++)); do
    [[ "$(status_of "$k")" == "$NODES Synced ON " ]] || return 1
  done
}

case "${1:-}" in
  start) [[ $# -ge 2 && $# -le 3 ]] || die "usage: db-cluster.sh start DIR [NODES]"; start "$2" "${3:-3}" ;;
  stop) [[ $# -eq 2 ]] || die "usage: db-cluster.sh stop DIR"; stop "$2" ;;
  stop-node)
    [[ $# -eq 3 ]] || die "usage: db-cluster.sh stop-node DIR K"
    dir=$(cd "$2" && pwd); load_env; node_arg "$3"; stop_node "$3" ;;
  start-node)
    [[ $# -eq 3 ]] || die "usage: db-cluster.sh start-node DIR K"
    dir=$(cd "$2" && pwd); load_env; node_arg "$3"
    node_running "$3" || { hold_ports; launch_node "$3"; } ;;
  synced) [[ $# -eq 2 ]] || die "usage: db-cluster.sh synced DIR"; synced "$2" ;;
  *) die "usage: db-cluster.sh start|stop|stop-node|start-node|synced DIR [NODES|K]" ;;
esac
