-- The secure form of the shared database, loaded after schema.sql by
-- scripts/db-setup.sh --mode secure. The game's account holds no right on
-- any table: everything it does, reading the server's variables (Promenne)
-- included, goes through the procedures below, which run with the rights of
-- 'quorvine_owner'@'localhost', a locked account that nobody logs in with. A
-- table a caller may read it may also lock (SELECT ... FOR UPDATE), holding
-- up every procedure that needs its rows; so no caller reads any.
--
-- Two kinds of caller. The game's account of Gateway.dat, which every player
-- holds, may only ask for an account's password parameters, log in,
-- register and read the notices. Each player has a database account of
-- their own ("q" and 24 hex digits, for each host they log in from, at most
-- three connections, with the role "<database>_player" that may call the
-- player's procedures), made at their first login from that host and kept:
-- so logging in changes no account of the server. Its password is derived
-- from the player's key (q_account_secret), which the program and the server
-- both know after a login and nobody else; a login answers the account's
-- name, a new session key and the role, and the program connects as that
-- account. So no player sees, kills or starves another player's connection:
-- MariaDB shows and lets one end only the threads of one's own account. The
-- connections that acted for a session end with it (Spojeni): at logout, by
-- the housekeeping, and when a new login of the player replaces it.
--
-- Who a caller is: the session whose account the caller is connected as and
-- whose key it passes (the server keeps only the key's SHA-256, Relace).
-- Passwords: the program derives a key from the password with Argon2id and
-- the salt and limits of Hesla.Parametry; the server keeps only the SHA-256
-- digest of that key (Hesla.Otisk).
--
-- Every procedure is one transaction of its own: it ends whatever
-- transaction the caller left open, runs at READ COMMITTED whatever the
-- caller's isolation level, and commits before it answers, so no lock
-- outlives the call. An error undoes the whole call (a deadlock: the program
-- runs it again).
--
-- Every procedure answers with exactly one result: the rows read, or one row
-- with the count of what it did (Pocet, 0 when it refused). It never raises an
-- error for a refusal, NULL or over-long values included, so a hostile or
-- mistaken call does not look like a lost connection to the program. Every
-- column of every answer has a name of its own (online/secure_statements.h
-- lists them), which the program reads the answers by.
--
-- Every call that writes carries, last, a request id: 32 lowercase hex digits
-- (128 random bits) that the program draws for one action and sends again
-- when it repeats that action, because the answer of the first try was lost
-- (the connection failed, or the server answered past the read timeout).
-- Whether the first try was done is then not known, so the server makes the
-- repeat safe: a session's writing calls keep their answers in Vyrizene, in
-- the same transaction as their work, and a call whose id the session has
-- used answers what the first one did and does nothing else. Refusals are
-- kept too (a repeat is refused again, not judged anew), except those of a
-- call that could not run at all: its arguments alone are wrong (a wrong or
-- missing key, NULL or over-long values, a malformed id). Nothing is kept for
-- those, as a repeat of them, with the same arguments, is refused alike. A
-- malformed id is such a refusal. Logging in and registering have no session
-- yet: the session they make remembers their id (see q_enter).
--
-- Loading this again changes nothing that is already there, and turns an
-- open installation into a secure one: its password hashes move into
-- StaraHesla (the same passwords keep working, though not the hashes: see
-- there), everybody is logged out, and games, counters and chat stay.

-- A session per logged-in account: its key's digest and its database account.
CREATE TABLE IF NOT EXISTS Relace (
  Jmeno VARCHAR(20) NOT NULL,
  Otisk BINARY(32) NOT NULL,                  -- SHA-256 of the key the player holds
  Konto VARCHAR(32) NOT NULL DEFAULT '',      -- the session's database account (its user name)
  Pozadavek BINARY(32) NULL,                  -- SHA-256 of the request id of the login that made it
  PRIMARY KEY (Jmeno),
  UNIQUE KEY SessionByKey (Otisk)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;
ALTER TABLE Relace ADD COLUMN IF NOT EXISTS Konto VARCHAR(32) NOT NULL DEFAULT '' AFTER Otisk;
ALTER TABLE Relace ADD COLUMN IF NOT EXISTS Pozadavek BINARY(32) NULL AFTER Konto;

-- The answers of a session's writing calls by their request ids: the newest
-- 200 of each session, for 30 minutes at most; they go with the session
-- (but for the answer of its logout, which a repeated logout gets).
CREATE TABLE IF NOT EXISTS Vyrizene (
  Poradi BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,  -- order of arrival
  Konto VARCHAR(32) NOT NULL,                 -- the session's database account
  Pozadavek BINARY(16) NOT NULL,              -- the request id
  Odpoved INT NULL,                           -- the answer (Pocet); NULL only within the call
  Cas TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (Poradi),
  UNIQUE KEY RequestOfSession (Konto, Pozadavek),
  KEY NewestOfSession (Konto, Poradi),
  KEY RequestsByAge (Cas)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- Each player's own database account, one row for each host the player has
-- logged in from (the account's name is the same for all of them).
CREATE TABLE IF NOT EXISTS Ucty (
  Jmeno VARCHAR(20) NOT NULL,
  Hostitel VARCHAR(255) NOT NULL,             -- the host it may connect from
  Konto VARCHAR(32) NOT NULL,                 -- its user name
  PRIMARY KEY (Jmeno, Hostitel),
  KEY AccountsByName (Konto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- The connections that have acted for a session (a call with its key), by
-- thread id: they end with the session. A thread id names a connection only
-- on its server (a node of a cluster) and until that server restarts, after
-- which the ids begin again: a row is acted on only by its own server in the
-- run it was written in (q_node, q_started), and a row of an earlier run
-- goes without ending anything. Rows of connections that are gone go at the
-- next housekeeping.
CREATE TABLE IF NOT EXISTS Spojeni (
  Uzel VARCHAR(300) NOT NULL,                 -- the server: its host name and port (q_node)
  Vlakno BIGINT UNSIGNED NOT NULL,            -- CONNECTION_ID() of the connection there
  Start BIGINT NOT NULL,                      -- when that server started (q_started), in seconds
  Jmeno VARCHAR(20) NOT NULL,                 -- the player whose session it acted for
  PRIMARY KEY (Uzel, Vlakno),
  KEY ConnectionsOfPlayer (Jmeno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- Database accounts to be dropped: the players' own accounts of deleted
-- players, and the sessions' own accounts of before the players' ones. A
-- row goes once its account is dropped (q_close_accounts).
CREATE TABLE IF NOT EXISTS Konta (
  Konto VARCHAR(32) NOT NULL,
  Hostitel VARCHAR(255) NOT NULL,             -- the host it may connect from
  Vznik TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (Konto, Hostitel)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;
ALTER TABLE Konta DROP PRIMARY KEY, ADD PRIMARY KEY (Konto, Hostitel);

-- Dropped session accounts whose connections may not all have ended (see
-- q_close_accounts and q_end_connections): the server shows a thread as its
-- account only between calls (within a procedure it shows as the owner), so
-- an account stays here until a look finds no thread of it and none of the
-- threads that may be its own.
CREATE TABLE IF NOT EXISTS Odpojene (
  Konto VARCHAR(32) NOT NULL,
  Pohledy TINYINT NOT NULL DEFAULT 0,         -- looks for its threads: 0 none yet, 1 the first, 2 a later one
  Videno TINYINT NOT NULL DEFAULT 0,          -- the latest look saw a thread of it (and ended it)
  PRIMARY KEY (Konto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- The threads that may be a dropped account's: those within a procedure at
-- the first look for the account's threads, for as long as every later look
-- finds them within one still.
CREATE TABLE IF NOT EXISTS OdpojeneVlakna (
  Konto VARCHAR(32) NOT NULL,
  Vlakno BIGINT UNSIGNED NOT NULL,            -- the thread's id (CONNECTION_ID())
  Trva TINYINT NOT NULL DEFAULT 0,            -- within a procedure at the latest look
  PRIMARY KEY (Konto, Vlakno),
  KEY ThreadsById (Vlakno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- The password of an account, as the server can check it without knowing it.
CREATE TABLE IF NOT EXISTS Hesla (
  Jmeno VARCHAR(20) NOT NULL,
  Parametry VARCHAR(128) NOT NULL,            -- "$argon2id$v=19$m=...,t=...,p=1$<salt>"
  Otisk BINARY(32) NOT NULL,                  -- SHA-256 of the Argon2id key
  Chyby INT NOT NULL DEFAULT 0,               -- (no longer used: see Pokusy)
  PosledniChyba TIMESTAMP NULL DEFAULT NULL,
  PRIMARY KEY (Jmeno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- The open text hash of an account converted from an open server, kept
-- until its first secure login. Meanwhile its Hesla row has no salt and
-- limits ('') and a digest that no key matches, so that no key logs it in:
-- not the hash part of a dump's hash, which was its key before. That login
-- sends the password itself (q_upgrade_login), the server's referee checks
-- it against this hash, and the account takes a new key. Gone with the
-- account.
CREATE TABLE IF NOT EXISTS StaraHesla (
  Jmeno VARCHAR(20) NOT NULL,
  Heslo VARCHAR(128) NOT NULL,                -- "$argon2id$v=19$m=...,t=...,p=...$salt$hash"
  PRIMARY KEY (Jmeno),
  CONSTRAINT OldPasswordOfPlayer FOREIGN KEY (Jmeno) REFERENCES Players (Jmeno) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- Wrong passwords in a row for a name from one client host.
CREATE TABLE IF NOT EXISTS Pokusy (
  Jmeno VARCHAR(20) NOT NULL,
  Hostitel VARCHAR(255) NOT NULL,
  Chyby INT NOT NULL DEFAULT 0,
  PosledniChyba TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (Jmeno, Hostitel),
  KEY AttemptsByAge (PosledniChyba)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- The registrations of the last hour, by client host.
CREATE TABLE IF NOT EXISTS Registrace (
  Id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,
  Hostitel VARCHAR(255) NOT NULL,
  Cas TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (Id),
  KEY RegistrationsOfHost (Hostitel, Cas),
  KEY RegistrationsByAge (Cas)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- The facts of a game that its row in Hry does not hold; gone with the game.
CREATE TABLE IF NOT EXISTS Partie (
  JmenoHry VARCHAR(20) NOT NULL,
  ABily TINYINT NULL,                         -- 1: the creator plays white; NULL: not known (older games)
  NabidkaOd VARCHAR(20) NULL,                 -- who offers a draw now
  NabidkaVidena TINYINT NOT NULL DEFAULT 0,   -- the opponent has been shown that offer; 2: agreed to it
  Zapocteno TINYINT NOT NULL DEFAULT 0,       -- the result has been counted
  PRIMARY KEY (JmenoHry),
  CONSTRAINT GameFacts FOREIGN KEY (JmenoHry) REFERENCES Hry (JmenoHry) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;
-- The moves of the game as the server kept them: the online move texts in
-- order, separated by single spaces; NULL before the first move was sent
-- (then the game's row still says ZACATEK), and for good once a move was
-- sent that the server could not keep (a game older than this column, a
-- text that is no move).
ALTER TABLE Partie ADD COLUMN IF NOT EXISTS Tahy MEDIUMTEXT NULL DEFAULT NULL;

-- A game's clock, kept by the server alone: the time control, each player's
-- time left when the clock was last stamped, and that stamp (the server's
-- time of the last move, or of the join before the first move). The side to
-- move has used the time since the stamp. No time control: no clock.
ALTER TABLE Partie
  ADD COLUMN IF NOT EXISTS Tempo INT NULL,                   -- seconds each player starts with; NULL: no clock
  ADD COLUMN IF NOT EXISTS Pridavek INT NOT NULL DEFAULT 0,  -- seconds added after each move
  ADD COLUMN IF NOT EXISTS ZbyvaA BIGINT NULL,               -- the creator's time left at the stamp, in ms
  ADD COLUMN IF NOT EXISTS ZbyvaB BIGINT NULL,               -- the opponent's
  ADD COLUMN IF NOT EXISTS Razitko TIMESTAMP(3) NULL DEFAULT NULL,  -- the stamp; NULL until the game is joined
  ADD COLUMN IF NOT EXISTS Padlo TINYINT NULL;               -- time ran out: 1 the creator's, 0 the opponent's

-- Rows that the procedures lock to take turns: the checks of the passwords
-- of the open days run one at a time (q_old_password_ok). Nobody but the
-- owner reads this table, so nobody else can hold its rows.
CREATE TABLE IF NOT EXISTS Zamky (
  Nazev VARCHAR(20) NOT NULL,
  PRIMARY KEY (Nazev)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;
INSERT IGNORE INTO Zamky VALUES ('StaraHesla');

-- The authentication of the game's account as db-setup.sh made it: the
-- plugin and its string (for a password, its hash; never the password). Any
-- account may change its own password (SET PASSWORD), and MariaDB has no
-- right to forbid it: a holder of Gateway.dat who changes the game's
-- account's would refuse every copy of the program. The server puts it back
-- (q_keep_gateway, every 30 s). Read by the owner account only.
CREATE TABLE IF NOT EXISTS Brana (
  Konto VARCHAR(128) NOT NULL,                -- the game's account: its user name
  Hostitel VARCHAR(255) NOT NULL,             -- and a host (pattern) it connects from
  Plugin VARCHAR(64) NOT NULL,                -- its authentication plugin
  Overeni TEXT NOT NULL,                      -- the plugin's string: the password's hash
  PRIMARY KEY (Konto, Hostitel)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- The limits against floods, which the operator may change.
INSERT IGNORE INTO Promenne VALUES
  ('RegistraceZaHodinu', '10'),               -- new accounts per client host and hour
  ('ZpravyZaMinutu', '20');                   -- chat lines (and "/where(" questions) per player and minute

-- The procedures the game's account may call (scripts/db-setup.sh grants them):
-- gateway: q_password_params q_login q_register q_notices
-- gateway: q_upgrade_login q_variable
-- The procedures a session's account may call, through its role:
-- player: q_logout q_last_seen q_back_online q_player_state q_set_room q_player_room q_post_chat q_where q_chat_since q_notices q_players_in_room q_open_games q_create_game q_join_game q_game_turn q_game_turn_move q_game_players q_read_move q_send_move q_end_game q_offer_draw q_take_draw_offer q_ladder q_rank q_counters
-- and those of games with a clock:
-- player: q_create_timed_game q_game_clock
-- and the server's variables:
-- player: q_variable
-- and a login through the player's own account, of which the program keeps
-- a note (no connection of the game's account, which every holder of
-- Gateway.dat may end):
-- player: q_login
-- The procedures the housekeeping events' definer may call:
-- keeper: q_housekeeping q_keep_gateway

DELIMITER //

-- ---------------------------------------------------------------------------
-- Helpers: not granted to anybody.
-- ---------------------------------------------------------------------------

-- A text of at most n characters (NULL is none).
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_fits(t LONGTEXT, n INT) RETURNS TINYINT
  DETERMINISTIC SQL SECURITY DEFINER
BEGIN
  RETURN t IS NOT NULL AND CHAR_LENGTH(t) <= n;
END//

-- The digest of a key: NULL for anything that is not 64 hex digits.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_key_digest(k LONGTEXT) RETURNS BINARY(32)
  DETERMINISTIC SQL SECURITY DEFINER
BEGIN
  IF k IS NULL OR CHAR_LENGTH(k) <> 64 OR k NOT REGEXP '^[0-9a-f]{64}$' THEN RETURN NULL; END IF;
  RETURN UNHEX(SHA2(UNHEX(k), 256));
END//

-- A request id as 16 bytes: NULL for anything that is not 32 lowercase hex digits.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_request(id LONGTEXT) RETURNS BINARY(16)
  DETERMINISTIC SQL SECURITY DEFINER
BEGIN
  IF id IS NULL OR CHAR_LENGTH(id) <> 32 OR CAST(id AS BINARY) NOT REGEXP '^[0-9a-f]{32}$' THEN RETURN NULL; END IF;
  RETURN UNHEX(id);
END//

-- The account and the host the caller logged in with (not the definer's).
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_caller_account() RETURNS VARCHAR(255)
  NOT DETERMINISTIC SQL SECURITY DEFINER
BEGIN
  RETURN SUBSTRING_INDEX(USER(), '@', 1);
END//

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_caller_host() RETURNS VARCHAR(255)
  NOT DETERMINISTIC SQL SECURITY DEFINER
BEGIN
  RETURN SUBSTRING_INDEX(USER(), '@', -1);
END//

-- This server (on a cluster, this node): its host name and port.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_node() RETURNS VARCHAR(300)
  NOT DETERMINISTIC SQL SECURITY DEFINER
BEGIN
  RETURN CONCAT(@@hostname, ':', @@port);
END//

-- When this server started, in seconds (within a second, by its uptime;
-- read from the caller's own status, as the global one adds up every
-- connection's first).
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_started() RETURNS BIGINT
  NOT DETERMINISTIC READS SQL DATA SQL SECURITY DEFINER
BEGIN
  RETURN UNIX_TIMESTAMP() - (SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS
                             WHERE VARIABLE_NAME = 'UPTIME');
END//

-- The player whose session this is: the key's and the caller's account's;
-- NULL for a wrong, old or missing key or another account. Notes the
-- caller's connection as one of the session's (Spojeni).
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_player(k LONGTEXT) RETURNS VARCHAR(20)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE who VARCHAR(20) DEFAULT NULL;
  DECLARE noted VARCHAR(20) DEFAULT NULL;
  -- (Values, not functions, in the conditions: a function that is not
  -- deterministic would be called for every row, and no key used.)
  DECLARE node VARCHAR(300) DEFAULT q_node();
  DECLARE thread BIGINT UNSIGNED DEFAULT CONNECTION_ID();
  DECLARE account VARCHAR(255) DEFAULT q_caller_account();
  DECLARE digest BINARY(32) DEFAULT q_key_digest(k);
  IF digest IS NULL THEN RETURN NULL; END IF;
  SELECT Jmeno INTO who FROM Relace WHERE Otisk = digest AND Konto = account;
  -- The connection now acts for the session, and ends with it. (A row of
  -- the same id for another player is one of an earlier run of the server.)
  IF who IS NOT NULL THEN
    SELECT Jmeno INTO noted FROM Spojeni WHERE Uzel = node AND Vlakno = thread;
    IF noted IS NULL OR noted <> who THEN
      REPLACE INTO Spojeni (Uzel, Vlakno, Start, Jmeno) VALUES (node, thread, q_started(), who);
    END IF;
  END IF;
  RETURN who;
END//

-- The answer the caller's session gave to a request, NULL when there is none.
-- The session is its database account, which only the holder of its key can
-- connect as: no other session reads or replays these answers.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_answered(request BINARY(16)) RETURNS INT
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  -- The account as a value first: compared with the function itself, every
  -- row of the table would be read (the function is not deterministic, so
  -- the key on Konto is not used).
  DECLARE account VARCHAR(32) DEFAULT q_caller_account();
  DECLARE seen INT DEFAULT NULL;
  IF request IS NULL THEN RETURN NULL; END IF;
  SELECT Odpoved INTO seen FROM Vyrizene WHERE Konto = account AND Pozadavek = request;
  RETURN seen;
END//

-- Claims a request for the caller's session within the call's transaction,
-- before its work: seen stays NULL when this call is the first with the id.
-- A twin of the call still running (the first try, which the program gave up
-- on) holds the row: this waits for it, and seen is then its answer. The
-- session keeps its newest 200 requests.
--
-- Every writing call of a session goes the same way: a request the session
-- has answered gets that answer (q_answered) and nothing else happens; then
-- the key and the arguments are checked (a refusal there is not kept); then
-- the request is claimed here, the work is done or refused, and q_remember
-- keeps the answer in the same transaction.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_claim(IN request BINARY(16), OUT seen INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE account VARCHAR(32) DEFAULT q_caller_account();
  DECLARE oldest BIGINT UNSIGNED DEFAULT NULL;
  DECLARE taken TINYINT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR 1062 SET taken = 1;
  SET seen = NULL;
  INSERT INTO Vyrizene (Konto, Pozadavek) VALUES (account, request);
  IF taken THEN
    SELECT COALESCE(Odpoved, 0) INTO seen FROM Vyrizene WHERE Konto = account AND Pozadavek = request;
  ELSE
    SELECT Poradi INTO oldest FROM Vyrizene WHERE Konto = account ORDER BY Poradi DESC LIMIT 1 OFFSET 200;
    IF oldest IS NOT NULL THEN DELETE FROM Vyrizene WHERE Konto = account AND Poradi <= oldest; END IF;
  END IF;
END//

-- The answer of a claimed request, kept with the work of its call.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_remember(IN request BINARY(16), IN answer INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE account VARCHAR(32) DEFAULT q_caller_account();
  UPDATE Vyrizene SET Odpoved = answer WHERE Konto = account AND Pozadavek = request;
END//

-- A server variable of Promenne as a number, fallback when missing or no number.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_setting(name VARCHAR(20), fallback INT) RETURNS INT
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE v VARCHAR(255) DEFAULT NULL;
  SELECT Hodnota INTO v FROM Promenne WHERE Nazev = name;
  IF v IS NULL OR v NOT REGEXP '^[0-9]{1,9}$' THEN RETURN fallback; END IF;
  RETURN CAST(v AS UNSIGNED);
END//

-- The start and the end of every procedure's own transaction: whatever the
-- caller left open is committed first (the game's accounts can change no
-- table themselves), the isolation level is the procedures' own.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_begin()
  SQL SECURITY DEFINER
BEGIN
  COMMIT AND NO CHAIN NO RELEASE;
  SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
  START TRANSACTION READ WRITE;
END//

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_end()
  SQL SECURITY DEFINER
BEGIN
  COMMIT AND NO CHAIN NO RELEASE;
END//

-- A new session for the player (within the caller's transaction): its key,
-- kept by the server as a digest only, the player's own database account
-- for the caller's host (named now if the player has none yet; made, or put
-- right, after the commit by q_keep_account), and the digest of the request
-- id of the login that makes it. A session of the player before it ends,
-- and the answers it kept go.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_new_session(IN who VARCHAR(20),
    IN host VARCHAR(255), IN request BINARY(16), OUT k CHAR(64), OUT account VARCHAR(32))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  SET k = LOWER(HEX(RANDOM_BYTES(32)));
  SET account = (SELECT MIN(Konto) FROM Ucty WHERE Jmeno = who);
  IF account IS NULL THEN SET account = CONCAT('q', LOWER(HEX(RANDOM_BYTES(12)))); END IF;
  INSERT IGNORE INTO Ucty (Jmeno, Hostitel, Konto) VALUES (who, host, account);
  DELETE v FROM Vyrizene v JOIN Relace r ON r.Konto = v.Konto WHERE r.Jmeno = who;
  REPLACE INTO Relace (Jmeno, Otisk, Konto, Pozadavek)
    VALUES (who, UNHEX(SHA2(UNHEX(k), 256)), account, UNHEX(SHA2(request, 256)));
END//

-- The password of a player's own database account: derived from the key
-- the player's program derives from the password, so that the program and
-- the server (during a login, which carries the key) know it, and the
-- server keeps nothing of it but MariaDB's own hash.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_account_secret(passkey CHAR(64)) RETURNS CHAR(64)
  DETERMINISTIC SQL SECURITY DEFINER
BEGIN
  RETURN LOWER(SHA2(CONCAT(UNHEX(passkey), 'konto'), 256));
END//

-- After a login's commit (these statements commit by themselves): the
-- player's own account for the host as it must be, made when the server
-- has none, and its password and encryption put right when they differ
-- (the key changed with the password, or its holder changed them). A login
-- of a player whose account is as it was changes no account. Should this
-- fail, the session ends and the player is offline again, as before the
-- login.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_keep_account(IN who VARCHAR(20),
    IN account VARCHAR(32), IN host VARCHAR(255), IN passkey CHAR(64))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE wanted VARCHAR(64) DEFAULT PASSWORD(q_account_secret(passkey));
  -- A login over an encrypted connection makes an account that must be too.
  DECLARE encrypted TINYINT DEFAULT COALESCE((SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS
                                              WHERE VARIABLE_NAME = 'Ssl_cipher'), '') <> '';
  DECLARE priv LONGTEXT DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION
  BEGIN
    ROLLBACK;
    DELETE FROM Relace WHERE Jmeno = who AND Konto = account;
    UPDATE Players SET Stav = 'offline' WHERE Jmeno = who;
    COMMIT;
    SET @q_statement = NULL, @q_account = NULL;
    RESIGNAL;
  END;
  -- (Qualified: a variable would take the place of a column of its name.)
  SET priv = (SELECT g.Priv FROM mysql.global_priv g WHERE g.User = account AND g.Host = host);
  SET @q_account = CONCAT(QUOTE(account), '@', QUOTE(host));
  IF priv IS NULL THEN
    SET @q_statement = CONCAT('CREATE USER IF NOT EXISTS ', @q_account, ' IDENTIFIED BY PASSWORD ', QUOTE(wanted),
                              IF(encrypted, ' REQUIRE SSL', ''), ' WITH MAX_USER_CONNECTIONS 3');
    EXECUTE IMMEDIATE @q_statement;
    SET @q_statement = CONCAT('GRANT `', DATABASE(), '_player` TO ', @q_account);
    EXECUTE IMMEDIATE @q_statement;
  ELSEIF NOT (JSON_VALUE(priv, '$.plugin') <=> 'mysql_native_password'
              AND JSON_VALUE(priv, '$.authentication_string') <=> wanted
              AND (COALESCE(JSON_VALUE(priv, '$.ssl_type'), 0) <> 0) = encrypted) THEN
    SET @q_statement = CONCAT('ALTER USER ', @q_account, ' IDENTIFIED BY PASSWORD ', QUOTE(wanted),
                              IF(encrypted, ' REQUIRE SSL', ' REQUIRE NONE'));
    EXECUTE IMMEDIATE @q_statement;
  END IF;
  SET @q_statement = NULL, @q_account = NULL;
END//

-- Ends the connections noted for the player's sessions (Spojeni), but for
-- the caller's own (a logout's: it gets its answer; the housekeeping ends it
-- should it stay); with no player, those noted for every session that has
-- ended. Run after the commit of a login, which replaces any session before
-- it (its connections acted for that one: the new session has none yet),
-- of a logout, and by the housekeeping. Only rows of this server's present
-- run name a connection (q_node, q_started).
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_end_session_connections(IN who VARCHAR(20))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE done TINYINT DEFAULT 0;
  DECLARE thread BIGINT UNSIGNED;
  DECLARE node VARCHAR(300) DEFAULT q_node();
  DECLARE started BIGINT DEFAULT q_started();
  DECLARE threads CURSOR FOR
    SELECT s.Vlakno FROM Spojeni s
      WHERE s.Uzel = node AND ABS(s.Start - started) <= 2 AND s.Vlakno <> CONNECTION_ID()
        AND (s.Jmeno = who OR (who IS NULL AND NOT EXISTS (SELECT 1 FROM Relace r WHERE r.Jmeno = s.Jmeno)));
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET done = 1;
  COMMIT;
  OPEN threads;
  ending: LOOP
    FETCH threads INTO thread;
    IF done THEN LEAVE ending; END IF;
    CALL q_end_connection(thread);
    DELETE FROM Spojeni WHERE Uzel = node AND Vlakno = thread;
    COMMIT;
  END LOOP;
  CLOSE threads;
END//

-- The housekeeping's look at the players' connections: ends each that
-- acted for a session that has ended, and each that the server shows
-- between calls as a player's own account without having acted for its
-- live session: at once when the player has no session, after a minute idle
-- otherwise (a program's connection acts for its session within seconds of
-- connecting: its refresh). Forgets the rows of connections that are gone.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_end_player_connections()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE done TINYINT DEFAULT 0;
  DECLARE thread BIGINT UNSIGNED;
  DECLARE node VARCHAR(300) DEFAULT q_node();
  DECLARE started BIGINT DEFAULT q_started();
  DECLARE strays CURSOR FOR
    SELECT p.ID FROM information_schema.PROCESSLIST p
      WHERE p.COMMAND = 'Sleep' AND p.USER IN (SELECT Konto FROM Ucty)
        AND NOT EXISTS (SELECT 1 FROM Spojeni s WHERE s.Uzel = node AND s.Vlakno = p.ID)
        AND (p.TIME >= 60 OR NOT EXISTS (SELECT 1 FROM Relace r WHERE r.Konto = p.USER));
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET done = 1;
  COMMIT;
  -- Rows of an earlier run of this server name nothing any more.
  DELETE FROM Spojeni WHERE Uzel = node AND ABS(Start - started) > 2;
  COMMIT;
  CALL q_end_session_connections(NULL);
  OPEN strays;
  ending_strays: LOOP
    FETCH strays INTO thread;
    IF done THEN LEAVE ending_strays; END IF;
    CALL q_end_connection(thread);
  END LOOP;
  CLOSE strays;
  DELETE s FROM Spojeni s WHERE s.Uzel = node AND s.Vlakno NOT IN (SELECT ID FROM information_schema.PROCESSLIST);
  COMMIT;
END//

-- Drops the database accounts of Konta that nobody uses (at most 1000 a
-- call): each is dropped (which commits by itself), so that it lets no new
-- connection in, and moves from Konta to Odpojene in one transaction, so
-- that a crash between the steps leaves a row for the next call. Then every
-- connection of a dropped account that the server shows as that account's
-- is ended. The caller's own connection is within this call and shows as
-- the owner's: it still gets its answer (a logout's), and the next look of
-- the housekeeping (q_end_connections), or the next call of this, ends it.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_close_accounts()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE account VARCHAR(32);
  DECLARE host VARCHAR(255);
  DECLARE n INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET account = NULL;
  closing: LOOP
    SET account = NULL;
    SELECT k.Konto, k.Hostitel INTO account, host FROM Konta k
      WHERE NOT EXISTS (SELECT 1 FROM Relace r WHERE r.Konto = k.Konto)
        AND NOT EXISTS (SELECT 1 FROM Ucty u WHERE u.Konto = k.Konto AND u.Hostitel = k.Hostitel) LIMIT 1;
    IF account IS NULL OR n >= 1000 THEN LEAVE closing; END IF;
    SET @q_statement = CONCAT('DROP USER IF EXISTS ''', account, '''@''', host, '''');
    PREPARE drop_account FROM @q_statement;
    EXECUTE drop_account;
    DEALLOCATE PREPARE drop_account;
    START TRANSACTION;
    INSERT IGNORE INTO Odpojene (Konto) VALUES (account);
    DELETE FROM Konta WHERE Konto = account AND Hostitel = host;
    COMMIT;
    SET n = n + 1;
  END LOOP;
  COMMIT;
  SET @q_statement = NULL;
  CALL q_end_seen_connections();
END//

-- Ends one connection by its id; one that has ended meanwhile is no error.
-- (The owner may end any connection of the server: only the two procedures
-- below call this, with threads the server showed as those of this
-- database's dropped session accounts.)
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_end_connection(IN thread BIGINT UNSIGNED)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE CONTINUE HANDLER FOR 1094 BEGIN END;
  EXECUTE IMMEDIATE CONCAT('KILL CONNECTION ', thread);
END//

-- Ends every connection that the server shows now as a dropped account's
-- (those between two calls, or in a statement of their own).
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_end_seen_connections()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE done TINYINT DEFAULT 0;
  DECLARE thread BIGINT UNSIGNED;
  DECLARE threads CURSOR FOR
    SELECT ID FROM information_schema.PROCESSLIST WHERE USER IN (SELECT Konto FROM Odpojene);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET done = 1;
  IF EXISTS (SELECT 1 FROM Odpojene) THEN
    OPEN threads;
    ending: LOOP
      FETCH threads INTO thread;
      IF done THEN LEAVE ending; END IF;
      CALL q_end_connection(thread);
    END LOOP;
    CLOSE threads;
  END IF;
END//

-- One look for the threads of the dropped accounts (by the housekeeping):
-- ends those it sees, and forgets an account once nothing of it can be
-- left. A thread of a dropped account shows either as that account (between
-- calls: it is ended) or, within a call, as the owner (for a moment at the
-- call's start and end with the database it had before, so the database is
-- not asked). Since a dropped account lets no connection in, every thread
-- of it that can remain was within a procedure at the account's first look,
-- and has been at every look since that did not see it as the account's:
-- the account is forgotten when a look sees no thread of it and none of
-- those threads within a procedure still (each has ended its call, and was
-- then seen and ended, or is another account's, or gone). So a thread that
-- calls on and on is ended at the first look that finds it between two
-- calls. Only this database's accounts are looked for, and only their
-- threads ended.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_end_connections()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE done TINYINT DEFAULT 0;
  DECLARE thread BIGINT UNSIGNED;
  DECLARE account VARCHAR(255);
  DECLARE owner VARCHAR(255) DEFAULT SUBSTRING_INDEX(CURRENT_USER(), '@', 1);
  DECLARE accounts INT DEFAULT 0;
  -- One snapshot of the server's threads (a cursor's rows are read at its
  -- opening): each thread is seen once, as an account's or within a call.
  DECLARE threads CURSOR FOR
    SELECT ID, USER FROM information_schema.PROCESSLIST
      WHERE ID <> CONNECTION_ID()
        AND (USER IN (SELECT Konto FROM Odpojene WHERE Pohledy > 0) OR USER = owner);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET done = 1;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  COMMIT;
  SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
  START TRANSACTION;
  -- The accounts of this look, locked: a second look at the same time waits.
  -- Accounts dropped after this are left to the next look.
  SELECT COUNT(*) INTO accounts FROM Odpojene FOR UPDATE;
  IF accounts > 0 THEN
    UPDATE Odpojene SET Pohledy = LEAST(Pohledy + 1, 2), Videno = 0;
    UPDATE OdpojeneVlakna SET Trva = 0;
    OPEN threads;
    looking: LOOP
      FETCH threads INTO thread, account;
      IF done THEN LEAVE looking; END IF;
      IF account = owner THEN
        UPDATE OdpojeneVlakna SET Trva = 1 WHERE Vlakno = thread;
        INSERT IGNORE INTO OdpojeneVlakna (Konto, Vlakno, Trva) SELECT Konto, thread, 1 FROM Odpojene WHERE Pohledy = 1;
      ELSE
        CALL q_end_connection(thread);
        UPDATE Odpojene SET Videno = 1 WHERE Konto = account;
      END IF;
    END LOOP;
    CLOSE threads;
    DELETE FROM OdpojeneVlakna WHERE Trva = 0;
    DELETE o FROM Odpojene o
      WHERE o.Pohledy > 0 AND o.Videno = 0 AND NOT EXISTS (SELECT 1 FROM OdpojeneVlakna v WHERE v.Konto = o.Konto);
  END IF;
  COMMIT;
END//

-- An account of the open form (Heslo holds "$argon2id$...$salt$hash") keeps
-- that hash in StaraHesla, and its Hesla row no key matches (see there).
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_convert_account(who VARCHAR(20))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE stored VARCHAR(128);
  SELECT Heslo INTO stored FROM Players WHERE Jmeno = who FOR UPDATE;
  IF stored LIKE '$argon2id$%' AND NOT EXISTS (SELECT 1 FROM Hesla WHERE Jmeno = who) THEN
    REPLACE INTO StaraHesla (Jmeno, Heslo) VALUES (who, stored);
    INSERT INTO Hesla (Jmeno, Parametry, Otisk) VALUES (who, '', RANDOM_BYTES(32));
  END IF;
  IF EXISTS (SELECT 1 FROM Hesla WHERE Jmeno = who) THEN
    UPDATE Players SET Heslo = '' WHERE Jmeno = who;
  END IF;
END//

-- Password parameters a new account may have: Argon2id at 19 MiB to 256 MiB
-- and 2 to 10 passes, one lane, a 16-byte salt.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_params_allowed(params LONGTEXT) RETURNS TINYINT
  DETERMINISTIC SQL SECURITY DEFINER
BEGIN
  DECLARE memory BIGINT;
  DECLARE passes BIGINT;
  IF params IS NULL OR CHAR_LENGTH(params) > 128
     OR params NOT REGEXP '^[$]argon2id[$]v=19[$]m=[0-9]{1,7},t=[0-9]{1,2},p=1[$][A-Za-z0-9+/]{22}$' THEN
    RETURN 0;
  END IF;
  SET memory = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(params, 'm=', -1), ',', 1) AS UNSIGNED);
  SET passes = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(params, 't=', -1), ',', 1) AS UNSIGNED);
  RETURN memory BETWEEN 19456 AND 262144 AND passes BETWEEN 2 AND 10;
END//

-- Limits of an old hash that the referee checks (referee/password_work.h):
-- those a new account may have (q_params_allowed), at most 64 MiB, and at
-- most 64 MiB times 2 passes of work (memory times passes): the program's
-- own cost of the open days, which every hash it made has. The plugin
-- refuses any other unhashed; the procedure does not even ask.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_params_checkable(params LONGTEXT) RETURNS TINYINT
  DETERMINISTIC SQL SECURITY DEFINER
BEGIN
  DECLARE memory BIGINT;
  DECLARE passes BIGINT;
  IF NOT q_params_allowed(params) THEN
    RETURN 0;
  END IF;
  SET memory = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(params, 'm=', -1), ',', 1) AS UNSIGNED);
  SET passes = CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(params, 't=', -1), ',', 1) AS UNSIGNED);
  RETURN memory <= 65536 AND memory * passes <= 131072;
END//

-- The player's games except kept: with asOpponent those where they are
-- either player, else those they created. Returns how many were running.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_delete_games(who VARCHAR(20), kept TEXT,
    asOpponent TINYINT) RETURNS INT
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE running INT;
  IF asOpponent THEN
    SELECT COUNT(*) INTO running FROM Hry
      WHERE JmenoHry <> kept AND Stav = 'hraje' AND (AJmeno = who OR BJmeno = who);
    DELETE FROM Hry WHERE JmenoHry <> kept AND (AJmeno = who OR BJmeno = who);
  ELSE
    SELECT COUNT(*) INTO running FROM Hry WHERE JmenoHry <> kept AND Stav = 'hraje' AND AJmeno = who;
    DELETE FROM Hry WHERE JmenoHry <> kept AND AJmeno = who;
  END IF;
  RETURN running;
END//

-- Adds one result to a player: result 1 won, 0 drawn, -1 lost, with white or black.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_count_result(who VARCHAR(20), white TINYINT,
    result INT, games INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  UPDATE Players SET
    Remiz = Remiz + IF(result = 0, games, 0),
    BilVyher = BilVyher + IF(result > 0 AND white, games, 0),
    BilProher = BilProher + IF(result < 0 AND white, games, 0),
    CerVyher = CerVyher + IF(result > 0 AND NOT white, games, 0),
    CerProher = CerProher + IF(result < 0 AND NOT white, games, 0)
  WHERE Jmeno = who AND games > 0;
END//

-- ---------------------------------------------------------------------------
-- The referee. With the row "Rozhodci" = "server" of Promenne the server has
-- the rules functions of its plugin (quorvine_play, quorvine_outcome, which
-- scripts/db-setup.sh registers) and judges every move and every end of a
-- game itself; otherwise ("hraci", or no row) the results are the players'
-- word, and the moves are only kept. The functions are named only in
-- statements made at run time, so these procedures load and run on a
-- server that has no such functions.
-- ---------------------------------------------------------------------------

-- 1 when the server referees its games.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_referee() RETURNS TINYINT
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  RETURN EXISTS (SELECT 1 FROM Promenne WHERE Nazev = 'Rozhodci' AND Hodnota = 'server');
END//

-- The moves of a game after one more, by the rules: NULL when the move is
-- not legal there (or the game is over).
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_rules_play(IN moves MEDIUMTEXT,
    IN movetext VARCHAR(10), OUT played MEDIUMTEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  SET @quorvine_rules = NULL;
  EXECUTE IMMEDIATE 'SELECT quorvine_play(?, ?) INTO @quorvine_rules' USING moves, movetext;
  SET played = @quorvine_rules, @quorvine_rules = NULL;
END//

-- How the game of these moves stands by the rules: '' running,
-- 'white-mates', 'black-mates', 'stalemate', 'repetition', 'fifty-moves';
-- NULL for moves that are no game.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_rules_outcome(IN moves MEDIUMTEXT,
    OUT outcome VARCHAR(20))
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  SET @quorvine_rules = NULL;
  EXECUTE IMMEDIATE 'SELECT quorvine_outcome(?) INTO @quorvine_rules' USING moves;
  SET outcome = @quorvine_rules, @quorvine_rules = NULL;
END//

-- Counts the result of a running game once (Zapocteno from 0 to 1): result
-- 1 won, 0 drawn, -1 lost for who with the colour they have, the opposite
-- for other; both players go back to "online". Nothing when it was counted.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_count_game(IN game VARCHAR(20),
    IN who VARCHAR(20), IN other VARCHAR(20), IN whoWhite TINYINT, IN result INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  UPDATE Partie SET Zapocteno = 1 WHERE JmenoHry = game AND Zapocteno = 0;
  IF ROW_COUNT() = 1 THEN
    UPDATE Players SET Stav = 'online' WHERE (Jmeno = who OR Jmeno = other) AND Stav = 'hraje';
    CALL q_count_result(who, whoWhite, result, 1);
    CALL q_count_result(other, 1 - whoWhite, -result, 1);
  END IF;
END//

-- 1 when the server referees this game: it referees its games, and it knows
-- the colours of the game's start and every move sent. (A game of an older
-- installation, or one of whose moves was no move, is the players' word.)
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_refereed_game(game VARCHAR(20)) RETURNS TINYINT
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  RETURN q_referee() AND EXISTS (SELECT 1 FROM Hry h JOIN Partie p ON p.JmenoHry = h.JmenoHry
    WHERE h.JmenoHry = game AND p.ABily IS NOT NULL AND (p.Tahy IS NOT NULL OR h.Tah = 'ZACATEK'));
END//

-- The server's side of a move by who in their running game, on their turn,
-- within the call that sends it (the game's rows locked): accepted is 0 when
-- the move is refused. The move joins the game's moves. In a refereed game
-- an illegal move is refused, and a move that mates or draws by the rules,
-- a resignation and a taken draw offer count the result at once, by the
-- server's judgement; the players' claims (q_end_game) then count nothing.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_referee_move(IN game VARCHAR(20),
    IN who VARCHAR(20), IN movetext VARCHAR(10), OUT accepted TINYINT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE refereed TINYINT DEFAULT q_refereed_game(game);
  DECLARE moves MEDIUMTEXT;
  DECLARE played MEDIUMTEXT DEFAULT NULL;
  DECLARE outcome VARCHAR(20) DEFAULT NULL;
  DECLARE lastMove VARCHAR(10);
  DECLARE creator VARCHAR(20);
  DECLARE other VARCHAR(20);
  DECLARE whoWhite TINYINT;
  SET accepted = 0;
  SELECT p.Tahy, h.Tah, h.AJmeno, h.BJmeno, IF(h.AJmeno = who, p.ABily, 1 - p.ABily)
    INTO moves, lastMove, creator, other, whoWhite
    FROM Hry h JOIN Partie p ON p.JmenoHry = h.JmenoHry WHERE h.JmenoHry = game FOR UPDATE;
  SET other = IF(creator = who, other, creator);
  -- The first move of the game: its moves are known from here on, whatever
  -- it is (a resignation too).
  IF moves IS NULL AND lastMove = 'ZACATEK' THEN
    SET moves = '';
    UPDATE Partie SET Tahy = '' WHERE JmenoHry = game;
  END IF;
  judged: BEGIN
    IF movetext = 'Vzdat' OR movetext = 'Remiza' THEN
      IF refereed THEN CALL q_count_game(game, who, other, whoWhite, IF(movetext = 'Vzdat', -1, 0)); END IF;
      SET accepted = 1;
      LEAVE judged;
    END IF;
    -- A game of thousands of moves ends by the fifty-move rule long before this.
    IF CHAR_LENGTH(moves) > 100000 THEN LEAVE judged; END IF;
    IF NOT refereed THEN
      UPDATE Partie SET Tahy = IF(moves IS NULL OR movetext NOT REGEXP '^[0-9]{2,6}$', NULL,
                                  CONCAT_WS(' ', NULLIF(moves, ''), movetext))
        WHERE JmenoHry = game;
      SET accepted = 1;
      LEAVE judged;
    END IF;
    CALL q_rules_play(moves, movetext, played);
    IF played IS NULL THEN LEAVE judged; END IF;
    CALL q_rules_outcome(played, outcome);
    IF outcome IS NULL THEN LEAVE judged; END IF;
    UPDATE Partie SET Tahy = played WHERE JmenoHry = game;
    IF outcome IN ('white-mates', 'black-mates') THEN
      CALL q_count_game(game, who, other, whoWhite, IF((outcome = 'white-mates') = (whoWhite = 1), 1, -1));
    ELSEIF outcome <> '' THEN
      CALL q_count_game(game, who, other, whoWhite, 0);
    END IF;
    SET accepted = 1;
  END judged;
END//

-- ---------------------------------------------------------------------------
-- Accounts and presence
-- ---------------------------------------------------------------------------

-- The salt and limits of an account's password: no row for an unknown name,
-- '' for an account of the open days (StaraHesla), which logs in with
-- q_upgrade_login.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_password_params(IN who LONGTEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE params VARCHAR(128) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  IF q_fits(who, 20) THEN
    CALL q_convert_account(who);
    SELECT Parametry INTO params FROM Hesla WHERE Jmeno = who;
  END IF;
  CALL q_end();
  SELECT params AS Parametry FROM DUAL WHERE params IS NOT NULL;
END//

-- Lets the player in with the key derived from the password, within the
-- caller's transaction: k and account are the new session's key and the
-- player's own database account, '' when refused. Wrong passwords are counted per name and client host: after
-- 5 in a row, attempts for that name from that host are refused unheard (and
-- not counted) until 30 s after the last wrong one, doubling with every
-- further wrong one heard, at most an hour; the right password resets them,
-- and a day without a wrong one forgets them. The right password from another
-- host is always heard.
--
-- A player who is online already gets in only with the request id of the
-- login that made their session: that is its repeat, whose first answer was
-- lost, so nobody holds that session's key. It ends (its connections end
-- after the commit) and a fresh session takes its place, remembering the
-- same id in case this answer is lost too. Nothing is counted: the player's
-- row, games and room stay as they are.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_enter(IN who VARCHAR(20), IN passkey LONGTEXT,
    IN room VARCHAR(40), IN request BINARY(16), IN host VARCHAR(255), OUT k CHAR(64), OUT account VARCHAR(32))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE digest BINARY(32);
  DECLARE wrong INT DEFAULT 0;
  DECLARE lastWrong TIMESTAMP;
  SET k = '', account = '';
  entering: BEGIN
    SELECT Otisk INTO digest FROM Hesla WHERE Jmeno = who FOR UPDATE;
    IF digest IS NULL THEN LEAVE entering; END IF;
    SELECT Chyby, PosledniChyba INTO wrong, lastWrong FROM Pokusy WHERE Jmeno = who AND Hostitel = host FOR UPDATE;
    IF lastWrong < CURRENT_TIMESTAMP - INTERVAL 1 DAY THEN SET wrong = 0; END IF;
    IF wrong >= 5 AND lastWrong > CURRENT_TIMESTAMP - INTERVAL LEAST(30 * POW(2, LEAST(wrong - 5, 7)), 3600) SECOND THEN
      LEAVE entering;
    END IF;
    IF q_key_digest(passkey) IS NULL OR q_key_digest(passkey) <> digest THEN
      INSERT INTO Pokusy (Jmeno, Hostitel, Chyby, PosledniChyba) VALUES (who, host, wrong + 1, CURRENT_TIMESTAMP)
        ON DUPLICATE KEY UPDATE Chyby = wrong + 1, PosledniChyba = CURRENT_TIMESTAMP;
      LEAVE entering;
    END IF;
    DELETE FROM Pokusy WHERE Jmeno = who AND Hostitel = host;
    UPDATE Players SET Stav = 'online', Kde = room, PoslCas = CURRENT_TIMESTAMP WHERE Jmeno = who AND Stav = 'offline';
    IF ROW_COUNT() <> 1 THEN
      IF NOT EXISTS (SELECT 1 FROM Relace WHERE Jmeno = who AND Pozadavek = UNHEX(SHA2(request, 256))) THEN
        LEAVE entering;
      END IF;
      UPDATE Players SET PoslCas = CURRENT_TIMESTAMP WHERE Jmeno = who;
    END IF;
    CALL q_new_session(who, host, request, k, account);
  END entering;
END//

-- Logs in (q_enter): answers the session key, its database account and the
-- account's role, or "" when the name, the key or the moment is wrong.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_login(IN who LONGTEXT, IN passkey LONGTEXT,
    IN room LONGTEXT, IN id LONGTEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE host VARCHAR(255) DEFAULT q_caller_host();
  DECLARE request BINARY(16) DEFAULT q_request(id);
  DECLARE answer CHAR(64) DEFAULT '';
  DECLARE account VARCHAR(32) DEFAULT '';
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  IF q_fits(who, 20) AND q_fits(room, 40) AND q_fits(passkey, 64) AND request IS NOT NULL AND q_fits(host, 255)
     AND host REGEXP '^[A-Za-z0-9.:-]+$' THEN
    CALL q_enter(who, passkey, room, request, host, answer, account);
  END IF;
  CALL q_end();
  IF answer <> '' THEN
    CALL q_end_session_connections(who);
    CALL q_keep_account(who, account, host, passkey);
  END IF;
  SELECT answer AS Klic, account AS Konto, IF(answer = '', '', CONCAT(DATABASE(), '_player')) AS Role;
END//

-- A new account, logged in at once: answers as q_login, or "" when the name
-- is taken, not allowed (q_name_refused: look-alikes, control characters,
-- spaces, ": "), the host has registered enough accounts this hour, or the
-- password is no derived key of allowed limits. A taken name whose account
-- has these very salt and limits is this registration again (its answer was
-- lost, and the program sends the same ones): the account exists, and the
-- key logs in as q_login does, the same request id included. A registration
-- of a taken name with salt and limits of its own is refused unheard.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_register(IN who LONGTEXT, IN params LONGTEXT,
    IN passkey LONGTEXT, IN room LONGTEXT, IN id LONGTEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE host VARCHAR(255) DEFAULT q_caller_host();
  DECLARE request BINARY(16) DEFAULT q_request(id);
  DECLARE answer CHAR(64) DEFAULT '';
  DECLARE account VARCHAR(32) DEFAULT '';
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  work: BEGIN
    IF NOT q_fits(who, 20) OR who = '' OR NOT q_fits(room, 40) OR NOT q_params_allowed(params)
       OR q_key_digest(passkey) IS NULL OR request IS NULL OR NOT q_fits(host, 255)
       OR host NOT REGEXP '^[A-Za-z0-9.:-]+$' THEN
      LEAVE work;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM Hesla WHERE Jmeno = who) THEN
      IF NOT q_name_refused(who)
         AND (SELECT COUNT(*) FROM Registrace WHERE Hostitel = host AND Cas > CURRENT_TIMESTAMP - INTERVAL 1 HOUR)
             < q_setting('RegistraceZaHodinu', 10) THEN
        INSERT IGNORE INTO Players VALUES (who, '', 'online', room, CURRENT_TIMESTAMP, 0, 0, 0, 0, 0);
        IF ROW_COUNT() = 1 THEN
          REPLACE INTO Hesla (Jmeno, Parametry, Otisk) VALUES (who, params, q_key_digest(passkey));
          INSERT INTO Registrace (Hostitel) VALUES (host);
          CALL q_note_name(who);
          CALL q_new_session(who, host, request, answer, account);
          LEAVE work;
        END IF;
      END IF;
    END IF;
    -- Taken (perhaps by the first try of this registration, committed while
    -- this one waited).
    IF EXISTS (SELECT 1 FROM Hesla WHERE Jmeno = who AND Parametry = params) THEN
      CALL q_enter(who, passkey, room, request, host, answer, account);
    END IF;
  END work;
  CALL q_end();
  IF answer <> '' THEN
    CALL q_end_session_connections(who);
    CALL q_keep_account(who, account, host, passkey);
  END IF;
  SELECT answer AS Klic, account AS Konto, IF(answer = '', '', CONCAT(DATABASE(), '_player')) AS Role;
END//

-- Whether password is the one of stored, an open text hash: 1 or 0, NULL
-- when the server cannot tell: no referee (the row ('Rozhodci', 'server')
-- that db-setup.sh writes on a server with the referee plugin, and its
-- function quorvine_password_ok), a hash that is malformed or asks for more
-- than the referee checks (q_params_checkable), or a referee that stayed
-- busy. The function is named only in a statement made here, so that this
-- script loads and every procedure runs on a server without the plugin.
-- One check at a time on the server (the row "StaraHesla" of Zamky is
-- locked until the caller's transaction ends): each costs the old hash's
-- memory and time, which callers holding Gateway.dat must not pile up. The
-- plugin itself hashes for at most two calls at once in the whole server,
-- whoever calls it, and answers NULL at once to a call beyond those: as
-- that NULL can only be such a refusal here (the hash is checkable), the
-- check is asked again, 0.1 s apart, at most 10 times.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_old_password_ok(IN stored VARCHAR(128),
    IN password LONGTEXT, OUT ok TINYINT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE referee VARCHAR(255) DEFAULT NULL;
  DECLARE tries INT DEFAULT 0;
  DECLARE turn TINYINT DEFAULT NULL;
  SET ok = NULL;
  SELECT 1 INTO turn FROM Zamky WHERE Nazev = 'StaraHesla' FOR UPDATE;
  SELECT Hodnota INTO referee FROM Promenne WHERE Nazev = 'Rozhodci';
  IF referee = 'server' AND stored REGEXP '^[$]argon2id[$]v=19[$][^$]+[$][^$]+[$][A-Za-z0-9+/]{43}$'
     AND q_params_checkable(SUBSTRING(stored, 1, CHAR_LENGTH(stored) - 44)) THEN
    checking: BEGIN
      -- No such function: the row says "server" on a server without the plugin.
      DECLARE EXIT HANDLER FOR 1305, 1630 SET ok = NULL;
      PREPARE check_old FROM 'SET @q_ok = quorvine_password_ok(?, ?)';
      WHILE ok IS NULL AND tries < 10 DO
        IF tries > 0 THEN
          DO SLEEP(0.1);
        END IF;
        SET @q_ok = NULL;
        EXECUTE check_old USING stored, password;
        SET ok = @q_ok, tries = tries + 1;
      END WHILE;
      DEALLOCATE PREPARE check_old;
    END checking;
    SET @q_ok = NULL;
  END IF;
END//

-- Whether the name is refused unheard from the host now, by the rule of
-- q_enter (5 wrong passwords in a row: until 30 s after the last, doubling,
-- at most an hour; forgotten after a day). Locks the count.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_throttled(who VARCHAR(20), host VARCHAR(255))
    RETURNS TINYINT
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE wrong INT DEFAULT 0;
  DECLARE lastWrong TIMESTAMP DEFAULT NULL;
  SELECT Chyby, PosledniChyba INTO wrong, lastWrong FROM Pokusy WHERE Jmeno = who AND Hostitel = host FOR UPDATE;
  IF lastWrong IS NULL OR lastWrong < CURRENT_TIMESTAMP - INTERVAL 1 DAY THEN RETURN 0; END IF;
  RETURN wrong >= 5 AND lastWrong > CURRENT_TIMESTAMP - INTERVAL LEAST(30 * POW(2, LEAST(wrong - 5, 7)), 3600) SECOND;
END//

-- Whether the caller's password crosses no network in clear: the
-- connection is encrypted, or comes from the server's own machine.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_private_connection(host VARCHAR(255))
    RETURNS TINYINT
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  RETURN host IN ('localhost', '127.0.0.1', '::1')
         OR COALESCE((SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS
                      WHERE VARIABLE_NAME = 'Ssl_cipher'), '') <> '';
END//

-- The first login of an account of the open days, within the caller's
-- transaction, as q_enter answers: the referee checks the password against
-- the old hash; the right one gives the account the new salt, limits and
-- key and lets the player in with that key, a wrong one counts as a wrong
-- key in q_login does. Nothing is heard while the name is refused unheard
-- from the host, or when the server cannot tell (no referee). An account
-- without an old hash is let in only by this call's key under these very
-- salt and limits: its first try took effect and its answer was lost.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_upgrade(IN who VARCHAR(20), IN password LONGTEXT,
    IN params VARCHAR(128), IN passkey CHAR(64), IN room VARCHAR(40), IN request BINARY(16), IN host VARCHAR(255),
    OUT k CHAR(64), OUT account VARCHAR(32))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE current VARCHAR(128) DEFAULT NULL;
  DECLARE stored VARCHAR(128) DEFAULT NULL;
  DECLARE ok TINYINT DEFAULT NULL;
  SET k = '', account = '';
  upgrading: BEGIN
    -- Locked in q_enter's order: the account's password, then the count.
    SELECT Parametry INTO current FROM Hesla WHERE Jmeno = who FOR UPDATE;
    SELECT Heslo INTO stored FROM StaraHesla WHERE Jmeno = who FOR UPDATE;
    IF stored IS NULL THEN
      IF current = params THEN CALL q_enter(who, passkey, room, request, host, k, account); END IF;
      LEAVE upgrading;
    END IF;
    IF q_throttled(who, host) THEN LEAVE upgrading; END IF;
    CALL q_old_password_ok(stored, password, ok);
    IF ok IS NULL THEN LEAVE upgrading; END IF;
    IF ok THEN
      UPDATE Hesla SET Parametry = params, Otisk = q_key_digest(passkey) WHERE Jmeno = who;
      DELETE FROM StaraHesla WHERE Jmeno = who;
      CALL q_enter(who, passkey, room, request, host, k, account);
    ELSE
      -- No key matches the account's digest: counted as q_login counts a wrong one.
      CALL q_enter(who, REPEAT('0', 64), room, request, host, k, account);
    END IF;
  END upgrading;
END//

-- Logs in an account of the open days for the first time (q_upgrade): the
-- password itself, only over an encrypted connection or from the server's
-- own machine, with the salt and limits of the account's new key (as
-- q_register's) and that key. Answers as q_login. Repeated with the same
-- salt and limits, key and id after it took effect, it logs in as q_login
-- does.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_upgrade_login(IN who LONGTEXT, IN password LONGTEXT,
    IN params LONGTEXT, IN passkey LONGTEXT, IN room LONGTEXT, IN id LONGTEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE host VARCHAR(255) DEFAULT q_caller_host();
  DECLARE request BINARY(16) DEFAULT q_request(id);
  DECLARE answer CHAR(64) DEFAULT '';
  DECLARE account VARCHAR(32) DEFAULT '';
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  IF q_fits(who, 20) AND q_fits(room, 40) AND q_fits(password, 1024) AND q_params_allowed(params)
     AND q_key_digest(passkey) IS NOT NULL AND request IS NOT NULL AND q_fits(host, 255)
     AND host REGEXP '^[A-Za-z0-9.:-]+$' AND q_private_connection(host) THEN
    CALL q_upgrade(who, password, params, passkey, room, request, host, answer, account);
  END IF;
  CALL q_end();
  IF answer <> '' THEN
    CALL q_end_session_connections(who);
    CALL q_keep_account(who, account, host, passkey);
  END IF;
  SELECT answer AS Klic, account AS Konto, IF(answer = '', '', CONCAT(DATABASE(), '_player')) AS Role;
END//

-- Logs out: the player's row goes offline, their games go, each running one
-- not yet counted counts as a loss with the colour the player had in it
-- (once: the games' facts are locked, and counted only while uncounted), the
-- session ends and so do its connections (but for the caller's, which the
-- program closes and the housekeeping ends should it stay).
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_logout(IN k LONGTEXT, IN white BIGINT,
    IN id LONGTEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE who VARCHAR(20);
  DECLARE whiteGames INT DEFAULT 0;
  DECLARE blackGames INT DEFAULT 0;
  DECLARE answer INT DEFAULT 0;
  DECLARE request BINARY(16) DEFAULT q_request(id);
  DECLARE seen INT DEFAULT NULL;
  DECLARE claimed TINYINT DEFAULT 0;
  DECLARE account VARCHAR(32) DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  work: BEGIN
    SET seen = q_answered(request);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET who = q_player(k);
    IF who IS NULL OR request IS NULL THEN LEAVE work; END IF;
    CALL q_claim(request, seen);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET claimed = 1;
    -- Every running game gets its facts row, locked with the game, so that an
    -- end of the game racing this logout waits and then finds it counted.
    INSERT IGNORE INTO Partie (JmenoHry)
      SELECT JmenoHry FROM Hry WHERE Stav = 'hraje' AND (AJmeno = who OR BJmeno = who);
    -- The colour of each game by the colours at its start; games of older
    -- installations whose colours are not known take the caller's word.
    SELECT COALESCE(SUM(IF(COALESCE(IF(h.AJmeno = who, p.ABily, 1 - p.ABily), white <> 0), 1, 0)), 0),
           COALESCE(SUM(IF(COALESCE(IF(h.AJmeno = who, p.ABily, 1 - p.ABily), white <> 0), 0, 1)), 0)
      INTO whiteGames, blackGames
      FROM Hry h JOIN Partie p ON p.JmenoHry = h.JmenoHry
      WHERE h.Stav = 'hraje' AND (h.AJmeno = who OR h.BJmeno = who) AND p.Zapocteno = 0
      FOR UPDATE;
    UPDATE Partie p JOIN Hry h ON h.JmenoHry = p.JmenoHry SET p.Zapocteno = 1
      WHERE h.Stav = 'hraje' AND (h.AJmeno = who OR h.BJmeno = who) AND p.Zapocteno = 0;
    IF ROW_COUNT() <> whiteGames + blackGames THEN
      SIGNAL SQLSTATE '40001' SET MESSAGE_TEXT = 'Deadlock found when trying to get lock', MYSQL_ERRNO = 1213;
    END IF;
    UPDATE Players SET Stav = 'offline' WHERE Jmeno = who;
    DO q_delete_games(who, '', 1);
    CALL q_count_result(who, 1, -1, whiteGames);
    CALL q_count_result(who, 0, -1, blackGames);
    DELETE FROM Relace WHERE Jmeno = who;
    -- The session's answers go with it, but for this one's.
    SET account = q_caller_account();
    DELETE FROM Vyrizene WHERE Konto = account AND Pozadavek <> request;
    SET answer = 1;
  END work;
  IF claimed THEN CALL q_remember(request, answer); END IF;
  CALL q_end();
  IF claimed AND answer = 1 THEN CALL q_end_session_connections(who); END IF;
  SELECT answer AS Pocet;
END//

-- (The player is found once: a function in a row's condition would run for every row.)
-- Platna says whether the key still names a session of the caller's: 0 once
-- the housekeeping or a logout has ended it, so that its program can tell
-- the player instead of sending into a session that is gone.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_last_seen(IN k LONGTEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE who VARCHAR(20);
  DECLARE answer INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  SET who = q_player(k);
  UPDATE Players SET PoslCas = CURRENT_TIMESTAMP WHERE Jmeno = who;
  SET answer = ROW_COUNT();
  CALL q_end();
  SELECT answer AS Pocet, who IS NOT NULL AS Platna;
END//

-- The player's row back to "online" after their game vanished.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_back_online(IN k LONGTEXT, IN id LONGTEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE who VARCHAR(20);
  DECLARE answer INT DEFAULT 0;
  DECLARE request BINARY(16) DEFAULT q_request(id);
  DECLARE seen INT DEFAULT NULL;
  DECLARE claimed TINYINT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  work: BEGIN
    SET seen = q_answered(request);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET who = q_player(k);
    IF who IS NULL OR request IS NULL THEN LEAVE work; END IF;
    CALL q_claim(request, seen);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET claimed = 1;
    UPDATE Players SET Stav = 'online' WHERE Jmeno = who AND Stav = 'hraje';
    SET answer = ROW_COUNT();
  END work;
  IF claimed THEN CALL q_remember(request, answer); END IF;
  CALL q_end();
  SELECT answer AS Pocet;
END//

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_player_state(IN who LONGTEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  SELECT Stav FROM Players WHERE Jmeno = who;
  CALL q_end();
END//

-- ---------------------------------------------------------------------------
-- Chat and rooms
-- ---------------------------------------------------------------------------

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_set_room(IN k LONGTEXT, IN room LONGTEXT,
    IN id LONGTEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE who VARCHAR(20);
  DECLARE answer INT DEFAULT 0;
  DECLARE request BINARY(16) DEFAULT q_request(id);
  DECLARE seen INT DEFAULT NULL;
  DECLARE claimed TINYINT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  work: BEGIN
    SET seen = q_answered(request);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET who = q_player(k);
    IF who IS NULL OR request IS NULL OR NOT q_fits(room, 40) THEN LEAVE work; END IF;
    CALL q_claim(request, seen);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET claimed = 1;
    UPDATE Players SET Kde = room WHERE Jmeno = who;
    SET answer = ROW_COUNT();
  END work;
  IF claimed THEN CALL q_remember(request, answer); END IF;
  CALL q_end();
  SELECT answer AS Pocet;
END//

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_player_room(IN who LONGTEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  SELECT Kde FROM Players WHERE Jmeno = who;
  CALL q_end();
END//

-- Whether the player may write one more line now: at most "ZpravyZaMinutu"
-- lines of their own and answers to their "/where(" in the last minute.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_may_write(who VARCHAR(20)) RETURNS TINYINT
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  RETURN (SELECT COUNT(*) FROM Chat WHERE Kdo = who AND Cas > CURRENT_TIMESTAMP - INTERVAL 1 MINUTE)
       + (SELECT COUNT(*) FROM Chat WHERE Opt = who AND Kdo = 'SYSTEM' AND Cas > CURRENT_TIMESTAMP - INTERVAL 1 MINUTE)
       < q_setting('ZpravyZaMinutu', 20);
END//

-- One line from the player whose key it is; addressee "" for the room.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_post_chat(IN k LONGTEXT, IN room LONGTEXT,
    IN addressee LONGTEXT, IN line LONGTEXT, IN id LONGTEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE who VARCHAR(20);
  DECLARE answer INT DEFAULT 0;
  DECLARE request BINARY(16) DEFAULT q_request(id);
  DECLARE seen INT DEFAULT NULL;
  DECLARE claimed TINYINT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  work: BEGIN
    SET seen = q_answered(request);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET who = q_player(k);
    IF who IS NULL OR request IS NULL OR NOT q_fits(room, 40) OR NOT q_fits(addressee, 20)
       OR NOT q_fits(line, 1000) OR room = 'SYSTEM' THEN
      LEAVE work;
    END IF;
    CALL q_claim(request, seen);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET claimed = 1;
    IF NOT q_may_write(who) THEN LEAVE work; END IF;
    INSERT INTO Chat VALUES (CURRENT_TIMESTAMP, room, addressee, who, line);
    SET answer = 1;
  END work;
  IF claimed THEN CALL q_remember(request, answer); END IF;
  CALL q_end();
  SELECT answer AS Pocet;
END//

-- The answer to "/where(": a private line from "SYSTEM" to the asker alone,
-- written here.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_where(IN k LONGTEXT, IN asked LONGTEXT,
    IN room LONGTEXT, IN id LONGTEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE who VARCHAR(20);
  DECLARE place VARCHAR(40) DEFAULT '';
  DECLARE answer INT DEFAULT 0;
  DECLARE request BINARY(16) DEFAULT q_request(id);
  DECLARE seen INT DEFAULT NULL;
  DECLARE claimed TINYINT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  work: BEGIN
    SET seen = q_answered(request);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET who = q_player(k);
    IF who IS NULL OR request IS NULL OR NOT q_fits(room, 40) OR NOT q_fits(asked, 20) OR room = 'SYSTEM' THEN
      LEAVE work;
    END IF;
    CALL q_claim(request, seen);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET claimed = 1;
    IF NOT q_may_write(who) THEN LEAVE work; END IF;
    SELECT Kde INTO place FROM Players WHERE Jmeno = asked;
    INSERT INTO Chat VALUES (CURRENT_TIMESTAMP, room, who, 'SYSTEM', CONCAT(asked, ': ', COALESCE(place, '')));
    SET answer = 1;
  END work;
  IF claimed THEN CALL q_remember(request, answer); END IF;
  CALL q_end();
  SELECT answer AS Pocet;
END//

-- The lines of a room since a moment, with the private lines to and from
-- the player whose key it is, each with its time (Cas + 0), oldest first.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_chat_since(IN k LONGTEXT, IN since BIGINT, IN room LONGTEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE who VARCHAR(20);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  SET who = COALESCE(q_player(k), '');
  SELECT Kdo, Co, Cas + 0 AS Kdy FROM Chat
    WHERE Cas >= since AND ((Mistnost = room AND Opt = '') OR (who <> '' AND (Opt = who OR Kdo = who)))
    ORDER BY Cas, Id LIMIT 1000;
  CALL q_end();
END//

-- The news: the operator's notices, the lines of the room "SYSTEM" to
-- everybody (nobody but the operator writes there). The answers to "/where("
-- are private lines to their askers and reach them through q_chat_since.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_notices(IN since BIGINT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  SELECT Kdo, Co, Cas + 0 AS Kdy FROM Chat
    WHERE Cas >= since AND Mistnost = 'SYSTEM' AND Opt = ''
    ORDER BY Cas, Id LIMIT 1000;
  CALL q_end();
END//

-- ---------------------------------------------------------------------------
-- The lobby
-- ---------------------------------------------------------------------------

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_players_in_room(IN room LONGTEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  SELECT Jmeno FROM Players WHERE Stav = 'online' AND Kde = room ORDER BY BilVyher;
  CALL q_end();
END//

-- The open games a player may join: those for anybody and those meant for
-- them, each with its time control (Tempo NULL: no clock).
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_open_games(IN who LONGTEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  SELECT h.JmenoHry, h.AJmeno, h.ANaTahu, p.Tempo, COALESCE(p.Pridavek, 0) AS Pridavek
    FROM Hry h LEFT JOIN Partie p ON p.JmenoHry = h.JmenoHry
    WHERE (h.BJmeno = '' OR h.BJmeno = who) AND h.Stav = 'hleda' AND h.AJmeno <> who ORDER BY h.PoslCas;
  CALL q_end();
END//

-- A new open game of the player whose key it is (their earlier games go).
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_create_game(IN k LONGTEXT, IN game LONGTEXT,
    IN white BIGINT, IN opponent LONGTEXT, IN id LONGTEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  CALL q_create_timed_game(k, game, white, opponent, 0, 0, id);
END//

-- The same with a clock: each player starts with seconds plus one increment
-- (so that "0 + 3" leaves time for the first move) and gains the increment
-- after each move of theirs. No clock when both are 0.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_create_timed_game(IN k LONGTEXT,
    IN game LONGTEXT, IN white BIGINT, IN opponent LONGTEXT, IN seconds BIGINT, IN increment BIGINT, IN id LONGTEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE who VARCHAR(20);
  DECLARE answer INT DEFAULT 0;
  DECLARE request BINARY(16) DEFAULT q_request(id);
  DECLARE seen INT DEFAULT NULL;
  DECLARE claimed TINYINT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  work: BEGIN
    SET seen = q_answered(request);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET who = q_player(k);
    IF who IS NULL OR request IS NULL OR NOT q_fits(game, 20) OR game = '' OR NOT q_fits(opponent, 20)
       OR white IS NULL OR opponent = who OR NOT q_time_control_allowed(seconds, increment) THEN
      LEAVE work;
    END IF;
    CALL q_claim(request, seen);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET claimed = 1;
    IF EXISTS (SELECT 1 FROM Hry WHERE JmenoHry = game AND AJmeno <> who)
       OR NOT EXISTS (SELECT 1 FROM Players WHERE Jmeno = who AND Stav = 'online')
       OR (opponent <> '' AND NOT EXISTS (SELECT 1 FROM Players WHERE Jmeno = opponent AND Stav = 'online')) THEN
      LEAVE work;
    END IF;
    DO q_delete_games(who, '', 0);
    INSERT IGNORE INTO Hry VALUES (game, 'hleda', who, IF(white <> 0, 1, 0), opponent, 'ZACATEK', CURRENT_TIMESTAMP);
    IF ROW_COUNT() <> 1 THEN LEAVE work; END IF;
    INSERT INTO Partie (JmenoHry, ABily, Tempo, Pridavek)
      VALUES (game, IF(white <> 0, 1, 0), IF(seconds = 0 AND increment = 0, NULL, seconds), increment);
    SET answer = 1;
  END work;
  IF claimed THEN CALL q_remember(request, answer); END IF;
  CALL q_end();
  SELECT answer AS Pocet;
END//

-- The player whose key it is joins an open game meant for them or anybody.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_join_game(IN k LONGTEXT, IN game LONGTEXT,
    IN id LONGTEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE who VARCHAR(20);
  DECLARE creator VARCHAR(20);
  DECLARE answer INT DEFAULT 0;
  DECLARE request BINARY(16) DEFAULT q_request(id);
  DECLARE seen INT DEFAULT NULL;
  DECLARE claimed TINYINT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  work: BEGIN
    SET seen = q_answered(request);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET who = q_player(k);
    IF who IS NULL OR request IS NULL OR NOT q_fits(game, 20) THEN LEAVE work; END IF;
    CALL q_claim(request, seen);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET claimed = 1;
    SELECT AJmeno INTO creator FROM Hry
      WHERE JmenoHry = game AND Stav = 'hleda' AND (BJmeno = '' OR BJmeno = who) FOR UPDATE;
    IF creator IS NULL OR creator = who THEN LEAVE work; END IF;
    SAVEPOINT joining;
    UPDATE Players SET Stav = 'hraje', Kde = game WHERE (Jmeno = who OR Jmeno = creator) AND Stav = 'online';
    IF ROW_COUNT() <> 2 THEN
      -- Undo the one row that changed.
      ROLLBACK TO SAVEPOINT joining;
      LEAVE work;
    END IF;
    UPDATE Hry SET Stav = 'hraje', BJmeno = who WHERE JmenoHry = game;
    INSERT IGNORE INTO Partie (JmenoHry) VALUES (game);
    CALL q_clock_start(game);
    DO q_delete_games(who, game, 1);
    SET answer = 1;
  END work;
  IF claimed THEN CALL q_remember(request, answer); END IF;
  CALL q_end();
  SELECT answer AS Pocet;
END//

-- Whose turn: the creator, the turn value and the opponent of a running game.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_game_turn(IN game LONGTEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  SELECT AJmeno, ANaTahu, BJmeno FROM Hry WHERE JmenoHry = game AND Stav = 'hraje';
  CALL q_end();
END//

-- The same with the last move sent.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_game_turn_move(IN game LONGTEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  SELECT AJmeno, ANaTahu, BJmeno, Tah FROM Hry WHERE JmenoHry = game AND Stav = 'hraje';
  CALL q_end();
END//

-- The two players of a running game.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_game_players(IN game LONGTEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  SELECT AJmeno, BJmeno FROM Hry WHERE JmenoHry = game AND Stav = 'hraje';
  CALL q_end();
END//

-- ---------------------------------------------------------------------------
-- The game
-- ---------------------------------------------------------------------------

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_read_move(IN game LONGTEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  SELECT Tah FROM Hry WHERE JmenoHry = game AND Stav = 'hraje';
  CALL q_end();
END//

-- A move (or "Vzdat", or "Remiza" to take the opponent's draw offer) by the
-- player whose key it is, on their turn in a running game not yet counted,
-- as the referee (q_referee_move) accepts it.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_send_move(IN k LONGTEXT, IN game LONGTEXT,
    IN movetext LONGTEXT, IN id LONGTEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE who VARCHAR(20);
  DECLARE creator VARCHAR(20);
  DECLARE other VARCHAR(20);
  DECLARE turn TINYINT;
  DECLARE offerBy VARCHAR(20);
  DECLARE counted TINYINT;
  DECLARE late TINYINT DEFAULT 0;
  DECLARE accepted TINYINT DEFAULT 0;
  DECLARE answer INT DEFAULT 0;
  DECLARE request BINARY(16) DEFAULT q_request(id);
  DECLARE seen INT DEFAULT NULL;
  DECLARE claimed TINYINT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  work: BEGIN
    SET seen = q_answered(request);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET who = q_player(k);
    IF who IS NULL OR request IS NULL OR NOT q_fits(game, 20) OR NOT q_fits(movetext, 10) OR movetext = '' THEN
      LEAVE work;
    END IF;
    CALL q_claim(request, seen);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET claimed = 1;
    SELECT h.AJmeno, h.BJmeno, h.ANaTahu, p.NabidkaOd, COALESCE(p.Zapocteno, 0)
      INTO creator, other, turn, offerBy, counted
      FROM Hry h LEFT JOIN Partie p ON p.JmenoHry = h.JmenoHry
      WHERE h.JmenoHry = game AND h.Stav = 'hraje' FOR UPDATE;
    IF creator IS NULL OR counted OR NOT ((creator = who AND turn = 1) OR (other = who AND turn = 0)) THEN
      LEAVE work;
    END IF;
    SET other = IF(creator = who, other, creator);
    IF movetext = 'Remiza' AND (offerBy IS NULL OR offerBy <> other) THEN LEAVE work; END IF;
    -- A move after the mover's time ran out ends the game on time instead;
    -- a refused move leaves the clock as it was (no increment for it).
    SAVEPOINT moving;
    CALL q_clock_move(game, creator = who, late);
    IF late THEN LEAVE work; END IF;
    CALL q_referee_move(game, who, movetext, accepted);
    IF NOT accepted THEN
      ROLLBACK TO SAVEPOINT moving;
      LEAVE work;
    END IF;
    UPDATE Hry SET Tah = movetext, ANaTahu = 1 - turn WHERE JmenoHry = game;
    -- Moving declines the opponent's offer.
    UPDATE Partie SET NabidkaOd = NULL, NabidkaVidena = 0 WHERE JmenoHry = game AND NabidkaOd = other;
    SET answer = 1;
  END work;
  IF claimed THEN CALL q_remember(request, answer); END IF;
  CALL q_end();
  SELECT answer AS Pocet;
END//

-- The end of a game, told by one of its players. With closing set the
-- player removes the game (its end reached on their board too). Otherwise
-- the player ends it after their own last move: "Vzdat" counts their loss,
-- "Remiza" a draw, any other move their claim of a win (result 1) or a draw
-- (0); in a refereed game the server counted it already, and nothing else
-- is heard. Counted once per game, by the colours of its start: the one change
-- of Zapocteno from 0 to 1 decides who counts; both players go back to
-- "online".
-- Counts a game not refereed by the server, once (the one change of
-- Zapocteno from 0 to 1), with result from who's side against other, by the
-- colours of the start (or who's word for their colour in a converted game);
-- both players back "online". counted is 1 when this call counted it.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_count_claim(IN game VARCHAR(20),
    IN who VARCHAR(20), IN other VARCHAR(20), IN creator VARCHAR(20), IN creatorWhite TINYINT, IN white BIGINT,
    IN result BIGINT, OUT counted INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE whoWhite TINYINT;
  SET counted = 0;
  INSERT IGNORE INTO Partie (JmenoHry) VALUES (game);
  UPDATE Partie SET Zapocteno = 1 WHERE JmenoHry = game AND Zapocteno = 0;
  IF ROW_COUNT() = 1 THEN
    SET whoWhite = COALESCE(IF(creator = who, creatorWhite, 1 - creatorWhite), IF(white <> 0, 1, 0));
    UPDATE Players SET Stav = 'online' WHERE (Jmeno = who OR Jmeno = other) AND Stav = 'hraje';
    CALL q_count_result(who, whoWhite, result, 1);
    CALL q_count_result(other, 1 - whoWhite, -result, 1);
    SET counted = 1;
  END IF;
END//

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_end_game(IN k LONGTEXT, IN game LONGTEXT,
    IN result BIGINT, IN white BIGINT, IN closing BIGINT, IN id LONGTEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE who VARCHAR(20);
  DECLARE creator VARCHAR(20);
  DECLARE other VARCHAR(20);
  DECLARE turn TINYINT;
  DECLARE running TINYINT;
  DECLARE lastMove VARCHAR(10);
  DECLARE creatorWhite TINYINT;
  DECLARE answer INT DEFAULT 0;
  DECLARE request BINARY(16) DEFAULT q_request(id);
  DECLARE seen INT DEFAULT NULL;
  DECLARE claimed TINYINT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  work: BEGIN
    SET seen = q_answered(request);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET who = q_player(k);
    IF who IS NULL OR request IS NULL OR NOT q_fits(game, 20) OR result IS NULL OR white IS NULL
       OR closing IS NULL THEN
      LEAVE work;
    END IF;
    CALL q_claim(request, seen);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET claimed = 1;
    SELECT h.AJmeno, h.BJmeno, h.ANaTahu, h.Tah, h.Stav = 'hraje', p.ABily
      INTO creator, other, turn, lastMove, running, creatorWhite
      FROM Hry h LEFT JOIN Partie p ON p.JmenoHry = h.JmenoHry WHERE h.JmenoHry = game FOR UPDATE;
    IF creator IS NULL OR (who <> creator AND who <> other) THEN LEAVE work; END IF;
    SET other = IF(creator = who, other, creator);
    -- The receiver of the deciding move (closing 2) in a game the server does
    -- not referee: the row goes only with its result. What counts is the
    -- opponent's last move where it says the end (a resignation, an accepted
    -- draw), else the receiver's word where it costs them (their loss); a
    -- draw claimed on an ordinary move leaves the row for the mover's claim.
    IF closing = 2 AND running AND lastMove <> 'ZACATEK' AND NOT q_refereed_game(game)
       AND ((creator = who AND turn = 1) OR (creator <> who AND turn = 0))
       AND NOT COALESCE((SELECT Zapocteno FROM Partie WHERE JmenoHry = game), 0) THEN
      SET result = CASE WHEN lastMove = 'Vzdat' THEN 1 WHEN lastMove = 'Remiza' THEN 0
                        WHEN result = -1 THEN -1 END;
      IF result IS NULL THEN LEAVE work; END IF;
      CALL q_count_claim(game, who, other, creator, creatorWhite, white, result, answer);
    END IF;
    IF closing <> 0 THEN
      DELETE FROM Hry WHERE JmenoHry = game;
      SET answer = ROW_COUNT();
      LEAVE work;
    END IF;
    -- A refereed game was counted by the server with the move that ended it
    -- (q_referee_move): the player's claim counts nothing, and the answer
    -- says whether the game has been counted.
    IF q_refereed_game(game) THEN
      SELECT Zapocteno INTO answer FROM Partie WHERE JmenoHry = game;
      LEAVE work;
    END IF;
    -- Only after the player's own last move, in a running game.
    IF NOT running OR lastMove = 'ZACATEK' OR (creator = who AND turn = 1) OR (creator <> who AND turn = 0) THEN
      LEAVE work;
    END IF;
    IF lastMove = 'Vzdat' THEN SET result = -1;
    ELSEIF lastMove = 'Remiza' THEN SET result = 0;
    ELSEIF result NOT IN (0, 1) THEN LEAVE work;
    END IF;
    CALL q_count_claim(game, who, other, creator, creatorWhite, white, result, answer);
  END work;
  IF claimed THEN CALL q_remember(request, answer); END IF;
  CALL q_end();
  SELECT answer AS Pocet;
END//

-- A draw agreed by both players, made as the move "Remiza" of who, whose
-- turn it is (turn: the row's ANaTahu), within the caller's transaction (the
-- game's rows locked): the same path as the move that takes an offer, so the
-- referee counts the draw. made is 1 when the draw was made; a mover whose
-- time ran out ends the game on time instead.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_agree_draw(IN game VARCHAR(20),
    IN who VARCHAR(20), IN creatorMoves TINYINT, IN turn TINYINT, OUT made TINYINT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE late TINYINT DEFAULT 0;
  DECLARE accepted TINYINT DEFAULT 0;
  SET made = 0;
  agree: BEGIN
    CALL q_clock_move(game, creatorMoves, late);
    IF late THEN LEAVE agree; END IF;
    CALL q_referee_move(game, who, 'Remiza', accepted);
    IF NOT accepted THEN LEAVE agree; END IF;
    UPDATE Hry SET Tah = 'Remiza', ANaTahu = 1 - turn WHERE JmenoHry = game;
    UPDATE Partie SET NabidkaOd = NULL, NabidkaVidena = 0 WHERE JmenoHry = game;
    SET made = 1;
  END agree;
END//

-- A draw offer of the player whose key it is, in their running game. An
-- offer that meets the opponent's standing offer agrees the draw: on the
-- player's turn it is made at once (answer 2, the game ended drawn as the
-- player's move); otherwise the opponent's offer is marked agreed
-- (NabidkaVidena 2), and the opponent's next look for offers on their turn
-- makes the draw.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_offer_draw(IN k LONGTEXT, IN game LONGTEXT,
    IN id LONGTEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE who VARCHAR(20);
  DECLARE creator VARCHAR(20);
  DECLARE other VARCHAR(20);
  DECLARE turn TINYINT;
  DECLARE offerBy VARCHAR(20);
  DECLARE counted TINYINT;
  DECLARE made TINYINT DEFAULT 0;
  DECLARE answer INT DEFAULT 0;
  DECLARE request BINARY(16) DEFAULT q_request(id);
  DECLARE seen INT DEFAULT NULL;
  DECLARE claimed TINYINT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  work: BEGIN
    SET seen = q_answered(request);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET who = q_player(k);
    IF who IS NULL OR request IS NULL OR NOT q_fits(game, 20) THEN LEAVE work; END IF;
    CALL q_claim(request, seen);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET claimed = 1;
    SELECT h.AJmeno, h.BJmeno, h.ANaTahu, p.NabidkaOd, COALESCE(p.Zapocteno, 0)
      INTO creator, other, turn, offerBy, counted
      FROM Hry h LEFT JOIN Partie p ON p.JmenoHry = h.JmenoHry
      WHERE h.JmenoHry = game AND h.Stav = 'hraje' AND (h.AJmeno = who OR h.BJmeno = who) FOR UPDATE;
    IF creator IS NULL OR counted THEN LEAVE work; END IF;
    SET other = IF(creator = who, other, creator);
    IF offerBy = other THEN
      IF (creator = who AND turn = 1) OR (creator <> who AND turn = 0) THEN
        CALL q_agree_draw(game, who, creator = who, turn, made);
        SET answer = IF(made, 2, 0);
      ELSE
        UPDATE Partie SET NabidkaVidena = 2 WHERE JmenoHry = game;
        SET answer = 1;
      END IF;
      LEAVE work;
    END IF;
    INSERT INTO Partie (JmenoHry, NabidkaOd) VALUES (game, who)
      ON DUPLICATE KEY UPDATE NabidkaVidena = IF(NabidkaOd <=> who, NabidkaVidena, 0), NabidkaOd = who;
    SET answer = 1;
  END work;
  IF claimed THEN CALL q_remember(request, answer); END IF;
  CALL q_end();
  SELECT answer AS Pocet;
END//

-- 1 when the opponent offers a draw that this player has not been shown yet;
-- 2 when an offer both players agreed to (NabidkaVidena 2) was made a draw
-- now, as this player's move on their turn.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_take_draw_offer(IN k LONGTEXT, IN game LONGTEXT,
    IN id LONGTEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE who VARCHAR(20);
  DECLARE creator VARCHAR(20);
  DECLARE other VARCHAR(20);
  DECLARE turn TINYINT;
  DECLARE agreed TINYINT;
  DECLARE counted TINYINT;
  DECLARE made TINYINT DEFAULT 0;
  DECLARE answer INT DEFAULT 0;
  DECLARE request BINARY(16) DEFAULT q_request(id);
  DECLARE seen INT DEFAULT NULL;
  DECLARE claimed TINYINT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  work: BEGIN
    SET seen = q_answered(request);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET who = q_player(k);
    IF who IS NULL OR request IS NULL OR NOT q_fits(game, 20) THEN LEAVE work; END IF;
    CALL q_claim(request, seen);
    IF seen IS NOT NULL THEN SET answer = seen; LEAVE work; END IF;
    SET claimed = 1;
    SELECT h.AJmeno, h.BJmeno, h.ANaTahu, p.NabidkaVidena = 2 AND p.NabidkaOd IS NOT NULL, COALESCE(p.Zapocteno, 0)
      INTO creator, other, turn, agreed, counted
      FROM Hry h LEFT JOIN Partie p ON p.JmenoHry = h.JmenoHry
      WHERE h.JmenoHry = game AND h.Stav = 'hraje' AND (h.AJmeno = who OR h.BJmeno = who) FOR UPDATE;
    IF agreed AND NOT counted AND ((creator = who AND turn = 1) OR (creator <> who AND turn = 0)) THEN
      CALL q_agree_draw(game, who, creator = who, turn, made);
      SET answer = IF(made, 2, 0);
      LEAVE work;
    END IF;
    UPDATE Partie p JOIN Hry h ON h.JmenoHry = p.JmenoHry
      SET p.NabidkaVidena = 1
      WHERE p.JmenoHry = game AND p.NabidkaVidena = 0 AND h.Stav = 'hraje'
        AND ((h.AJmeno = who AND p.NabidkaOd = h.BJmeno) OR (h.BJmeno = who AND p.NabidkaOd = h.AJmeno));
    SET answer = ROW_COUNT();
  END work;
  IF claimed THEN CALL q_remember(request, answer); END IF;
  CALL q_end();
  SELECT answer AS Pocet;
END//

-- ---------------------------------------------------------------------------
-- The clock of a game with a time control. The server alone keeps the time:
-- every move is stamped with its own time, never a client's. The clock of the
-- side to move runs from the stamp; a move takes the time used off the
-- mover's and adds the increment. A player whose time has run out loses the
-- game the moment anybody notices it: their own late move, the opponent's
-- next look at the clock (q_game_clock), or the housekeeping, whichever comes
-- first; the result is counted once (Zapocteno), and both players go back to
-- "online". The row of Hry stays until the boards have shown the end.
-- ---------------------------------------------------------------------------

-- Time controls a game may have: 0 to 3 hours and 0 to 10 minutes a move,
-- not both 0 (that is no clock, which is allowed too).
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_time_control_allowed(seconds BIGINT,
    increment BIGINT) RETURNS TINYINT
  DETERMINISTIC SQL SECURITY DEFINER
BEGIN
  RETURN seconds IS NOT NULL AND increment IS NOT NULL AND seconds BETWEEN 0 AND 10800
     AND increment BETWEEN 0 AND 600;
END//

-- Milliseconds from a stamp to now, by the server's clock.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_clock_used(stamp TIMESTAMP(3)) RETURNS BIGINT
  NOT DETERMINISTIC SQL SECURITY DEFINER
BEGIN
  RETURN GREATEST(0, TIMESTAMPDIFF(MICROSECOND, stamp, NOW(3)) DIV 1000);
END//

-- The join starts the clock of the side to move (within the join's transaction).
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_clock_start(IN game VARCHAR(20))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  UPDATE Partie SET ZbyvaA = (Tempo + Pridavek) * 1000, ZbyvaB = (Tempo + Pridavek) * 1000, Razitko = NOW(3),
                    Padlo = NULL
    WHERE JmenoHry = game AND Tempo IS NOT NULL;
END//

-- A move's stamp, within q_send_move's transaction (the game's rows locked):
-- the mover's time less the time since the last stamp, plus the increment.
-- late is 1 when the mover's time had run out: the game ends on time and
-- the move is not made.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_clock_move(IN game VARCHAR(20),
    IN creatorMoves TINYINT, OUT late TINYINT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE base INT DEFAULT NULL;
  DECLARE increment INT DEFAULT 0;
  DECLARE creatorLeft BIGINT;
  DECLARE opponentLeft BIGINT;
  DECLARE stamp TIMESTAMP(3) DEFAULT NULL;
  DECLARE now TIMESTAMP(3);
  DECLARE remaining BIGINT;
  DECLARE ended TINYINT;
  SET late = 0;
  SELECT Tempo, Pridavek, ZbyvaA, ZbyvaB, Razitko INTO base, increment, creatorLeft, opponentLeft, stamp
    FROM Partie WHERE JmenoHry = game FOR UPDATE;
  IF base IS NOT NULL AND stamp IS NOT NULL THEN
    SET now = NOW(3);
    SET remaining = IF(creatorMoves, creatorLeft, opponentLeft) - GREATEST(0, TIMESTAMPDIFF(MICROSECOND, stamp, now) DIV 1000);
    IF remaining <= 0 THEN
      CALL q_end_on_time(game, ended);
      SET late = 1;
    ELSE
      UPDATE Partie SET ZbyvaA = IF(creatorMoves, remaining + increment * 1000, ZbyvaA),
                        ZbyvaB = IF(creatorMoves, ZbyvaB, remaining + increment * 1000), Razitko = now
        WHERE JmenoHry = game;
    END IF;
  END IF;
END//

-- Ends a running game whose side to move has no time left, within the
-- caller's transaction: a loss for that player, a win for the other, by the
-- colours of the start, counted once; both players back "online". ended is 1
-- when this call ended it.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_end_on_time(IN game VARCHAR(20), OUT ended TINYINT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE creator VARCHAR(20);
  DECLARE other VARCHAR(20);
  DECLARE creatorOut TINYINT;
  DECLARE creatorWhite TINYINT;
  DECLARE loserWhite TINYINT;
  DECLARE due TINYINT DEFAULT 0;
  SET ended = 0;
  SELECT h.AJmeno, h.BJmeno, h.ANaTahu, p.ABily,
         h.Stav = 'hraje' AND p.Zapocteno = 0 AND p.Razitko IS NOT NULL
           AND IF(h.ANaTahu = 1, p.ZbyvaA, p.ZbyvaB) <= q_clock_used(p.Razitko)
    INTO creator, other, creatorOut, creatorWhite, due
    FROM Hry h JOIN Partie p ON p.JmenoHry = h.JmenoHry WHERE h.JmenoHry = game FOR UPDATE;
  IF due THEN
    UPDATE Partie SET Zapocteno = 1, Padlo = creatorOut, ZbyvaA = IF(creatorOut = 1, 0, ZbyvaA),
                      ZbyvaB = IF(creatorOut = 1, ZbyvaB, 0), Razitko = NOW(3)
      WHERE JmenoHry = game AND Zapocteno = 0;
    IF ROW_COUNT() = 1 THEN
      UPDATE Players SET Stav = 'online' WHERE (Jmeno = creator OR Jmeno = other) AND Stav = 'hraje';
      SET loserWhite = IF(creatorOut = 1, creatorWhite, 1 - creatorWhite);
      IF loserWhite IS NOT NULL THEN
        CALL q_count_result(IF(creatorOut = 1, creator, other), loserWhite, -1, 1);
        CALL q_count_result(IF(creatorOut = 1, other, creator), 1 - loserWhite, 1, 1);
      END IF;
      SET ended = 1;
    END IF;
  END IF;
END//

-- The clock of a game, as it stands now, by colour: the time control
-- (Tempo, Pridavek in seconds), white's and black's time left in ms (Bily,
-- Cerny), whether white's clock is the one that runs (BilyNaTahu) and whether
-- it runs at all (Bezi: the game is running and not yet decided), and whose
-- time ran out (PadlBily: 1 white's, 0 black's, NULL nobody's). A clock found
-- run out ends the game first. No row for a game without a clock, or one
-- not joined yet.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_game_clock(IN game LONGTEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE due TINYINT DEFAULT 0;
  DECLARE ended TINYINT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  IF q_fits(game, 20) THEN
    -- Read without a lock first: only a clock that ran out takes the game's rows.
    SELECT h.Stav = 'hraje' AND p.Zapocteno = 0 AND IF(h.ANaTahu = 1, p.ZbyvaA, p.ZbyvaB) <= q_clock_used(p.Razitko)
      INTO due FROM Hry h JOIN Partie p ON p.JmenoHry = h.JmenoHry
      WHERE h.JmenoHry = game AND p.Razitko IS NOT NULL;
    IF due THEN CALL q_end_on_time(game, ended); END IF;
  END IF;
  SELECT Tempo, Pridavek, IF(ABily = 1, CreatorLeft, OpponentLeft) AS Bily,
         IF(ABily = 1, OpponentLeft, CreatorLeft) AS Cerny, ANaTahu = ABily AS BilyNaTahu, Bezi,
         IF(Padlo IS NULL, NULL, Padlo = ABily) AS PadlBily
    FROM (SELECT p.Tempo, p.Pridavek, p.ABily, h.ANaTahu, p.Padlo, h.Stav = 'hraje' AND p.Zapocteno = 0 AS Bezi,
                 GREATEST(0, p.ZbyvaA - IF(h.Stav = 'hraje' AND p.Zapocteno = 0 AND h.ANaTahu = 1,
                                           q_clock_used(p.Razitko), 0)) AS CreatorLeft,
                 GREATEST(0, p.ZbyvaB - IF(h.Stav = 'hraje' AND p.Zapocteno = 0 AND h.ANaTahu = 0,
                                           q_clock_used(p.Razitko), 0)) AS OpponentLeft
            FROM Hry h JOIN Partie p ON p.JmenoHry = h.JmenoHry
            WHERE h.JmenoHry = game AND p.Tempo IS NOT NULL AND p.Razitko IS NOT NULL AND p.ABily IS NOT NULL) c;
  CALL q_end();
END//

-- Housekeeping: every running game whose side to move has no time left ends
-- on time, even when nobody looks at it. One transaction; one that loses a
-- deadlock waits for the next run.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_end_games_on_time()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE done TINYINT DEFAULT 0;
  DECLARE game VARCHAR(20);
  DECLARE ended TINYINT;
  DECLARE games CURSOR FOR
    SELECT h.JmenoHry FROM Hry h JOIN Partie p ON p.JmenoHry = h.JmenoHry
      WHERE h.Stav = 'hraje' AND p.Zapocteno = 0 AND p.Razitko IS NOT NULL
        AND IF(h.ANaTahu = 1, p.ZbyvaA, p.ZbyvaB) <= q_clock_used(p.Razitko);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET done = 1;
  DECLARE EXIT HANDLER FOR 1205, 1213 ROLLBACK;
  START TRANSACTION;
  OPEN games;
  ending: LOOP
    FETCH games INTO game;
    IF done THEN LEAVE ending; END IF;
    CALL q_end_on_time(game, ended);
  END LOOP;
  CLOSE games;
  COMMIT;
END//

-- ---------------------------------------------------------------------------
-- The server's variables
-- ---------------------------------------------------------------------------

-- A server variable: its row of Promenne (Hodnota), no row when there is
-- none. In a transaction of its own, as every call is: a caller's
-- serializable transaction would otherwise keep the row locked.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_variable(IN name LONGTEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  SELECT Hodnota FROM Promenne WHERE q_fits(name, 20) AND Nazev = name;
  CALL q_end();
END//

-- ---------------------------------------------------------------------------
-- The ladder: the order is the server's own "Razeni".
-- ---------------------------------------------------------------------------

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_ladder()
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE ordering VARCHAR(255) DEFAULT '0';
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  SELECT Hodnota INTO ordering FROM Promenne WHERE Nazev = 'Razeni';
  SET @q_statement = CONCAT('SELECT Jmeno,BilVyher,CerVyher,BilProher,CerProher,Remiz FROM Players ORDER BY (',
                            ordering, ') DESC, Jmeno');
  PREPARE ladder FROM @q_statement;
  EXECUTE ladder;
  DEALLOCATE PREPARE ladder;
  CALL q_end();
END//

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_rank(IN who LONGTEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE ordering VARCHAR(255) DEFAULT '0';
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  SELECT Hodnota INTO ordering FROM Promenne WHERE Nazev = 'Razeni';
  SET @q_statement = CONCAT('SELECT COUNT(*)+1 AS Poradi FROM Players WHERE (', ordering,
                            ') > (SELECT (', ordering, ') FROM Players WHERE Jmeno=?)');
  SET @q_who = who;
  PREPARE rank FROM @q_statement;
  EXECUTE rank USING @q_who;
  DEALLOCATE PREPARE rank;
  CALL q_end();
END//

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_counters(IN who LONGTEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  CALL q_begin();
  SELECT BilVyher, CerVyher, BilProher, CerProher, Remiz FROM Players WHERE Jmeno = who;
  CALL q_end();
END//

-- ---------------------------------------------------------------------------
-- Housekeeping, run by the server itself every 30 s through the event below,
-- whose definer 'quorvine_keeper'@'localhost' (locked) may only run events
-- of this database and call this procedure. Each rule is a transaction of its
-- own; a rule that loses a deadlock waits for the next run.
-- ---------------------------------------------------------------------------

-- A running game that one of its players left without logging out (their
-- program died, or lost the server, and has not been seen for 10 minutes)
-- while the other still plays it is lost by the one who left, as a logout
-- would count it: once, by the colour they had at its start (nothing for a
-- game of an older installation whose colours are not known). The game goes,
-- so that the other's next refresh finds it gone. When neither has been seen
-- for 10 minutes (the server itself was out of their reach) nothing is
-- counted, and the game goes 11 minutes after its last move. One transaction;
-- one that loses a deadlock waits for the next run.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_end_abandoned_games()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE stale TIMESTAMP DEFAULT CURRENT_TIMESTAMP - INTERVAL 10 MINUTE;
  DECLARE done TINYINT DEFAULT 0;
  DECLARE game VARCHAR(20);
  DECLARE gone VARCHAR(20);
  DECLARE goneWhite TINYINT;
  DECLARE running INT;
  DECLARE games CURSOR FOR
    SELECT h.JmenoHry, IF(a.PoslCas <= stale, h.AJmeno, h.BJmeno), IF(a.PoslCas <= stale, p.ABily, 1 - p.ABily)
      FROM Hry h JOIN Players a ON a.Jmeno = h.AJmeno JOIN Players b ON b.Jmeno = h.BJmeno
      LEFT JOIN Partie p ON p.JmenoHry = h.JmenoHry
      WHERE h.Stav = 'hraje'
        AND ((a.PoslCas <= stale AND b.PoslCas > stale AND b.Stav = 'hraje' AND b.Kde = h.JmenoHry)
          OR (b.PoslCas <= stale AND a.PoslCas > stale AND a.Stav = 'hraje' AND a.Kde = h.JmenoHry));
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET done = 1;
  DECLARE EXIT HANDLER FOR 1205, 1213 ROLLBACK;
  START TRANSACTION;
  OPEN games;
  ending: LOOP
    FETCH games INTO game, gone, goneWhite;
    IF done THEN LEAVE ending; END IF;
    SELECT COUNT(*) INTO running FROM Hry WHERE JmenoHry = game AND Stav = 'hraje' FOR UPDATE;
    IF running = 1 THEN
      INSERT IGNORE INTO Partie (JmenoHry) VALUES (game);
      UPDATE Partie SET Zapocteno = 1 WHERE JmenoHry = game AND Zapocteno = 0;
      IF ROW_COUNT() = 1 AND goneWhite IS NOT NULL THEN CALL q_count_result(gone, goneWhite, -1, 1); END IF;
      DELETE FROM Hry WHERE JmenoHry = game;
    END IF;
  END LOOP;
  CLOSE games;
  COMMIT;
END//

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_housekeeping()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE CONTINUE HANDLER FOR 1205, 1213 ROLLBACK;
  COMMIT;
  CALL q_end_abandoned_games();
  CALL q_end_games_on_time();
  UPDATE Players SET Stav = 'offline'
    WHERE Stav IN ('online', 'hraje') AND PoslCas <= CURRENT_TIMESTAMP - INTERVAL 10 MINUTE;
  -- Sessions end with their answers.
  DELETE r, v FROM Relace r JOIN Players p ON p.Jmeno = r.Jmeno LEFT JOIN Vyrizene v ON v.Konto = r.Konto
    WHERE p.Stav = 'offline';
  DELETE FROM Chat WHERE Cas <= CURRENT_TIMESTAMP - INTERVAL 24 HOUR AND Mistnost <> 'SYSTEM';
  DELETE FROM Hry WHERE PoslCas <= CURRENT_TIMESTAMP - INTERVAL 11 MINUTE;
  DELETE FROM Players WHERE BilVyher = 0 AND BilProher = 0 AND CerVyher = 0 AND CerProher = 0 AND Remiz = 0
    AND PoslCas <= CURRENT_TIMESTAMP - INTERVAL 30 HOUR;
  DELETE h FROM Hesla h LEFT JOIN Players p ON p.Jmeno = h.Jmeno WHERE p.Jmeno IS NULL;
  DELETE r, v FROM Relace r LEFT JOIN Players p ON p.Jmeno = r.Jmeno LEFT JOIN Vyrizene v ON v.Konto = r.Konto
    WHERE p.Jmeno IS NULL;
  -- The accounts of deleted players are dropped (q_close_accounts).
  INSERT IGNORE INTO Konta (Konto, Hostitel)
    SELECT u.Konto, u.Hostitel FROM Ucty u LEFT JOIN Players p ON p.Jmeno = u.Jmeno WHERE p.Jmeno IS NULL;
  DELETE u FROM Ucty u LEFT JOIN Players p ON p.Jmeno = u.Jmeno WHERE p.Jmeno IS NULL;
  -- A repeat comes within minutes of its first try, while the program
  -- reconnects; older answers are of no use.
  DELETE FROM Vyrizene WHERE Cas < CURRENT_TIMESTAMP - INTERVAL 30 MINUTE;
  DELETE FROM Pokusy WHERE PosledniChyba < CURRENT_TIMESTAMP - INTERVAL 1 DAY;
  DELETE FROM Registrace WHERE Cas < CURRENT_TIMESTAMP - INTERVAL 1 HOUR;
  CALL q_forget_names();
  CALL q_end_player_connections();
  CALL q_close_accounts();
  CALL q_end_connections();
END//

CREATE OR REPLACE DEFINER='quorvine_keeper'@'localhost' EVENT q_housekeeping_event
  ON SCHEDULE EVERY 30 SECOND
  DO CALL q_housekeeping()//

-- Puts the authentication of the game's account back as Brana keeps it, for
-- each host whose account is there and differs: a holder of Gateway.dat may
-- have changed its password. Run by its own event every 30 s (apart from
-- the housekeeping, so that neither stops the other), with the owner's
-- rights to read the accounts (mysql.global_priv) and alter them. The
-- password of the game's account is changed by running db-setup.sh again,
-- which keeps the new one here; one changed by hand goes back.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_keep_gateway()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE account VARCHAR(128) DEFAULT '';
  DECLARE host VARCHAR(255) DEFAULT '';
  DECLARE plugin VARCHAR(64);
  DECLARE kept TEXT;
  DECLARE found TINYINT;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET found = 0;
  restoring: LOOP
    SET found = 0;
    SELECT b.Konto, b.Hostitel, b.Plugin, b.Overeni, 1 INTO account, host, plugin, kept, found
      FROM Brana b JOIN mysql.global_priv g ON g.User = b.Konto AND g.Host = b.Hostitel
      WHERE (b.Konto, b.Hostitel) > (account, host)
        AND NOT (JSON_VALUE(g.Priv, '$.plugin') <=> b.Plugin
                 AND JSON_VALUE(g.Priv, '$.authentication_string') <=> b.Overeni)
      ORDER BY b.Konto, b.Hostitel LIMIT 1;
    IF NOT found THEN LEAVE restoring; END IF;
    IF plugin REGEXP '^[A-Za-z0-9_]+$' THEN
      SET @q_statement = CONCAT('ALTER USER ', QUOTE(account), '@', QUOTE(host), ' IDENTIFIED VIA ', plugin,
                                ' USING ', QUOTE(kept));
      PREPARE restore_gateway FROM @q_statement;
      EXECUTE restore_gateway;
      DEALLOCATE PREPARE restore_gateway;
    END IF;
  END LOOP;
  SET @q_statement = NULL;
END//

CREATE OR REPLACE DEFINER='quorvine_keeper'@'localhost' EVENT q_gateway_event
  ON SCHEDULE EVERY 30 SECOND
  DO CALL q_keep_gateway()//

-- ---------------------------------------------------------------------------
-- Turning an open installation secure (nothing happens on a secure one).
-- ---------------------------------------------------------------------------

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_make_secure()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE done INT DEFAULT 0;
  DECLARE who VARCHAR(20);
  DECLARE accounts CURSOR FOR SELECT Jmeno FROM Players WHERE Heslo <> '';
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET done = 1;
  OPEN accounts;
  convert_all: LOOP
    FETCH accounts INTO who;
    IF done THEN LEAVE convert_all; END IF;
    CALL q_convert_account(who);
  END LOOP;
  CLOSE accounts;
  -- Games of the open form: the creator's colour is known while no move is made.
  INSERT IGNORE INTO Partie (JmenoHry, ABily)
    SELECT JmenoHry, IF(Tah = 'ZACATEK', ANaTahu, NULL) FROM Hry;
  -- Sessions of before the players' own accounts end (their accounts are
  -- dropped by the housekeeping): those players log in again.
  DELETE FROM Relace WHERE Konto NOT IN (SELECT Konto FROM Ucty);
  -- Nobody holds a session key yet: everybody logs in again.
  UPDATE Players SET Stav = 'offline' WHERE Stav <> 'offline' AND Jmeno NOT IN (SELECT Jmeno FROM Relace);
END//

DELIMITER ;

CALL q_make_secure();
REPLACE INTO Promenne VALUES ('Rezim', 'secure');
