-- The secure form of the shared database, loaded after schema.sql by
-- scripts/db-setup.sh --mode secure. The game's account holds no right on
-- any table except reading Promenne: everything it does goes through the
-- procedures below, which run with the rights of 'quorvine_owner'@'localhost',
-- a locked account that nobody logs in with.
--
-- Who a caller is comes from the session key that q_login or q_register
-- hands out: the server keeps only its SHA-256 digest (Relace), and every
-- procedure that acts for a player resolves the key to that player and acts
-- only for them. Passwords: the program derives a key from the password with
-- Argon2id and the salt and limits of Hesla.Parametry; the server keeps only
-- the SHA-256 digest of that key (Hesla.Otisk).
--
-- Every procedure answers with exactly one result: the rows read, or one row
-- with the count of what it did (0 when it refused). It never raises an error
-- for a refusal, so a hostile or mistaken call does not look like a lost
-- connection to the program.
--
-- Loading this again changes nothing that is already there, and turns an
-- open installation into a secure one: its password hashes move into Hesla
-- (the same passwords keep working), everybody is logged out, and games,
-- counters and chat stay.

-- A session key per logged-in account: its digest only.
CREATE TABLE IF NOT EXISTS Relace (
  Jmeno VARCHAR(20) NOT NULL,
  Otisk BINARY(32) NOT NULL,                  -- SHA-256 of the key the player holds
  PRIMARY KEY (Jmeno),
  UNIQUE KEY SessionByKey (Otisk)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- The password of an account, as the server can check it without knowing it.
CREATE TABLE IF NOT EXISTS Hesla (
  Jmeno VARCHAR(20) NOT NULL,
  Parametry VARCHAR(128) NOT NULL,            -- "$argon2id$v=19$m=...,t=...,p=1$<salt>"
  Otisk BINARY(32) NOT NULL,                  -- SHA-256 of the Argon2id key
  Chyby INT NOT NULL DEFAULT 0,               -- wrong passwords in a row
  PosledniChyba TIMESTAMP NULL DEFAULT NULL,  -- when the last wrong one came
  PRIMARY KEY (Jmeno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- The facts of a game that its row in Hry does not hold; gone with the game.
CREATE TABLE IF NOT EXISTS Partie (
  JmenoHry VARCHAR(20) NOT NULL,
  ABily TINYINT NULL,                         -- 1: the creator plays white; NULL: not known (older games)
  NabidkaOd VARCHAR(20) NULL,                 -- who offers a draw now
  NabidkaVidena TINYINT NOT NULL DEFAULT 0,   -- the opponent has been shown that offer
  Zapocteno TINYINT NOT NULL DEFAULT 0,       -- the result has been counted
  PRIMARY KEY (JmenoHry),
  CONSTRAINT GameFacts FOREIGN KEY (JmenoHry) REFERENCES Hry (JmenoHry) ON DELETE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- The procedures the game's account may call (scripts/db-setup.sh grants them):
-- public: q_password_params q_login q_register q_logout q_last_seen q_back_online q_player_state q_set_room q_player_room q_post_chat q_where q_chat_since q_notices q_players_in_room q_open_games q_create_game q_join_game q_game_turn q_game_turn_move q_game_players q_read_move q_send_move q_end_game q_offer_draw q_take_draw_offer q_ladder q_rank q_counters

DELIMITER //

-- ---------------------------------------------------------------------------
-- Helpers: not granted to the game's account.
-- ---------------------------------------------------------------------------

-- The player whose session key this is; NULL for a wrong, old or missing key.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_player(k TEXT) RETURNS VARCHAR(20)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE who VARCHAR(20) DEFAULT NULL;
  IF k IS NULL OR k NOT REGEXP '^[0-9a-f]{64}$' THEN RETURN NULL; END IF;
  SELECT Jmeno INTO who FROM Relace WHERE Otisk = UNHEX(SHA2(UNHEX(k), 256));
  RETURN who;
END//

-- The digest of a key the program derived ("" for anything that is not one).
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_key_digest(k TEXT) RETURNS BINARY(32)
  DETERMINISTIC SQL SECURITY DEFINER
BEGIN
  IF k IS NULL OR k NOT REGEXP '^[0-9a-f]{64}$' THEN RETURN NULL; END IF;
  RETURN UNHEX(SHA2(UNHEX(k), 256));
END//

-- A new session for the player; returns the key, kept by the server as a digest only.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_new_session(who VARCHAR(20)) RETURNS CHAR(64)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE k CHAR(64) DEFAULT LOWER(HEX(RANDOM_BYTES(32)));
  REPLACE INTO Relace VALUES (who, UNHEX(SHA2(UNHEX(k), 256)));
  RETURN k;
END//

-- An account of the open form (Heslo holds "$argon2id$...$salt$hash") gets
-- its Hesla row: the salt and limits as they are, the digest of the hash.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_convert_account(who VARCHAR(20))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE stored VARCHAR(128);
  DECLARE hashpart VARCHAR(128);
  SELECT Heslo INTO stored FROM Players WHERE Jmeno = who FOR UPDATE;
  IF stored LIKE '$argon2id$%' AND NOT EXISTS (SELECT 1 FROM Hesla WHERE Jmeno = who) THEN
    SET hashpart = SUBSTRING_INDEX(stored, '$', -1);
    IF FROM_BASE64(CONCAT(hashpart, REPEAT('=', (4 - CHAR_LENGTH(hashpart) % 4) % 4))) IS NOT NULL THEN
      INSERT INTO Hesla (Jmeno, Parametry, Otisk)
        VALUES (who, LEFT(stored, CHAR_LENGTH(stored) - CHAR_LENGTH(hashpart) - 1),
                UNHEX(SHA2(FROM_BASE64(CONCAT(hashpart, REPEAT('=', (4 - CHAR_LENGTH(hashpart) % 4) % 4))), 256)));
    END IF;
  END IF;
  IF EXISTS (SELECT 1 FROM Hesla WHERE Jmeno = who) THEN
    UPDATE Players SET Heslo = '' WHERE Jmeno = who;
  END IF;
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
  WHERE Jmeno = who;
END//

-- ---------------------------------------------------------------------------
-- Accounts and presence
-- ---------------------------------------------------------------------------

-- The salt and limits of an account's password: no row for an unknown name.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_password_params(IN who TEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  IF CHAR_LENGTH(who) <= 20 THEN CALL q_convert_account(who); END IF;
  SELECT Parametry FROM Hesla WHERE Jmeno = who;
END//

-- Logs in with the key derived from the password: answers the session key,
-- or "" when the name, the key or the moment is wrong. After 5 wrong
-- passwords in a row, every attempt for the name is refused unheard until
-- 30 s have passed since the last wrong one (doubling with each further
-- wrong one, at most an hour).
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_login(IN who TEXT, IN passkey TEXT, IN room TEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
proc: BEGIN
  DECLARE digest BINARY(32);
  DECLARE wrong INT;
  DECLARE lastWrong TIMESTAMP;
  DECLARE answer CHAR(64) DEFAULT '';
  IF CHAR_LENGTH(who) > 20 OR CHAR_LENGTH(room) > 40 THEN SELECT '' AS klic; LEAVE proc; END IF;
  SELECT Otisk, Chyby, PosledniChyba INTO digest, wrong, lastWrong FROM Hesla WHERE Jmeno = who FOR UPDATE;
  IF digest IS NULL THEN SELECT '' AS klic; LEAVE proc; END IF;
  IF wrong >= 5 AND lastWrong > CURRENT_TIMESTAMP - INTERVAL LEAST(30 * POW(2, LEAST(wrong - 5, 7)), 3600) SECOND THEN
    SELECT '' AS klic; LEAVE proc;
  END IF;
  IF q_key_digest(passkey) IS NULL OR q_key_digest(passkey) <> digest THEN
    UPDATE Hesla SET Chyby = Chyby + 1, PosledniChyba = CURRENT_TIMESTAMP WHERE Jmeno = who;
    SELECT '' AS klic; LEAVE proc;
  END IF;
  UPDATE Hesla SET Chyby = 0, PosledniChyba = NULL WHERE Jmeno = who;
  UPDATE Players SET Stav = 'online', Kde = room WHERE Jmeno = who AND Stav = 'offline';
  IF ROW_COUNT() = 1 THEN SET answer = q_new_session(who); END IF;
  SELECT answer AS klic;
END//

-- A new account, logged in at once: answers its session key, or "" when the
-- name is taken, reserved or too long, or the password is no derived key.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_register(IN who TEXT, IN params TEXT,
    IN passkey TEXT, IN room TEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
proc: BEGIN
  IF who IS NULL OR who = '' OR who = 'SYSTEM' OR CHAR_LENGTH(who) > 20 OR CHAR_LENGTH(room) > 40
     OR params NOT REGEXP '^[$]argon2id[$]v=19[$]m=[0-9]{1,7},t=[0-9]{1,2},p=1[$][A-Za-z0-9+/]{22}$'
     OR q_key_digest(passkey) IS NULL
     OR EXISTS (SELECT 1 FROM Players WHERE Jmeno = who) THEN
    SELECT '' AS klic; LEAVE proc;
  END IF;
  INSERT IGNORE INTO Players VALUES (who, '', 'online', room, CURRENT_TIMESTAMP, 0, 0, 0, 0, 0);
  IF ROW_COUNT() <> 1 THEN SELECT '' AS klic; LEAVE proc; END IF;
  REPLACE INTO Hesla (Jmeno, Parametry, Otisk) VALUES (who, params, q_key_digest(passkey));
  SELECT q_new_session(who) AS klic;
END//

-- Logs out: the player's row goes offline, their games go, each running one
-- counts as a loss with the colour the player had in it, and the key ends.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_logout(IN k TEXT, IN white TINYINT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
proc: BEGIN
  DECLARE who VARCHAR(20) DEFAULT q_player(k);
  DECLARE whiteGames INT;
  DECLARE blackGames INT;
  IF who IS NULL THEN SELECT 0 AS hotovo; LEAVE proc; END IF;
  -- The colour of each running game, by the colours at its start; games of
  -- older installations whose colours are not known take the caller's word.
  SELECT COALESCE(SUM(IF(COALESCE(IF(h.AJmeno = who, p.ABily, 1 - p.ABily), white), 1, 0)), 0),
         COALESCE(SUM(IF(COALESCE(IF(h.AJmeno = who, p.ABily, 1 - p.ABily), white), 0, 1)), 0)
    INTO whiteGames, blackGames
    FROM Hry h LEFT JOIN Partie p ON p.JmenoHry = h.JmenoHry
    WHERE h.Stav = 'hraje' AND (h.AJmeno = who OR h.BJmeno = who) AND COALESCE(p.Zapocteno, 0) = 0;
  UPDATE Players SET Stav = 'offline' WHERE Jmeno = who;
  DO q_delete_games(who, '', 1);
  CALL q_count_result(who, 1, -1, whiteGames);
  CALL q_count_result(who, 0, -1, blackGames);
  DELETE FROM Relace WHERE Jmeno = who;
  SELECT 1 AS hotovo;
END//

-- (The player is found once: a function in a row's condition would run for every row.)
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_last_seen(IN k TEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE who VARCHAR(20) DEFAULT q_player(k);
  UPDATE Players SET PoslCas = CURRENT_TIMESTAMP WHERE Jmeno = who;
  SELECT ROW_COUNT() AS hotovo;
END//

-- The player's row back to "online" after their game vanished.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_back_online(IN k TEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE who VARCHAR(20) DEFAULT q_player(k);
  UPDATE Players SET Stav = 'online' WHERE Jmeno = who AND Stav = 'hraje';
  SELECT ROW_COUNT() AS hotovo;
END//

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_player_state(IN who TEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  SELECT Stav FROM Players WHERE Jmeno = who;
END//

-- ---------------------------------------------------------------------------
-- Chat and rooms
-- ---------------------------------------------------------------------------

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_set_room(IN k TEXT, IN room TEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
proc: BEGIN
  DECLARE who VARCHAR(20) DEFAULT q_player(k);
  IF CHAR_LENGTH(room) > 40 THEN SELECT 0 AS hotovo; LEAVE proc; END IF;
  UPDATE Players SET Kde = room WHERE Jmeno = who;
  SELECT ROW_COUNT() AS hotovo;
END//

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_player_room(IN who TEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  SELECT Kde FROM Players WHERE Jmeno = who;
END//

-- One line from the player whose key it is; addressee "" for the room.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_post_chat(IN k TEXT, IN room TEXT,
    IN addressee TEXT, IN line TEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
proc: BEGIN
  DECLARE who VARCHAR(20) DEFAULT q_player(k);
  IF who IS NULL OR CHAR_LENGTH(room) > 40 OR CHAR_LENGTH(addressee) > 20 OR CHAR_LENGTH(line) > 1000
     OR room = 'SYSTEM' THEN
    SELECT 0 AS hotovo; LEAVE proc;
  END IF;
  INSERT INTO Chat VALUES (CURRENT_TIMESTAMP, room, addressee, who, line);
  SELECT 1 AS hotovo;
END//

-- The answer to "/where(": a line from "SYSTEM" to the asker, written here.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_where(IN k TEXT, IN asked TEXT, IN room TEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
proc: BEGIN
  DECLARE who VARCHAR(20) DEFAULT q_player(k);
  DECLARE place VARCHAR(40) DEFAULT '';
  IF who IS NULL OR CHAR_LENGTH(room) > 40 OR CHAR_LENGTH(asked) > 20 OR room = 'SYSTEM' THEN
    SELECT 0 AS hotovo; LEAVE proc;
  END IF;
  SELECT Kde INTO place FROM Players WHERE Jmeno = asked;
  INSERT INTO Chat VALUES (CURRENT_TIMESTAMP, room, who, 'SYSTEM', CONCAT(asked, ': ', COALESCE(place, '')));
  SELECT 1 AS hotovo;
END//

-- The lines of a room since a moment, with the private lines to and from
-- the player whose key it is.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_chat_since(IN k TEXT, IN since BIGINT, IN room TEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE who VARCHAR(20) DEFAULT COALESCE(q_player(k), '');
  SELECT Kdo, Co, Cas + 0 AS kdy FROM Chat
    WHERE Cas >= since AND ((Mistnost = room AND Opt = '') OR (who <> '' AND (Opt = who OR Kdo = who)))
    ORDER BY Cas, Id LIMIT 1000;
END//

-- The news: the operator's notices, the lines of the room "SYSTEM" to
-- everybody (nobody but the operator writes there). The answers to "/where("
-- are private lines to their askers and reach them through q_chat_since.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_notices(IN since BIGINT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  SELECT Kdo, Co, Cas + 0 AS kdy FROM Chat
    WHERE Cas >= since AND Mistnost = 'SYSTEM' AND Opt = ''
    ORDER BY Cas, Id LIMIT 1000;
END//

-- ---------------------------------------------------------------------------
-- The lobby
-- ---------------------------------------------------------------------------

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_players_in_room(IN room TEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  SELECT Jmeno FROM Players WHERE Stav = 'online' AND Kde = room ORDER BY BilVyher;
END//

-- The open games a player may join: those for anybody and those meant for them.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_open_games(IN who TEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  SELECT JmenoHry, AJmeno, ANaTahu FROM Hry
    WHERE (BJmeno = '' OR BJmeno = who) AND Stav = 'hleda' AND AJmeno <> who ORDER BY PoslCas;
END//

-- A new open game of the player whose key it is (their earlier games go).
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_create_game(IN k TEXT, IN game TEXT,
    IN white TINYINT, IN opponent TEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
proc: BEGIN
  DECLARE who VARCHAR(20) DEFAULT q_player(k);
  IF who IS NULL OR game IS NULL OR CHAR_LENGTH(game) > 20 OR CHAR_LENGTH(opponent) > 20 OR opponent = who
     OR EXISTS (SELECT 1 FROM Hry WHERE JmenoHry = game AND AJmeno <> who)
     OR NOT EXISTS (SELECT 1 FROM Players WHERE Jmeno = who AND Stav = 'online')
     OR (opponent <> '' AND NOT EXISTS (SELECT 1 FROM Players WHERE Jmeno = opponent AND Stav = 'online')) THEN
    SELECT 0 AS hotovo; LEAVE proc;
  END IF;
  DO q_delete_games(who, '', 0);
  INSERT IGNORE INTO Hry VALUES (game, 'hleda', who, IF(white, 1, 0), opponent, 'ZACATEK', CURRENT_TIMESTAMP);
  IF ROW_COUNT() <> 1 THEN SELECT 0 AS hotovo; LEAVE proc; END IF;
  INSERT INTO Partie (JmenoHry, ABily) VALUES (game, IF(white, 1, 0));
  SELECT 1 AS hotovo;
END//

-- The player whose key it is joins an open game meant for them or anybody.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_join_game(IN k TEXT, IN game TEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
proc: BEGIN
  DECLARE who VARCHAR(20) DEFAULT q_player(k);
  DECLARE creator VARCHAR(20);
  SELECT AJmeno INTO creator FROM Hry
    WHERE JmenoHry = game AND Stav = 'hleda' AND (BJmeno = '' OR BJmeno = who) FOR UPDATE;
  IF who IS NULL OR creator IS NULL OR creator = who THEN SELECT 0 AS hotovo; LEAVE proc; END IF;
  UPDATE Players SET Stav = 'hraje', Kde = game WHERE (Jmeno = who OR Jmeno = creator) AND Stav = 'online';
  IF ROW_COUNT() <> 2 THEN
    UPDATE Players SET Stav = 'online' WHERE Jmeno = who AND Stav = 'hraje' AND Kde = game;
    SELECT 0 AS hotovo; LEAVE proc;
  END IF;
  UPDATE Hry SET Stav = 'hraje', BJmeno = who WHERE JmenoHry = game;
  INSERT IGNORE INTO Partie (JmenoHry) VALUES (game);
  DO q_delete_games(who, game, 1);
  SELECT 1 AS hotovo;
END//

-- Whose turn: the creator, the turn value and the opponent of a running game.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_game_turn(IN game TEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  SELECT AJmeno, ANaTahu, BJmeno FROM Hry WHERE JmenoHry = game AND Stav = 'hraje';
END//

-- The same with the last move sent.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_game_turn_move(IN game TEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  SELECT AJmeno, ANaTahu, BJmeno, Tah FROM Hry WHERE JmenoHry = game AND Stav = 'hraje';
END//

-- The two players of a running game.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_game_players(IN game TEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  SELECT AJmeno, BJmeno FROM Hry WHERE JmenoHry = game AND Stav = 'hraje';
END//

-- ---------------------------------------------------------------------------
-- The game
-- ---------------------------------------------------------------------------

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_read_move(IN game TEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  SELECT Tah FROM Hry WHERE JmenoHry = game AND Stav = 'hraje';
END//

-- A move (or "Vzdat", or "Remiza" to take the opponent's draw offer) by the
-- player whose key it is, on their turn in a running game not yet counted.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_send_move(IN k TEXT, IN game TEXT, IN movetext TEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
proc: BEGIN
  DECLARE who VARCHAR(20) DEFAULT q_player(k);
  DECLARE creator VARCHAR(20);
  DECLARE other VARCHAR(20);
  DECLARE turn TINYINT;
  DECLARE offerBy VARCHAR(20);
  DECLARE counted TINYINT;
  SELECT h.AJmeno, h.BJmeno, h.ANaTahu, p.NabidkaOd, COALESCE(p.Zapocteno, 0)
    INTO creator, other, turn, offerBy, counted
    FROM Hry h LEFT JOIN Partie p ON p.JmenoHry = h.JmenoHry
    WHERE h.JmenoHry = game AND h.Stav = 'hraje' FOR UPDATE;
  IF who IS NULL OR creator IS NULL OR counted OR CHAR_LENGTH(movetext) > 10
     OR NOT ((creator = who AND turn = 1) OR (other = who AND turn = 0)) THEN
    SELECT 0 AS hotovo; LEAVE proc;
  END IF;
  SET other = IF(creator = who, other, creator);
  IF movetext = 'Remiza' AND (offerBy IS NULL OR offerBy <> other) THEN SELECT 0 AS hotovo; LEAVE proc; END IF;
  UPDATE Hry SET Tah = movetext, ANaTahu = 1 - turn WHERE JmenoHry = game;
  -- Moving declines the opponent's offer.
  UPDATE Partie SET NabidkaOd = NULL, NabidkaVidena = 0 WHERE JmenoHry = game AND NabidkaOd = other;
  SELECT 1 AS hotovo;
END//

-- The end of a game, told by one of its players. With closing set the
-- player removes the game (its end reached on their board too). Otherwise
-- the player ends it after their own last move: "Vzdat" counts their loss,
-- "Remiza" a draw, any other move their claim of a win (result 1) or a draw
-- (0). Counted once per game, by the colours of its start; both players go
-- back to "online".
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_end_game(IN k TEXT, IN game TEXT,
    IN result INT, IN white TINYINT, IN closing TINYINT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
proc: BEGIN
  DECLARE who VARCHAR(20) DEFAULT q_player(k);
  DECLARE creator VARCHAR(20);
  DECLARE other VARCHAR(20);
  DECLARE turn TINYINT;
  DECLARE lastMove VARCHAR(10);
  DECLARE creatorWhite TINYINT;
  DECLARE counted TINYINT;
  DECLARE whoWhite TINYINT;
  SELECT h.AJmeno, h.BJmeno, h.ANaTahu, h.Tah, p.ABily, COALESCE(p.Zapocteno, 0)
    INTO creator, other, turn, lastMove, creatorWhite, counted
    FROM Hry h LEFT JOIN Partie p ON p.JmenoHry = h.JmenoHry WHERE h.JmenoHry = game FOR UPDATE;
  IF who IS NULL OR creator IS NULL OR (who <> creator AND who <> other) THEN SELECT 0 AS hotovo; LEAVE proc; END IF;
  IF closing THEN
    DELETE FROM Hry WHERE JmenoHry = game;
    SELECT ROW_COUNT() AS hotovo; LEAVE proc;
  END IF;
  SET other = IF(creator = who, other, creator);
  -- Only after the player's own last move, in a running game, once.
  IF counted OR lastMove = 'ZACATEK' OR (creator = who AND turn = 1) OR (creator <> who AND turn = 0)
     OR NOT EXISTS (SELECT 1 FROM Hry WHERE JmenoHry = game AND Stav = 'hraje') THEN
    SELECT 0 AS hotovo; LEAVE proc;
  END IF;
  IF lastMove = 'Vzdat' THEN SET result = -1;
  ELSEIF lastMove = 'Remiza' THEN SET result = 0;
  ELSEIF result NOT IN (0, 1) THEN SELECT 0 AS hotovo; LEAVE proc;
  END IF;
  SET whoWhite = COALESCE(IF(creator = who, creatorWhite, 1 - creatorWhite), IF(white, 1, 0));
  INSERT INTO Partie (JmenoHry, Zapocteno) VALUES (game, 1) ON DUPLICATE KEY UPDATE Zapocteno = 1;
  UPDATE Players SET Stav = 'online' WHERE (Jmeno = who OR Jmeno = other) AND Stav = 'hraje';
  CALL q_count_result(who, whoWhite, result, 1);
  CALL q_count_result(other, 1 - whoWhite, -result, 1);
  SELECT 1 AS hotovo;
END//

-- A draw offer of the player whose key it is, in their running game.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_offer_draw(IN k TEXT, IN game TEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
proc: BEGIN
  DECLARE who VARCHAR(20) DEFAULT q_player(k);
  IF who IS NULL OR NOT EXISTS (SELECT 1 FROM Hry WHERE JmenoHry = game AND Stav = 'hraje'
                                  AND (AJmeno = who OR BJmeno = who)) THEN
    SELECT 0 AS hotovo; LEAVE proc;
  END IF;
  INSERT INTO Partie (JmenoHry, NabidkaOd) VALUES (game, who)
    ON DUPLICATE KEY UPDATE NabidkaVidena = IF(NabidkaOd <=> who, NabidkaVidena, 0), NabidkaOd = who;
  SELECT 1 AS hotovo;
END//

-- 1 when the opponent offers a draw that this player has not been shown yet.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_take_draw_offer(IN k TEXT, IN game TEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE who VARCHAR(20) DEFAULT q_player(k);
  UPDATE Partie p JOIN Hry h ON h.JmenoHry = p.JmenoHry
    SET p.NabidkaVidena = 1
    WHERE p.JmenoHry = game AND p.NabidkaVidena = 0 AND h.Stav = 'hraje'
      AND ((h.AJmeno = who AND p.NabidkaOd = h.BJmeno) OR (h.BJmeno = who AND p.NabidkaOd = h.AJmeno));
  SELECT ROW_COUNT() AS hotovo;
END//

-- ---------------------------------------------------------------------------
-- The ladder: the order is the server's own "Razeni".
-- ---------------------------------------------------------------------------

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_ladder()
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE ordering VARCHAR(255) DEFAULT '0';
  SELECT Hodnota INTO ordering FROM Promenne WHERE Nazev = 'Razeni';
  SET @q_statement = CONCAT('SELECT Jmeno,BilVyher,CerVyher,BilProher,CerProher,Remiz FROM Players ORDER BY (',
                            ordering, ') DESC, Jmeno');
  PREPARE ladder FROM @q_statement;
  EXECUTE ladder;
  DEALLOCATE PREPARE ladder;
END//

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_rank(IN who TEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE ordering VARCHAR(255) DEFAULT '0';
  SELECT Hodnota INTO ordering FROM Promenne WHERE Nazev = 'Razeni';
  SET @q_statement = CONCAT('SELECT COUNT(*)+1 AS poradi FROM Players WHERE (', ordering,
                            ') > (SELECT (', ordering, ') FROM Players WHERE Jmeno=?)');
  SET @q_who = who;
  PREPARE rank FROM @q_statement;
  EXECUTE rank USING @q_who;
  DEALLOCATE PREPARE rank;
END//

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_counters(IN who TEXT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  SELECT BilVyher, CerVyher, BilProher, CerProher, Remiz FROM Players WHERE Jmeno = who;
END//

-- ---------------------------------------------------------------------------
-- Housekeeping, run by the server itself every 30 s.
-- ---------------------------------------------------------------------------

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_housekeeping()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  UPDATE Players SET Stav = 'offline'
    WHERE Stav IN ('online', 'hraje') AND PoslCas <= CURRENT_TIMESTAMP - INTERVAL 10 MINUTE;
  DELETE r FROM Relace r JOIN Players p ON p.Jmeno = r.Jmeno WHERE p.Stav = 'offline';
  DELETE FROM Chat WHERE Cas <= CURRENT_TIMESTAMP - INTERVAL 24 HOUR AND Mistnost <> 'SYSTEM';
  DELETE FROM Hry WHERE PoslCas <= CURRENT_TIMESTAMP - INTERVAL 11 MINUTE;
  DELETE FROM Players WHERE BilVyher = 0 AND BilProher = 0 AND CerVyher = 0 AND CerProher = 0 AND Remiz = 0
    AND PoslCas <= CURRENT_TIMESTAMP - INTERVAL 30 HOUR;
  DELETE h FROM Hesla h LEFT JOIN Players p ON p.Jmeno = h.Jmeno WHERE p.Jmeno IS NULL;
  DELETE r FROM Relace r LEFT JOIN Players p ON p.Jmeno = r.Jmeno WHERE p.Jmeno IS NULL;
END//

CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' EVENT q_housekeeping_event
  ON SCHEDULE EVERY 30 SECOND
  DO CALL q_housekeeping()//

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
  -- Nobody holds a session key yet: everybody logs in again.
  UPDATE Players SET Stav = 'offline' WHERE Stav <> 'offline' AND Jmeno NOT IN (SELECT Jmeno FROM Relace);
END//

DELIMITER ;

CALL q_make_secure();
REPLACE INTO Promenne VALUES ('Rezim', 'secure');
