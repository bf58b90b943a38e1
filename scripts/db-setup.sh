#!/usr/bin/env bash
# Sets up the shared database of online play on a MariaDB server, as the
# server's root through its socket:
#
#   db-setup.sh --socket SOCK --database DB --user USER --gateway FILE
#               --tool QUORVINE_GATEWAY [--mode secure|open]
#               [--client-host HOST]... [--host HOST]... [--tls-ca system|CA]
#               [--names-from DB2] [--statements-only]
#
# Creates the database DB and its tables (online/schema.sql), and the
# account USER that the game connects with. Writes FILE (Gateway.dat, mode
# 0600) naming HOST (default 127.0.0.1), DB, USER and the account's password;
# further --host options name the other nodes of a Galera cluster ("host" or
# "host:port"), which the program tries in turn when one cannot be reached.
# On a cluster, run this against any one node: everything it creates reaches
# every node, and the housekeeping's events run on that node only.
#
# --gateway-connections N: on a secure server, the most connections USER
# may hold (default 100); the players connect with their sessions' own
# accounts, so a flood of USER's connections only holds new logins back.
#
# --mode secure (the default): the procedures of online/secure.sql, owned by
# the locked account 'quorvine_owner'@'localhost', do everything; USER may
# read no table, only call them (the server's variables of Promenne too).
# The server's event scheduler runs the housekeeping, and puts USER's
# password back when a holder of FILE changed it (any account may change its
# own): USER's password is changed by running this again, never by hand. An
# open installation is turned secure this way, keeping its accounts (their
# passwords still work), counters, games and chat.
# --mode open: USER reads and writes Players, Hry and Chat itself and reads
# Promenne, for clients that send the tables' statements themselves. A
# secure installation is never turned back to open.
#
# The mode is the row "Rezim" of Promenne, which the program reads.
#
# --client-host HOST (default localhost and 127.0.0.1): a host USER connects
# from, as MariaDB writes hosts: a name, an address, a pattern of them with
# the wildcards % and _ ("%" any host, "192.168.1.%" a network), or
# address/mask.
#
# --names-from DB2: a secure database's name data (the table Podoby) is
# copied from DB2, a secure database on the same server, instead of being
# made anew by the tool: for a server that holds many databases.
#
# --statements-only: prints the statements that set up DB as a new
# database, from its creation on, and does nothing else: the server is not
# asked and FILE not written. They hold the password, which must come from
# QUORVINE_DB_PASSWORD. For setting up many databases alike (the tests).
#
# A secure server judges the players' moves itself when it can load the
# referee (quorvine_referee.so, from its plugin folder): its functions are
# registered and the row "Rozhodci" of Promenne says "server". A server that
# has no such plugin or allows none (a hosted one) is set up all the same,
# with "Rozhodci" "hraci" (the players' programs judge), and this says so on
# stderr. On a cluster the functions registered through one node are
# registered on every node, and each loads the plugin from its own plugin
# folder: every node needs it there, or each refereed move through that
# node fails.
#
# --tls-ca: the game connects encrypted, verifying the server's certificate
# against the system's authorities ("system") or the PEM file CA (as the
# players' machines will find it; a relative path counts from the folder of
# Gateway.dat): FILE gets the line "tls=...", and USER must connect with
# encryption (REQUIRE SSL) from every client host but "localhost" (the
# server's socket on its own machine). The server needs its certificate
# (db-server.sh --tls, or ssl-cert/ssl-key in its settings). Without the
# option the account's requirement stays as it was.
#
# The password: the one in the environment variable QUORVINE_DB_PASSWORD
# when set; otherwise the one FILE already holds when it names the same
# user, so that running this again keeps everything; otherwise a new random
# one. Nothing is ever dropped: accounts and games stay.
#
# Everything goes through one client session that stops at the first
# statement that fails, USER's accounts last: a set-up that fails leaves no
# account that it made (it drops those), and an account that was there
# before keeps its password and rights.
set -euo pipefail

die() { echo "db-setup: $*" >&2; exit 2; }

here=$(cd "$(dirname "$0")" && pwd)
socket= database= user= gateway= tool= mode=secure gateway_connections=100 tls_ca= names_from= statements_only=
hosts=() client_hosts=()
while (($#)); do
  case "$1" in
    --socket) socket=$2; shift 2 ;;
    --database) database=$2; shift 2 ;;
    --user) user=$2; shift 2 ;;
    --gateway) gateway=$2; shift 2 ;;
    --tool) tool=$2; shift 2 ;;
    --host) hosts+=("$2"); shift 2 ;;
    --mode) mode=$2; shift 2 ;;
    --client-host) client_hosts+=("$2"); shift 2 ;;
    --gateway-connections) gateway_connections=$2; shift 2 ;;
    --tls-ca) tls_ca=$2; shift 2 ;;
    --names-from) names_from=$2; shift 2 ;;
    --statements-only) statements_only=1; shift ;;
    *) die "unknown argument $1" ;;
  esac
done
[[ -n "$database" && -n "$user" && -n "$tool" && ( -n "$statements_only" || ( -n "$socket" && -n "$gateway" ) ) ]] \
  || die "usage: db-setup.sh --socket SOCK --database DB --user USER --gateway FILE --tool PATH [--client-host H]... [--host H]"
((${#client_hosts[@]})) || client_hosts=(localhost 127.0.0.1)
((${#hosts[@]})) || hosts=(127.0.0.1)
host_options=()
for h in "${hosts[@]}"; do host_options+=(--host "$h"); done
[[ "$mode" == secure || "$mode" == open ]] || die "the mode is secure or open"
[[ "$gateway_connections" =~ ^[0-9]{1,6}$ ]] || die "--gateway-connections takes a number"

# Names go into statements as identifiers and literals: allow only plain ones.
[[ "$database" =~ ^[A-Za-z0-9_]{1,64}$ ]] || die "the database name may hold only letters, digits and _"
[[ "$user" =~ ^[A-Za-z0-9_]{1,64}$ ]] || die "the user name may hold only letters, digits and _"
[[ "$names_from" =~ ^[A-Za-z0-9_]{0,64}$ ]] || die "the database name may hold only letters, digits and _"
# A host as MariaDB writes them (quotes and the like never are one).
for h in "${client_hosts[@]}"; do
  [[ "$h" =~ ^[A-Za-z0-9_.%:/-]{1,255}$ ]] \
    || die "bad client host $h: a host name or address, % and _ as wildcards, or address/mask"
done

password=${QUORVINE_DB_PASSWORD:-}
[[ -z "$statements_only" || -n "$password" ]] || die "--statements-only takes the password from QUORVINE_DB_PASSWORD"
if [[ -z "$password" && -z "$statements_only" && -f "$gateway" ]]; then
  mapfile -t lines < <("$tool" show "$gateway" 2>/dev/null || true)
  if [[ ${#lines[@]} -ge 4 && "${lines[2]}" == "$user" ]]; then password=${lines[3]}; fi
fi
[[ -n "$password" ]] || password=$(head -c 24 /dev/urandom | base64 | tr -d '/+=\n')

# A text as an SQL string literal; nothing in it is read as anything else
# (the statements are written with echo and here-documents, never as a
# printf format).
sql_text() {
  local text=${1//\\/\\\\}
  text=${text//\'/\\\'}
  echo "'$text'"
}
sql_password=$(sql_text "$password")
# USER's account for a host.
account() { echo "$(sql_text "$user")@$(sql_text "$1")"; }

# The game's account for each host, made last: its password, its rights and
# nothing else (a set-up of the other mode, or of before, may have left
# others), and in secure mode its limit of connections and its
# authentication, kept for the server to put back (Brana).
account_statements() {
  local h a
  [[ "$mode" == open ]] || echo "DELETE FROM Brana WHERE Konto = $(sql_text "$user");"
  for h in "${client_hosts[@]}"; do
    a=$(account "$h")
    cat <<SQL
CREATE USER IF NOT EXISTS $a IDENTIFIED BY $sql_password;
ALTER USER $a IDENTIFIED BY $sql_password;
REVOKE ALL PRIVILEGES, GRANT OPTION FROM $a;
SQL
    if [[ "$mode" == open ]]; then
      open_grants "$a"
    else
      gateway_grants "$a"
    fi
    if [[ -n "$tls_ca" && "$h" != localhost ]]; then echo "ALTER USER $a REQUIRE SSL;"; fi
  done
  [[ "$mode" == open ]] || cat <<SQL
INSERT INTO Brana (Konto, Hostitel, Plugin, Overeni)
  SELECT User, Host, JSON_VALUE(Priv, '\$.plugin'), JSON_VALUE(Priv, '\$.authentication_string')
  FROM mysql.global_priv WHERE User = $(sql_text "$user");
SQL
}

open_grants() {
  cat <<SQL
GRANT SELECT, INSERT, UPDATE, DELETE ON \`$database\`.Players TO $1;
GRANT SELECT, INSERT, UPDATE, DELETE ON \`$database\`.Hry TO $1;
GRANT SELECT, INSERT, UPDATE, DELETE ON \`$database\`.Chat TO $1;
GRANT SELECT ON \`$database\`.Promenne TO $1;
SQL
}

# The owner of the procedures, and the definer of the housekeeping events:
# nobody logs in with either. The owner makes and drops the sessions'
# accounts, hands them the players' role, ends the connections of the
# accounts it drops (PROCESS to see other accounts' threads, CONNECTION
# ADMIN to end them) and puts the game's account's password back (it reads
# the accounts' authentication to tell when); the keeper may only run this
# database's events and call its housekeeping.
secure_accounts() {
  cat <<SQL
CREATE USER IF NOT EXISTS 'quorvine_owner'@'localhost' ACCOUNT LOCK;
ALTER USER 'quorvine_owner'@'localhost' ACCOUNT LOCK;
GRANT SELECT, INSERT, UPDATE, DELETE, EXECUTE ON \`$database\`.* TO 'quorvine_owner'@'localhost';
GRANT CREATE USER, PROCESS, CONNECTION ADMIN ON *.* TO 'quorvine_owner'@'localhost';
GRANT SELECT ON mysql.global_priv TO 'quorvine_owner'@'localhost';
CREATE ROLE IF NOT EXISTS '$role';
GRANT '$role' TO 'quorvine_owner'@'localhost' WITH ADMIN OPTION;
CREATE USER IF NOT EXISTS 'quorvine_keeper'@'localhost' ACCOUNT LOCK;
ALTER USER 'quorvine_keeper'@'localhost' ACCOUNT LOCK;
GRANT EVENT ON \`$database\`.* TO 'quorvine_keeper'@'localhost';
SET GLOBAL event_scheduler = ON;
SQL
}

# The procedures that the players' role, the game's account and the
# keeper may call are named in secure.sql on lines "-- player: NAME...",
# "-- gateway: NAME..." and "-- keeper: NAME...".
calls() {
  # The names are identifiers (letters, digits, _): split on blanks.
  sed -n "s/^-- $1: //p" "$here/../online/secure.sql" | tr -s ' ' '\n'
}

# The role's rights and the keeper's. The role reads no table (a set-up of
# before let it read Promenne: no more).
secure_grants() {
  local name
  for name in $(calls keeper); do
    echo "GRANT EXECUTE ON PROCEDURE \`$database\`.$name TO 'quorvine_keeper'@'localhost';"
  done
  cat <<SQL
DELIMITER //
BEGIN NOT ATOMIC
  DECLARE CONTINUE HANDLER FOR 1147 BEGIN END;
  REVOKE SELECT ON \`$database\`.Promenne FROM $(sql_text "$role");
END//
DELIMITER ;
SQL
  for name in $(calls player); do
    echo "GRANT EXECUTE ON PROCEDURE \`$database\`.$name TO $(sql_text "$role");"
  done
}

# The game's account's rights: the procedures of a player not logged in,
# and no more connections than the limit, so that a flood of them leaves
# room for the players' own accounts.
gateway_grants() {
  local name
  for name in $(calls gateway); do
    echo "GRANT EXECUTE ON PROCEDURE \`$database\`.$name TO $1;"
  done
  echo "ALTER USER $1 WITH MAX_USER_CONNECTIONS $gateway_connections;"
}

# The name data of a secure database.
name_data() {
  if [[ -n "$names_from" ]]; then
    echo "START TRANSACTION; DELETE FROM Podoby; INSERT INTO Podoby SELECT * FROM \`$names_from\`.Podoby; COMMIT;"
  else
    "$tool" name-data
  fi
}

# The referee's functions, and the row that tells whether they answer. A
# function that cannot be made (no plugin, or one already made by another
# set-up at the same moment) is no error here: what counts is whether the
# three answer as they must.
referee_statements() {
  cat <<'SQL'
DELIMITER //
BEGIN NOT ATOMIC
  DECLARE CONTINUE HANDLER FOR SQLEXCEPTION BEGIN END;
  EXECUTE IMMEDIATE 'CREATE FUNCTION IF NOT EXISTS quorvine_play RETURNS STRING SONAME ''quorvine_referee.so''';
  EXECUTE IMMEDIATE 'CREATE FUNCTION IF NOT EXISTS quorvine_outcome RETURNS STRING SONAME ''quorvine_referee.so''';
  EXECUTE IMMEDIATE 'CREATE FUNCTION IF NOT EXISTS quorvine_password_ok RETURNS INTEGER SONAME ''quorvine_referee.so''';
END//
BEGIN NOT ATOMIC
  DECLARE CONTINUE HANDLER FOR SQLEXCEPTION SET @referee = 'hraci';
  SET @referee = 'hraci';
  EXECUTE IMMEDIATE 'SELECT IF(quorvine_play('''', ''5236'') = ''5236'' AND quorvine_outcome('''') = ''''
    AND quorvine_password_ok('''', '''') IS NULL, ''server'', ''hraci'') INTO @referee';
  REPLACE INTO Promenne VALUES ('Rozhodci', @referee);
END//
DELIMITER ;
SQL
}

# Encryption: required of the account over the network (account_statements),
# named in FILE.
tls_options=()
[[ -z "$tls_ca" ]] || tls_options=(--tls-ca "$tls_ca")

# Everything in one session, in this order, the game's accounts last; the
# first statement that fails stops it.
role="${database}_player"
setup_statements() {
  cat "$here/../online/schema.sql"
  if [[ "$mode" == open ]]; then
    echo "REPLACE INTO Promenne VALUES ('Rezim', 'open');"
  else
    secure_accounts
    cat "$here/../online/secure.sql" "$here/../online/names.sql"
    name_data
    echo "CALL q_note_all_names();"
    secure_grants
    referee_statements
  fi
  account_statements
}

if [[ -n "$statements_only" ]]; then
  echo "CREATE DATABASE \`$database\` CHARACTER SET utf8mb4 COLLATE utf8mb4_bin;"
  echo "USE \`$database\`;"
  setup_statements
  exit 0
fi

# Through the socket the server's administrator is the calling system user:
# root, or on a private server of db-server.sh the ordinary user who made it.
admin=$(id -un)
sql() { mariadb --no-defaults --socket="$socket" -u "$admin" "$@"; }

# What the database was: its mode, and whether it has players (an open
# installation from before the mode was recorded). Both are empty for a new
# database, the usual case, which takes one client's run; the tables may not
# exist yet.
tables=$(sql -N -e "CREATE DATABASE IF NOT EXISTS \`$database\` CHARACTER SET utf8mb4 COLLATE utf8mb4_bin;
  SELECT TABLE_NAME FROM information_schema.TABLES
  WHERE TABLE_SCHEMA = '$database' AND TABLE_NAME IN ('Promenne', 'Players');")
was='' had_players=''
if [[ $'\n'"$tables"$'\n' == *$'\nPromenne\n'* ]]; then
  was=$(sql -N "$database" -e "SELECT Hodnota FROM Promenne WHERE Nazev='Rezim'")
fi
if [[ -z "$was" && $'\n'"$tables"$'\n' == *$'\nPlayers\n'* ]]; then
  had_players=$(sql -N "$database" -e 'SELECT 1 FROM Players LIMIT 1')
fi
if [[ "$mode" == open && "$was" == secure ]]; then
  die "$database is secure; it is not turned back to open"
fi

# The game's accounts that were there before: a set-up that fails drops
# those it made, and only those.
before=$'\n'$(sql -N -e "SELECT Host FROM mysql.global_priv WHERE User = $(sql_text "$user")")$'\n'

if ! referee=$({
  setup_statements
  # Nothing before prints: the one line of output is whether the referee
  # answers, and the server's plugin folder.
  [[ "$mode" == open ]] || echo "SELECT Hodnota, @@plugin_dir FROM Promenne WHERE Nazev='Rozhodci';"
} | sql -N "$database"); then
  for h in "${client_hosts[@]}"; do
    # The server writes host names in lower case.
    [[ "$before" == *$'\n'"${h,,}"$'\n'* ]] || sql -e "DROP USER IF EXISTS $(account "$h");" || true
  done
  echo "db-setup: the set-up of $database failed: the accounts of $user that it made are dropped again" >&2
  exit 1
fi

if [[ "$mode" == secure && ( "$was" == open || ( -z "$was" && -n "$had_players" ) ) ]]; then
  echo "db-setup: $database turned secure: accounts, counters, games and chat kept; everybody logs in again" >&2
fi

if [[ "$mode" == secure && "${referee%%$'\t'*}" != server ]]; then
  echo "db-setup: the server cannot load the referee (quorvine_referee.so in ${referee#*$'\t'}):" \
    "$database is set up without it, and the players' programs judge the moves" >&2
fi

printf '%s\n' "$password" | "$tool" write "$gateway" "${host_options[@]}" --database "$database" --user "$user" \
  "${tls_options[@]}"
