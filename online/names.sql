-- Names that cannot pass for others: the server's own check of a new
-- account's name, loaded after secure.sql by scripts/db-setup.sh --mode
-- secure, which then sends the rows of Podoby (quorvine-gateway name-data,
-- from ICU's data) and CALL q_note_all_names() to record the skeleton of
-- every account already there. Loading all of it again changes nothing.
--
-- A name is refused when it is empty, longer than 20 characters, holds a
-- character that shows as nothing or as something else (controls, format
-- characters, separators other than the plain space, private-use and
-- unassigned code points, default-ignorable ones such as fillers, joiners
-- and variation selectors, the blank braille cell, and compatibility
-- characters such as full-width letters, ligatures and superscripts, which
-- ICU's confusables leave to compatibility normalisation, so that their
-- skeletons would not meet those of the letters they show), starts or ends with a
-- space or holds two in a row, holds ": " or ends with ":" (a chat line
-- shows "name: text"; the same holds for the name's skeleton, so that a
-- full-width colon does not pass), or looks like an account that exists or
-- like "SYSTEM": its skeleton equals theirs.
--
-- The skeleton is ICU's (Unicode's confusable "skeleton": decomposition,
-- each code point replaced by its prototype, decomposition again), taken
-- character by character: q_skeleton joins the skeletons of the name's
-- characters. ICU decomposes the whole string, which reorders combining
-- marks across characters when they are not in canonical order ("é" then a
-- dot below decomposes to e, dot, acute); joined single skeletons keep the
-- order. The two agree whenever no such reordering happens, so a name whose
-- marks would be reordered (a mark of a lower combining class right after
-- one of a higher class, in the decompositions or in the skeletons) is
-- refused: every name accepted has exactly ICU's skeleton of the string.
-- Skeletons keep letter case, as ICU's do: "ALICE" is not "alice" (they do
-- not look alike), while "аlice" with a Cyrillic "а" is.
--
-- All of it runs with the rights of 'quorvine_owner'@'localhost' and none of
-- it is granted to the game's account: q_register calls q_name_refused and
-- q_note_name, the housekeeping q_forget_names.

-- What a character looks like. Each row covers the code points Od..Do: a
-- run of forbidden ones (Zakazany 1), or one allowed code point that is not
-- its own skeleton or that carries a combining class. A code point without a
-- row is allowed and stands for itself.
CREATE TABLE IF NOT EXISTS Podoby (
  Od INT UNSIGNED NOT NULL,                   -- first code point
  Do INT UNSIGNED NOT NULL,                   -- last code point
  Zakazany TINYINT NOT NULL,                  -- 1: a name may not hold these
  -- the skeleton of the one code point; NULL: itself
  Kostra VARCHAR(24) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NULL,
  -- canonical combining classes of the first and last code point of its
  -- decomposition (NFD) and of its skeleton
  NfdZacatek TINYINT UNSIGNED NOT NULL,
  NfdKonec TINYINT UNSIGNED NOT NULL,
  KostraZacatek TINYINT UNSIGNED NOT NULL,
  KostraKonec TINYINT UNSIGNED NOT NULL,
  PRIMARY KEY (Od)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- The skeleton of every account, and of "SYSTEM" (the sender of the notices,
-- which no account may resemble). Two accounts made before this check may
-- share a skeleton: both keep their rows.
CREATE TABLE IF NOT EXISTS Kostry (
  Kostra VARCHAR(480) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NOT NULL,
  Jmeno VARCHAR(20) NOT NULL,
  PRIMARY KEY (Kostra, Jmeno),
  KEY SkeletonOfName (Jmeno)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

DELIMITER //

-- Reads a name character by character, one key read of Podoby each: its
-- skeleton, and fit 0 when it holds a forbidden character or marks out of
-- canonical order. Text over 20 characters has no skeleton (NULL, fit 0).
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_read_name(IN name TEXT,
    OUT skeleton VARCHAR(480) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin, OUT fit TINYINT)
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE i INT DEFAULT 1;
  DECLARE n INT DEFAULT CHAR_LENGTH(name);
  DECLARE ch VARCHAR(1) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin;
  DECLARE code INT UNSIGNED;
  DECLARE rowFrom, rowTo INT UNSIGNED;
  DECLARE rowForbidden TINYINT;
  DECLARE rowSkeleton VARCHAR(24) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin;
  DECLARE nfdFirst, nfdLast, skeletonFirst, skeletonLast INT;
  DECLARE nfdBefore, skeletonBefore INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET rowFrom = NULL;
  SET skeleton = NULL, fit = 0;
  IF name IS NOT NULL AND n <= 20 THEN
    SET skeleton = '', fit = 1;
    WHILE i <= n DO
      SET ch = SUBSTRING(name, i, 1);
      SET code = ORD(CONVERT(ch USING utf32));
      SET rowFrom = NULL;
      SELECT Od, Do, Zakazany, Kostra, NfdZacatek, NfdKonec, KostraZacatek, KostraKonec
        INTO rowFrom, rowTo, rowForbidden, rowSkeleton, nfdFirst, nfdLast, skeletonFirst, skeletonLast
        FROM Podoby WHERE Od <= code ORDER BY Od DESC LIMIT 1;
      IF rowFrom IS NULL OR rowTo < code THEN
        SET rowForbidden = 0, rowSkeleton = NULL, nfdFirst = 0, nfdLast = 0, skeletonFirst = 0, skeletonLast = 0;
      END IF;
      IF rowForbidden = 1
         OR (nfdFirst > 0 AND nfdBefore > nfdFirst)
         OR (skeletonFirst > 0 AND skeletonBefore > skeletonFirst) THEN
        SET fit = 0;
      END IF;
      SET skeleton = CONCAT(skeleton, COALESCE(rowSkeleton, ch));
      SET nfdBefore = nfdLast;
      -- A character whose skeleton is empty leaves the marks before it
      -- next to those after it.
      IF rowSkeleton IS NULL OR CHAR_LENGTH(rowSkeleton) > 0 THEN SET skeletonBefore = skeletonLast; END IF;
      SET i = i + 1;
    END WHILE;
  END IF;
END//

-- The skeleton of a name: the skeletons of its characters, joined (see the
-- top of this file); NULL for NULL or text over 20 characters.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_skeleton(name TEXT)
  RETURNS VARCHAR(480) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE skeleton VARCHAR(480) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin;
  DECLARE fit TINYINT;
  CALL q_read_name(name, skeleton, fit);
  RETURN skeleton;
END//

-- 1 when name may not become a new account (the rules at the top of this
-- file), else 0. At most 20 key reads of Podoby, one of Kostry, one of
-- Players.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_name_refused(name TEXT) RETURNS TINYINT
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE skeleton VARCHAR(480) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin;
  DECLARE fit TINYINT;
  IF name IS NULL OR CHAR_LENGTH(name) = 0 OR CHAR_LENGTH(name) > 20 THEN RETURN 1; END IF;
  CALL q_read_name(name, skeleton, fit);
  IF fit = 0 THEN RETURN 1; END IF;
  -- Spaces and colons, in the name and in its skeleton (the text compared
  -- byte by byte: the columns' collation pads with spaces).
  IF BINARY name LIKE BINARY ' %' OR BINARY name LIKE BINARY '% ' OR INSTR(BINARY name, BINARY '  ') > 0
     OR INSTR(BINARY name, BINARY ': ') > 0 OR BINARY name LIKE BINARY '%:'
     OR INSTR(BINARY skeleton, BINARY ': ') > 0 OR BINARY skeleton LIKE BINARY '%:' THEN
    RETURN 1;
  END IF;
  IF EXISTS (SELECT 1 FROM Kostry WHERE Kostra = skeleton) OR EXISTS (SELECT 1 FROM Players WHERE Jmeno = name) THEN
    RETURN 1;
  END IF;
  RETURN 0;
END//

-- Records the skeleton of a newly registered account.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_note_name(IN name TEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  IF name IS NOT NULL AND CHAR_LENGTH(name) BETWEEN 1 AND 20 THEN
    INSERT IGNORE INTO Kostry VALUES (q_skeleton(name), name);
  END IF;
END//

-- Forgets the skeletons of accounts that are gone; "SYSTEM" stays.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_forget_names()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DELETE FROM Kostry
    WHERE BINARY Jmeno <> BINARY 'SYSTEM' AND NOT EXISTS (SELECT 1 FROM Players WHERE Players.Jmeno = Kostry.Jmeno);
END//

-- The skeletons of every account and of "SYSTEM", after new rows of Podoby:
-- adds the missing ones, drops those that the new rows changed, forgets
-- those of accounts that are gone.
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_note_all_names()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  INSERT IGNORE INTO Kostry SELECT q_skeleton(Jmeno), Jmeno FROM Players;
  INSERT IGNORE INTO Kostry VALUES (q_skeleton('SYSTEM'), 'SYSTEM');
  DELETE FROM Kostry WHERE Kostra <> q_skeleton(Jmeno);
  CALL q_forget_names();
END//

DELIMITER ;
