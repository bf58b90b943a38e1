// The statements of the lobby and of the game between two clients. The
// values of users and rows are parameters ('?'); the game row's columns in
// their order are JmenoHry, Stav, AJmeno, ANaTahu, BJmeno, Tah, PoslCas.
#pragma once

namespace quorvine::sql {

// --- the lobby ---------------------------------------------------------------
// game, creator: the name is taken by another player's game (the
// creator's own earlier game is replaced below)
inline constexpr const char* GameByName = "SELECT JmenoHry FROM Hry WHERE JmenoHry=? AND AJmeno<>?;";
// creator, opponent
inline constexpr const char* StatesOfTwo = "SELECT Stav FROM Players WHERE Jmeno=? OR Jmeno=?;";
// game, creator, colour value, opponent
inline constexpr const char* CreateGame = R"(INSERT INTO Hry VALUES (?,"hleda",?,?,?,"ZACATEK",CURRENT_TIMESTAMP);)";
// game
inline constexpr const char* GameSides = "SELECT AJmeno,BJmeno FROM Hry WHERE JmenoHry=?;";
// game, joiner, other
inline constexpr const char* PlayersToGame =
    R"(UPDATE Players SET Stav="hraje",Kde=? WHERE (Jmeno=? OR Jmeno=?) AND Stav="online";)";
// joiner, game, joiner
inline constexpr const char* TakeGame =
    R"(UPDATE Hry SET Stav="hraje",BJmeno=? WHERE JmenoHry=? AND Stav="hleda" AND (BJmeno=? OR BJmeno="");)";
// joiner, other
inline constexpr const char* PlayersBackOnline = R"(UPDATE Players SET Stav="online" WHERE Jmeno=? OR Jmeno=?;)";
// name, game, game, name, name: a player whose join failed after its row
// was set to the game goes back to "online", unless that game is really
// running with it.
inline constexpr const char* ReleaseLoser =
    R"(UPDATE Players SET Stav="online" WHERE Jmeno=? AND Stav="hraje" AND Kde=? AND NOT EXISTS )"
    R"((SELECT 1 FROM Hry WHERE JmenoHry=? AND Stav="hraje" AND (AJmeno=? OR BJmeno=?));)";
// game
inline constexpr const char* RunningGameTurn =
    R"(SELECT AJmeno,ANaTahu,BJmeno FROM Hry WHERE JmenoHry=? AND Stav="hraje";)";
// game: the turn and the last move, for a move whose first try got no answer
inline constexpr const char* RunningGameTurnAndMove =
    R"(SELECT AJmeno,ANaTahu,BJmeno,Tah FROM Hry WHERE JmenoHry=? AND Stav="hraje";)";
// room
inline constexpr const char* PlayersInRoom =
    R"(SELECT Jmeno FROM Players WHERE Stav="online" AND Kde=? ORDER BY BilVyher;)";
// player, player
inline constexpr const char* OpenGamesFor =
    R"(SELECT JmenoHry,AJmeno,ANaTahu FROM Hry WHERE (BJmeno="" OR BJmeno=?) AND Stav="hleda" AND AJmeno<>? )"
    R"(ORDER BY PoslCas;)";

// --- the game ----------------------------------------------------------------
// move text, new turn value, game
inline constexpr const char* WriteMove = "UPDATE Hry SET Tah=?,ANaTahu=? WHERE JmenoHry=?;";
// game
inline constexpr const char* ReadMove = R"(SELECT Tah FROM Hry WHERE JmenoHry=? AND Stav="hraje";)";
// name
inline constexpr const char* PlayerState = "SELECT Stav FROM Players WHERE Jmeno=?;";
// game
inline constexpr const char* RunningGamePlayers = R"(SELECT AJmeno,BJmeno FROM Hry WHERE JmenoHry=? AND Stav="hraje";)";
// game
inline constexpr const char* DeleteGame = "DELETE FROM Hry WHERE JmenoHry=?;";
// name: a player whose game vanished goes back to the lobby
inline constexpr const char* PlayerBackOnline = R"(UPDATE Players SET Stav="online" WHERE Jmeno=? AND Stav="hraje";)";
// name: one result, counted in one statement
inline constexpr const char* AddResult[] = {
    "UPDATE Players SET Remiz=Remiz+1 WHERE Jmeno=?;",         "UPDATE Players SET BilVyher=BilVyher+1 WHERE Jmeno=?;",
    "UPDATE Players SET BilProher=BilProher+1 WHERE Jmeno=?;", "UPDATE Players SET CerVyher=CerVyher+1 WHERE Jmeno=?;",
    "UPDATE Players SET CerProher=CerProher+1 WHERE Jmeno=?;",
};
// A draw offer is a private line of the game's room from the player who
// offers to the opponent. game, opponent, sender, DrawOfferText
inline constexpr const char* PostDrawOffer = "INSERT INTO Chat VALUES (CURRENT_TIMESTAMP,?,?,?,?);";
// game, me, opponent, DrawOfferText, the game's start (server time as one
// number): takes the offers the opponent made to me during this game; lines
// of anybody else, or from before the game, are no offers.
inline constexpr const char* TakeDrawOffers =
    "DELETE FROM Chat WHERE Mistnost=? AND Opt=? AND Kdo=? AND Co=? AND Cas>=?;";

}  // namespace quorvine::sql
