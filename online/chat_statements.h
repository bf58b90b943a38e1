// The statements of the chat and of the players' rooms. The values of users
// and rows are parameters ('?').
#pragma once

namespace quorvine::sql {

// The lines of a room since a moment, with the private lines to and from
// one player: position, room, name, name.
inline constexpr const char* ChatLinesSince =
    R"(SELECT Kdo,Co FROM Chat WHERE Cas >= ? AND ((Mistnost=? AND Opt="") OR Opt=? OR Kdo=?) ORDER BY Cas LIMIT 1000;)";
// The time (a number, year first) of the 1000th line that ChatLinesSince
// reads with the same values: run only when a page came back full.
inline constexpr const char* ChatLinesTimeOfLast =
    R"(SELECT Cas + 0 FROM Chat WHERE Cas >= ? AND ((Mistnost=? AND Opt="") OR Opt=? OR Kdo=?) ORDER BY Cas LIMIT 999,1;)";
// The operator's notices for the news box since a moment: the lines of the
// room "SYSTEM" to everybody (nobody else writes there; the answers to
// "/where(" are private lines to their askers). Position.
inline constexpr const char* NoticesSince =
    R"(SELECT Kdo,Co FROM Chat WHERE Cas >= ? AND Mistnost="SYSTEM" AND Opt="" ORDER BY Cas LIMIT 1000;)";
inline constexpr const char* NoticesTimeOfLast =
    R"(SELECT Cas + 0 FROM Chat WHERE Cas >= ? AND Mistnost="SYSTEM" AND Opt="" ORDER BY Cas LIMIT 999,1;)";
// The most lines one of the statements above reads.
inline constexpr int ChatPageRows = 1000;
// The server's time as one number, year first: the position of the next fetch.
inline constexpr const char* ServerTime = "SELECT CURRENT_TIMESTAMP + 0;";
// room, name
inline constexpr const char* SetPlayerRoom = "UPDATE Players SET Kde=? WHERE Jmeno=?;";

// One chat line, stamped with the server's time: room, addressee ("" for
// the whole room), sender, text.
inline constexpr const char* PostChatLine = "INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,?,?,?,?);";
// name: where the player is (a room, or the game being played)
inline constexpr const char* PlayerRoom = "SELECT Kde FROM Players WHERE Jmeno=?;";

}  // namespace quorvine::sql

namespace quorvine {
// The sender of the notices in the room "SYSTEM" and of the answers to
// "/where("; no account may have this name.
inline constexpr const char* SystemSender = "SYSTEM";
// The longest room and player name the server keeps (the widths of
// Players.Kde and Chat.Mistnost, and of the name columns, in schema.sql).
inline constexpr int MaxRoomLength = 40;
inline constexpr int MaxNameLength = 20;
}  // namespace quorvine
