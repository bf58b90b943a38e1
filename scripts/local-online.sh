#!/usr/bin/env bash
# Prepares online play on this machine for the program in build/app:
# makes sure a MariaDB server answers on 127.0.0.1 (port 3306, or
# QUORVINE_DB_PORT), sets up the database "quorvine" and its account, and
# writes build/app/Gateway.dat. Prints the port.
#
# A server already answering on the port through the system's socket (the
# one a desktop's mariadb-server package starts) is used as it is, as root
# through that socket. Otherwise a server of our own runs with its data in
# .local-db/ of the checkout. Running this again keeps accounts and games.
#
# The database is set up secure unless QUORVINE_DB_MODE=open; its name is
# "quorvine", or QUORVINE_DB_NAME (an open one needs a name of its own once
# "quorvine" is secure, since a secure database is never turned open).
#
# A server of our own loads the referee plugin of the build (build/plugin/),
# so that a secure database's server judges the moves; the system's server
# does when the plugin is installed in its plugin folder.
set -euo pipefail
cd "$(dirname "$0")/.."

port=${QUORVINE_DB_PORT:-3306}
system_socket=/run/mysqld/mysqld.sock
socket=
if [[ -S "$system_socket" ]] && mariadb --no-defaults --socket="$system_socket" -u root \
     -N -e "SELECT @@port" 2>/dev/null | grep -qx "$port"; then
  socket=$system_socket
else
  QUORVINE_PLUGIN_DIR=$PWD/build/plugin ./scripts/db-server.sh start .local-db "$port" >&2
  socket=$PWD/.local-db/mysqld.sock
fi

database=${QUORVINE_DB_NAME:-quorvine}
./scripts/db-setup.sh --socket "$socket" --database "$database" --user "$database" \
  --mode "${QUORVINE_DB_MODE:-secure}" \
  --gateway build/app/Gateway.dat --tool build/tools/gateway_tool/quorvine-gateway >&2
echo "$port"
