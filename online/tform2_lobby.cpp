// The lobby's operations: creating and joining games, whose turn it is, and
// the lists of players and open games.
#include "online/game_statements.h"
#include "online/request_id.h"
#include "online/secure_statements.h"
#include "online/server_names.h"
#include "online/tform2.h"

namespace quorvine {

bool TForm2::CreateGame(const QString& game, const QString& creator, bool white, const QString& opponent) {
  const std::int64_t colour = white ? 1 : 0;
  if (Secure) {
    RunSql(sql::secure::CreateGame, {SessionKey, Utf8(game), colour, Utf8(opponent), NewRequestId()});
    return Done() == 1;
  }
  RunSql(sql::GameByName, {Utf8(game), Utf8(creator)});
  if (!Query.Rows.empty()) return false;
  RunSql(sql::StatesOfTwo, {Utf8(creator), Utf8(opponent)});
  const std::size_t rows = Query.Rows.size();
  if (!(rows == 2 || (rows == 1 && opponent.isEmpty()))) return false;
  const QString first = Field(0, 0);
  const QString second = Field(rows == 2 ? 1 : 0, 0);
  const bool bothOnline = first == QLatin1String("online") && second == QLatin1String("online");
  const bool oneOnline = first == QLatin1String("online") || second == QLatin1String("online");
  if (!(bothOnline || (opponent.isEmpty() && oneOnline))) return false;
  DeleteOtherGames(creator, QString(), false);
  RunSql(sql::CreateGame, {Utf8(game), Utf8(creator), colour, Utf8(opponent)});
  return Query.RowsAffected == 1;
}

bool TForm2::JoinGame(const QString& game, const QString& joiner) {
  if (Secure) {
    RunSql(sql::secure::JoinGame, {SessionKey, Utf8(game), NewRequestId()});
    return Done() == 1;
  }
  RunSql(sql::GameSides, {Utf8(game)});
  if (Query.Rows.empty()) return false;
  const QString other = SameName(Field(0, 0), joiner) ? Field(0, 1) : Field(0, 0);
  // A joiner who is not "online" would change the creator's row alone.
  if (GetPlayerState(joiner).value_or(QString()) != QLatin1String("online")) return false;
  RunSql(sql::PlayersToGame, {Utf8(game), Utf8(joiner), Utf8(other)});
  if (!Query.Ran()) {
    // Unknown which rows changed: each goes back unless the game really
    // runs with it.
    ReleaseFromGame(joiner, game);
    ReleaseFromGame(other, game);
    return false;
  }
  if (Query.RowsAffected != 2) {
    // One row changed: the joiner's when another joiner was first (the
    // creator is no longer "online"), else the creator's, when the joiner
    // left "online" meanwhile. It goes back to "online".
    if (Query.RowsAffected == 1) {
      const bool joinerChanged = GetPlayerState(joiner).value_or(QString()) == QLatin1String("hraje");
      ReleaseFromGame(joinerChanged ? joiner : other, game);
    }
    return false;
  }
  RunSql(sql::TakeGame, {Utf8(joiner), Utf8(game), Utf8(joiner)});
  bool taken = Query.RowsAffected == 1;
  if (!Query.Ran()) {
    // Whether it got through is read back.
    QString creator, opponent;
    taken = GetGamePlayers(game, creator, opponent) && SameName(opponent, joiner);
  }
  if (taken) {
    DeleteOtherGames(joiner, game, true);
    return true;
  }
  RunSql(sql::PlayersBackOnline, {Utf8(joiner), Utf8(other)});
  return false;
}

void TForm2::ReleaseFromGame(const QString& name, const QString& game) {
  RunSql(sql::ReleaseLoser, {Utf8(name), Utf8(game), Utf8(game), Utf8(name), Utf8(name)});
}

bool TForm2::IsMyTurn(const QString& game, const QString& player) {
  RunSql(Secure ? sql::secure::GameTurn : sql::RunningGameTurn, {Utf8(game)});
  if (Query.Rows.empty()) return false;
  const bool creatorToMove = Field(0, 1) == QLatin1String("1");
  return (SameName(Field(0, 0), player) && creatorToMove) ||
         (SameName(Field(0, 2), player) && Field(0, 1) == QLatin1String("0"));
}

QStringList TForm2::ListPlayers(const QString& room) {
  RunSql(Secure ? sql::secure::PlayersInRoom : sql::PlayersInRoom, {Utf8(room)});
  QStringList names;
  for (std::size_t row = 0; row < Query.Rows.size(); ++row) names << Field(row, 0);
  return names;
}

std::vector<TOpenGame> TForm2::ListOpenGames(const QString& player) {
  if (Secure) {
    RunSql(sql::secure::OpenGames, {Utf8(player)});
  } else {
    RunSql(sql::OpenGamesFor, {Utf8(player), Utf8(player)});
  }
  std::vector<TOpenGame> games;
  for (std::size_t row = 0; row < Query.Rows.size(); ++row) {
    games.push_back({Field(row, 0), Field(row, 1), Field(row, 2) == QLatin1String("1")});
  }
  return games;
}

}  // namespace quorvine
