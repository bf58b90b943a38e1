-- Which new account names are allowed (loaded after secure.sql).
DELIMITER //
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' FUNCTION q_name_refused(who TEXT) RETURNS TINYINT
  READS SQL DATA SQL SECURITY DEFINER
BEGIN
  RETURN who IS NULL OR who = '' OR CHAR_LENGTH(who) > 20 OR who = 'SYSTEM' OR who LIKE ' %' OR who LIKE '% '
      OR who LIKE '%  %' OR who LIKE '%: %' OR who REGEXP '[[:cntrl:]]';
END//
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_note_name(IN who TEXT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
END//
CREATE OR REPLACE DEFINER='quorvine_owner'@'localhost' PROCEDURE q_forget_names()
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
END//
DELIMITER ;
