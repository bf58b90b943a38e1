// The statements of the chat and of the players' rooms. The values of users
// and rows are parameters ('?').
#pragma once

namespace quorvine::sql {

// The lines of a room since a moment, with the private lines to and from
// one player: position, room, name, name.
inline constexpr const char* ChatLinesSince =
    R"(SELECT Kdo,Co FROM Chat WHERE Cas >= ? AND ((Mistnost=? AND Opt="") OR Opt=? OR Kdo=?) ORDER BY Cas LIMIT 1000;)";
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
