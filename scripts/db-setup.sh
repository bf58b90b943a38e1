#!/usr/bin/env bash
# Sets up the shared database of online play on a MariaDB server, as the
# server's root through its socket:
#
#   db-setup.sh --socket SOCK --database DB --user USER --gateway FILE
#               --tool QUORVINE_GATEWAY [--client-host HOST]... [--host HOST]
#
# Creates the database DB and its tables (online/schema.sql), and the
# account USER that the game connects with, allowed only what the game's
# statements need: reading and writing Players, Hry and Chat, reading
# Promenne. Writes FILE (Gateway.dat, mode 0600) naming HOST (default
# 127.0.0.1), DB, USER and the account's password.
#
# The password: the one in the environment variable QUORVINE_DB_PASSWORD
# when set; otherwise the one FILE already holds when it names the same
# user, so that running this again keeps everything; otherwise a new random
# one. Nothing is ever dropped: accounts and games stay.
set -euo pipefail

die() { echo "db-setup: $*" >&2; exit 2; }

here=$(cd "$(dirname "$0")" && pwd)
socket= database= user= gateway= tool= host=127.0.0.1
client_hosts=()
while (($#)); do
  case "$1" in
    --socket) socket=$2; shift 2 ;;
    --database) database=$2; shift 2 ;;
    --user) user=$2; shift 2 ;;
    --gateway) gateway=$2; shift 2 ;;
    --tool) tool=$2; shift 2 ;;
    --host) host=$2; shift 2 ;;
    --client-host) client_hosts+=("$2"); shift 2 ;;
    *) die "unknown argument $1" ;;
  esac
done
[[ -n "$socket" && -n "$database" && -n "$user" && -n "$gateway" && -n "$tool" ]] \
  || die "usage: db-setup.sh --socket SOCK --database DB --user USER --gateway FILE --tool PATH [--client-host H]... [--host H]"
((${#client_hosts[@]})) || client_hosts=(localhost 127.0.0.1)

# Names go into statements as identifiers and literals: allow only plain ones.
[[ "$database" =~ ^[A-Za-z0-9_]{1,64}$ ]] || die "the database name may hold only letters, digits and _"
[[ "$user" =~ ^[A-Za-z0-9_]{1,64}$ ]] || die "the user name may hold only letters, digits and _"
for h in "${client_hosts[@]}"; do
  [[ "$h" =~ ^[A-Za-z0-9_.%:-]{1,255}$ ]] || die "bad client host $h"
done

password=${QUORVINE_DB_PASSWORD:-}
if [[ -z "$password" && -f "$gateway" ]]; then
  mapfile -t lines < <("$tool" show "$gateway" 2>/dev/null || true)
  if [[ ${#lines[@]} -ge 4 && "${lines[2]}" == "$user" ]]; then password=${lines[3]}; fi
fi
[[ -n "$password" ]] || password=$(head -c 24 /dev/urandom | base64 | tr -d '/+=\n')

# The password as an SQL string literal.
sql_password=${password//\\/\\\\}
sql_password=${sql_password//\'/\\\'}

# Through the socket the server's administrator is the calling system user:
# root, or on a private server of db-server.sh the ordinary user who made it.
sql() { mariadb --no-defaults --socket="$socket" -u "$(id -un)" "$@"; }

sql <<SQL
CREATE DATABASE IF NOT EXISTS \`$database\` CHARACTER SET utf8mb4 COLLATE utf8mb4_bin;
SQL
sql "$database" <"$here/../online/schema.sql"
{
  for h in "${client_hosts[@]}"; do
    cat <<SQL
CREATE USER IF NOT EXISTS '$user'@'$h' IDENTIFIED BY '$sql_password';
ALTER USER '$user'@'$h' IDENTIFIED BY '$sql_password';
GRANT SELECT, INSERT, UPDATE, DELETE ON \`$database\`.Players TO '$user'@'$h';
GRANT SELECT, INSERT, UPDATE, DELETE ON \`$database\`.Hry TO '$user'@'$h';
GRANT SELECT, INSERT, UPDATE, DELETE ON \`$database\`.Chat TO '$user'@'$h';
GRANT SELECT ON \`$database\`.Promenne TO '$user'@'$h';
SQL
  done
} | sql

printf '%s\n' "$password" | "$tool" write "$gateway" --host "$host" --database "$database" --user "$user"
