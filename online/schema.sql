-- The shared database of online play: four tables and the server variables
-- a fresh installation needs. Loading it again changes nothing that is
-- already there.
--
-- Texts are utf8mb4 with binary comparison, so names, rooms and chat lines
-- compare exactly as the program compares them itself (case included).
--
-- The same script serves a single server and a Galera cluster (loaded on
-- any one node, it reaches all of them): every table is InnoDB with a
-- primary key, since a cluster replicates rows by their key, and nothing
-- here is of the kinds a cluster does not replicate (other engines, table
-- locks, statements that depend on the node they run on).

CREATE TABLE IF NOT EXISTS Players (
  Jmeno VARCHAR(20) NOT NULL,                 -- account name (typed: at most 15)
  Heslo VARCHAR(128) NOT NULL,                -- salted Argon2id hash of the password
  Stav VARCHAR(10) NOT NULL,                  -- "offline", "online" or "hraje"
  Kde VARCHAR(40) NOT NULL,                   -- chat room, or the game being played
  PoslCas TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,  -- last seen
  BilVyher INT NOT NULL DEFAULT 0,
  CerVyher INT NOT NULL DEFAULT 0,
  BilProher INT NOT NULL DEFAULT 0,
  CerProher INT NOT NULL DEFAULT 0,
  Remiz INT NOT NULL DEFAULT 0,
  PRIMARY KEY (Jmeno),
  KEY PlayersStale (Stav, PoslCas),           -- housekeeping: online players not seen for 10 minutes
  KEY PlayersNeverPlayed (BilVyher, BilProher, CerVyher, CerProher, Remiz, PoslCas),  -- housekeeping: purge after 30 hours
  KEY PlayersInRoom (Stav, Kde, BilVyher)     -- players online in a room, in list order
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

CREATE TABLE IF NOT EXISTS Hry (
  JmenoHry VARCHAR(20) NOT NULL,              -- game name
  Stav VARCHAR(10) NOT NULL,                  -- "hleda" or "hraje"
  AJmeno VARCHAR(20) NOT NULL,                -- creator
  ANaTahu TINYINT NOT NULL,                   -- 1: the creator's turn, 0: the opponent's
  BJmeno VARCHAR(20) NOT NULL,                -- invited player or opponent, "" for anybody
  Tah VARCHAR(10) NOT NULL,                   -- last move sent, "ZACATEK", "Vzdat"
  -- Renewed by the server with every change of the row, so that a game goes
  -- 11 minutes after its last move, not 11 minutes after its creation.
  PoslCas TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (JmenoHry),
  KEY GamesOfCreator (AJmeno),                -- a player's games as creator
  KEY GamesOfOpponent (BJmeno, Stav),         -- a player's games as opponent; open games for a player
  KEY GamesByAge (Stav, PoslCas),             -- open games, oldest first
  KEY GamesLastChange (PoslCas)               -- housekeeping: gone 11 minutes after the last change
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

CREATE TABLE IF NOT EXISTS Chat (
  Cas TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,  -- when the line was written
  Mistnost VARCHAR(40) NOT NULL,              -- room; "SYSTEM" holds the notices
  Opt VARCHAR(20) NOT NULL,                   -- addressee of a private line, "" for the room
  Kdo VARCHAR(20) NOT NULL,                   -- sender
  Co VARCHAR(1000) NOT NULL,                  -- the line
  -- The row's key, which a cluster needs. Invisible: lines are inserted by
  -- position (five values), and SELECT * shows the five columns only.
  Id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT INVISIBLE,
  PRIMARY KEY (Id),
  -- The fetch of new lines reads them by time; the first fetch, from the
  -- beginning, and the taking of draw offers read a room's lines and one
  -- player's lines through the other three keys instead of every line.
  KEY ChatByTime (Cas, Mistnost),             -- lines since a moment; housekeeping after 24 hours
  KEY ChatOfRoom (Mistnost, Opt, Cas),        -- a room's lines, to all or to one player
  KEY ChatToPlayer (Opt, Cas),                -- private lines to a player
  KEY ChatFromPlayer (Kdo, Cas)               -- a player's own lines
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- Databases made before these keys existed get them here. The housekeeping
-- statements read only the rows they change through them: a scan of every
-- account or chat line would lock those rows against every other client.
-- The figures behind them are in DESIGN.md (the load of many players).
ALTER TABLE Players
  ADD KEY IF NOT EXISTS PlayersStale (Stav, PoslCas),
  ADD KEY IF NOT EXISTS PlayersNeverPlayed (BilVyher, BilProher, CerVyher, CerProher, Remiz, PoslCas),
  DROP KEY IF EXISTS PlayersLastSeen;
ALTER TABLE Chat
  ADD COLUMN IF NOT EXISTS Id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT INVISIBLE PRIMARY KEY,
  ADD KEY IF NOT EXISTS ChatOfRoom (Mistnost, Opt, Cas),
  ADD KEY IF NOT EXISTS ChatToPlayer (Opt, Cas),
  ADD KEY IF NOT EXISTS ChatFromPlayer (Kdo, Cas);

CREATE TABLE IF NOT EXISTS Promenne (
  Nazev VARCHAR(20) NOT NULL,                 -- variable name
  Hodnota VARCHAR(255) NOT NULL,              -- its value
  PRIMARY KEY (Nazev)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

INSERT IGNORE INTO Promenne VALUES
  ('Stav', 'Zapnuto'),
  ('Verze', '3.0.0'),
  ('Razeni', '(BilVyher+CerVyher)*3+Remiz-(BilProher+CerProher)'),
  ('CenyIkonek', '5,15,30,50,75');
