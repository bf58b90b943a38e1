// The calls of a secure server's procedures (online/secure.sql). Every call
// answers rows: those read, or one row with the count of what it did (0 when
// the server refused). "key" is the session key that logging in gave. The
// first four of the accounts' calls and Notices are the game's account's
// (Gateway.dat); every other call runs on the session's own account.
#pragma once

namespace quorvine::sql::secure {

// The server's mode: the row "Rezim" of Promenne, readable in both modes.
inline constexpr const char* ServerMode = R"(SELECT Hodnota FROM Promenne WHERE Nazev="Rezim";)";
inline constexpr const char* SecureMode = "secure";

// --- accounts and presence ---------------------------------------------------
// name: the account's salt and limits; no row for an unknown name
inline constexpr const char* PasswordParams = "CALL q_password_params(?);";
// name, derived key, room: the session key, the session's database account
// and its role (the key is the account's password), "" when refused
inline constexpr const char* Login = "CALL q_login(?,?,?);";
// name, salt and limits, derived key, room: as Login
inline constexpr const char* Register = "CALL q_register(?,?,?,?);";
// key, white
inline constexpr const char* Logout = "CALL q_logout(?,?);";
// key
inline constexpr const char* LastSeen = "CALL q_last_seen(?);";
inline constexpr const char* BackOnline = "CALL q_back_online(?);";
// name
inline constexpr const char* PlayerState = "CALL q_player_state(?);";

// --- chat and rooms ------------------------------------------------------------
// key, room
inline constexpr const char* SetRoom = "CALL q_set_room(?,?);";
// name
inline constexpr const char* PlayerRoom = "CALL q_player_room(?);";
// key, room, addressee, text
inline constexpr const char* PostChat = "CALL q_post_chat(?,?,?,?);";
// key, asked name, room: the server answers "/where(" itself
inline constexpr const char* Where = "CALL q_where(?,?,?);";
// key, position, room
inline constexpr const char* ChatSince = "CALL q_chat_since(?,?,?);";
// position: the notices and the server's answers
inline constexpr const char* Notices = "CALL q_notices(?);";

// --- the lobby -------------------------------------------------------------------
// room
inline constexpr const char* PlayersInRoom = "CALL q_players_in_room(?);";
// name
inline constexpr const char* OpenGames = "CALL q_open_games(?);";
// key, game, white, opponent
inline constexpr const char* CreateGame = "CALL q_create_game(?,?,?,?);";
// key, game
inline constexpr const char* JoinGame = "CALL q_join_game(?,?);";
// game
inline constexpr const char* GameTurn = "CALL q_game_turn(?);";
inline constexpr const char* GameTurnAndMove = "CALL q_game_turn_move(?);";
inline constexpr const char* GamePlayers = "CALL q_game_players(?);";

// --- the game ----------------------------------------------------------------------
// game
inline constexpr const char* ReadMove = "CALL q_read_move(?);";
// key, game, move text
inline constexpr const char* SendMove = "CALL q_send_move(?,?,?);";
// key, game, result (1, 0, -1), white, closing
inline constexpr const char* EndGame = "CALL q_end_game(?,?,?,?,?);";
// key, game
inline constexpr const char* OfferDraw = "CALL q_offer_draw(?,?);";
inline constexpr const char* TakeDrawOffer = "CALL q_take_draw_offer(?,?);";

// --- the ladder ------------------------------------------------------------------------
inline constexpr const char* Ladder = "CALL q_ladder();";
// name
inline constexpr const char* Rank = "CALL q_rank(?);";
inline constexpr const char* Counters = "CALL q_counters(?);";

}  // namespace quorvine::sql::secure
