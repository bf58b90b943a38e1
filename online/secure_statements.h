// The calls of a secure server's procedures (online/secure.sql). Every call
// answers rows: those read, or one row with the count of what it did (0 when
// the server refused). "key" is the session key that logging in gave. The
// first five of the accounts' calls and Notices are the game's account's
// (Gateway.dat), and Variable is both its and the session's; every other
// call runs on the session's own account.
//
// Each call's answer columns are named after the arrow ("→"); the names are
// part of the calls, so an answer may be read by name.
//
// Every call that writes ends with a request id ("id"): 32 lowercase hex
// digits (NewRequestId, online/request_id.h), one per action. Repeating an
// action whose answer was lost with the same id gets the first try's answer,
// and the server does nothing twice. An id of any other form is refused.
#pragma once

namespace quorvine::sql::secure {

// The server's mode: the row "Rezim" of Promenne.
inline constexpr const char* ModeVariable = "Rezim";
inline constexpr const char* SecureMode = "secure";
// Whether the server offers Variable: a secure server shows its callers the
// procedures they may call (information_schema), an open one has none. A
// program that does not know the mode yet asks this first, as it is refused
// in neither mode; then it reads "Rezim" through Variable, or through the
// open statement.
// → Procedury
inline constexpr const char* VariableOffered =
    "SELECT COUNT(*) AS Procedury FROM information_schema.ROUTINES "
    "WHERE ROUTINE_SCHEMA=DATABASE() AND ROUTINE_NAME='q_variable';";
// name → Hodnota: a server variable (a row of Promenne); no row when there
// is none. The only way to them: the callers read no table, and so can lock
// none.
inline constexpr const char* Variable = "CALL q_variable(?);";

// --- accounts and presence ---------------------------------------------------
// name → Parametry: the account's salt and limits; no row for an unknown
// name; "" for an account of the open days (turned secure from an open
// server), whose first login is UpgradeLogin
inline constexpr const char* PasswordParams = "CALL q_password_params(?);";
// name, derived key, room, id → Klic, Konto, Role: the session key, the
// session's database account and its role (the key is the account's
// password), all "" when refused. Repeated with the same id and key while
// the session it made lives (its answer was lost), it ends that session and
// answers a fresh one.
inline constexpr const char* Login = "CALL q_login(?,?,?,?);";
// name, salt and limits, derived key, room, id → Klic, Konto, Role: as
// Login. Repeated with the same salt and limits, key and id after it took
// effect, it logs in as Login does.
inline constexpr const char* Register = "CALL q_register(?,?,?,?,?);";
// name, password, new salt and limits, the key derived with them, room, id
// → Klic, Konto, Role: as Login, for an account of the open days. The
// server's referee checks the password against the account's old hash; the
// right one gives the account these salt, limits and key. Sent only over an
// encrypted connection or to this machine, and only when the server has a
// referee (RefereeVariable). Repeated with the same salt and limits, key
// and id after it took effect, it logs in as Login does.
inline constexpr const char* UpgradeLogin = "CALL q_upgrade_login(?,?,?,?,?,?);";
// The row of Promenne that says whether the server checks the passwords of
// the open days itself: RefereeOnServer when it has the referee plugin.
inline constexpr const char* RefereeVariable = "Rozhodci";
inline constexpr const char* RefereeOnServer = "server";
// key, white, id → Pocet
inline constexpr const char* Logout = "CALL q_logout(?,?,?);";
// key → Pocet (no id: seeing the player again is harmless)
inline constexpr const char* LastSeen = "CALL q_last_seen(?);";
// The column of its answer that says whether the session still exists.
inline constexpr const char* SessionValidColumn = "Platna";
// key, id → Pocet
inline constexpr const char* BackOnline = "CALL q_back_online(?,?);";
// name → Stav
inline constexpr const char* PlayerState = "CALL q_player_state(?);";

// --- chat and rooms ------------------------------------------------------------
// key, room, id → Pocet
inline constexpr const char* SetRoom = "CALL q_set_room(?,?,?);";
// name → Kde
inline constexpr const char* PlayerRoom = "CALL q_player_room(?);";
// key, room, addressee, text, id → Pocet
inline constexpr const char* PostChat = "CALL q_post_chat(?,?,?,?,?);";
// key, asked name, room, id → Pocet: the server answers "/where(" itself
inline constexpr const char* Where = "CALL q_where(?,?,?,?);";
// key, position, room → Kdo, Co, Kdy (the line's time as a position)
inline constexpr const char* ChatSince = "CALL q_chat_since(?,?,?);";
// position → Kdo, Co, Kdy: the notices and the server's answers
inline constexpr const char* Notices = "CALL q_notices(?);";

// --- the lobby -------------------------------------------------------------------
// room → Jmeno
inline constexpr const char* PlayersInRoom = "CALL q_players_in_room(?);";
// name → JmenoHry, AJmeno, ANaTahu, Tempo, Pridavek (the time control in
// seconds; Tempo NULL: no clock)
inline constexpr const char* OpenGames = "CALL q_open_games(?);";
// key, game, white, opponent, id → Pocet
inline constexpr const char* CreateGame = "CALL q_create_game(?,?,?,?,?);";
// key, game, white, opponent, seconds, increment, id → Pocet
inline constexpr const char* CreateTimedGame = "CALL q_create_timed_game(?,?,?,?,?,?,?);";
// key, game, id → Pocet
inline constexpr const char* JoinGame = "CALL q_join_game(?,?,?);";
// game → AJmeno, ANaTahu, BJmeno
inline constexpr const char* GameTurn = "CALL q_game_turn(?);";
// game → AJmeno, ANaTahu, BJmeno, Tah
inline constexpr const char* GameTurnAndMove = "CALL q_game_turn_move(?);";
// game → AJmeno, BJmeno
inline constexpr const char* GamePlayers = "CALL q_game_players(?);";

// --- the game ----------------------------------------------------------------------
// game → Tah
inline constexpr const char* ReadMove = "CALL q_read_move(?);";
// key, game, move text, id → Pocet
inline constexpr const char* SendMove = "CALL q_send_move(?,?,?,?);";
// key, game, result (1, 0, -1), white, closing, id → Pocet
inline constexpr const char* EndGame = "CALL q_end_game(?,?,?,?,?,?);";
// game → Tempo, Pridavek, Bily, Cerny, BilyNaTahu, Bezi, PadlBily: the clock
// now by colour (the times left in ms), after ending the game when a time
// ran out; no row without a clock
inline constexpr const char* GameClock = "CALL q_game_clock(?);";
// key, game, id → Pocet
inline constexpr const char* OfferDraw = "CALL q_offer_draw(?,?,?);";
inline constexpr const char* TakeDrawOffer = "CALL q_take_draw_offer(?,?,?);";

// --- the ladder ------------------------------------------------------------------------
// → Jmeno, BilVyher, CerVyher, BilProher, CerProher, Remiz
inline constexpr const char* Ladder = "CALL q_ladder();";
// name → Poradi
inline constexpr const char* Rank = "CALL q_rank(?);";
// name → BilVyher, CerVyher, BilProher, CerProher, Remiz
inline constexpr const char* Counters = "CALL q_counters(?);";

}  // namespace quorvine::sql::secure
