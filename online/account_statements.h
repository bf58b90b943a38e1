// The statements of logging in and out, presence and housekeeping. The
// values of users and rows are parameters ('?'); the housekeeping statements
// have none and are sent exactly as they stand.
#pragma once

namespace quorvine::sql {

// name: a server variable, the row of Promenne → Hodnota
inline constexpr const char* ServerVariable = "SELECT Hodnota FROM Promenne WHERE Nazev=?;";
inline constexpr const char* StoredHash = "SELECT Heslo FROM Players WHERE Jmeno=?;";
// room, name, stored hash
inline constexpr const char* LoginUpdate =
    R"(UPDATE Players SET Stav="online",Kde=? WHERE Jmeno=? AND Heslo=? AND Stav="offline";)";
// name, hash, room; PoslCas and the five counters 0
inline constexpr const char* Register = R"(INSERT INTO Players VALUES (?,?,"online",?,0,0,0,0,0,0);)";
// name, stored hash
inline constexpr const char* LogoutUpdate = R"(UPDATE Players SET Stav="offline" WHERE Jmeno=? AND Heslo=?;)";
// count, name: the losses of abandoned running games, in one statement
inline constexpr const char* AddWhiteLosses = "UPDATE Players SET BilProher=BilProher+? WHERE Jmeno=?;";
inline constexpr const char* AddBlackLosses = "UPDATE Players SET CerProher=CerProher+? WHERE Jmeno=?;";
// kept game, name (, name)
inline constexpr const char* DeleteRunningAsCreator =
    R"(DELETE FROM Hry WHERE JmenoHry<>? AND Stav="hraje" AND AJmeno=?;)";
inline constexpr const char* DeleteRunningOfPlayer =
    R"(DELETE FROM Hry WHERE JmenoHry<>? AND Stav="hraje" AND (AJmeno=? OR BJmeno=?);)";
inline constexpr const char* DeleteAllAsCreator = "DELETE FROM Hry WHERE JmenoHry<>? AND AJmeno=?;";
inline constexpr const char* DeleteAllOfPlayer = "DELETE FROM Hry WHERE JmenoHry<>? AND (AJmeno=? OR BJmeno=?);";
// name
inline constexpr const char* UpdateLastSeen = "UPDATE Players SET PoslCas=CURRENT_TIMESTAMP WHERE Jmeno=?;";

// Each reads through a key only the rows it changes (see schema.sql): the
// first names the two states that are not "offline", the last tests each
// counter for 0 (counters never fall below 0).
inline constexpr const char* Housekeeping[] = {
    R"(UPDATE Players SET Stav="offline" WHERE Stav IN ("online","hraje") AND PoslCas <= CURRENT_TIMESTAMP - INTERVAL "10" MINUTE;)",
    R"(DELETE FROM Chat WHERE (Cas <= CURRENT_TIMESTAMP - INTERVAL "24" HOUR) AND (Mistnost <> "SYSTEM");)",
    R"(DELETE FROM Hry WHERE PoslCas <= CURRENT_TIMESTAMP - INTERVAL "11" MINUTE;)",
    R"(DELETE FROM Players WHERE BilVyher=0 AND BilProher=0 AND CerVyher=0 AND CerProher=0 AND Remiz=0 AND PoslCas <= CURRENT_TIMESTAMP - INTERVAL "30" HOUR;)",
};

}  // namespace quorvine::sql
