// The game between two clients: moves through the game row, the players'
// states, the end of a game and the results, and the draw offer.
#include "online/game_statements.h"
#include "online/move_code.h"
#include "online/request_id.h"
#include "online/secure_statements.h"
#include "online/server_names.h"
#include "online/tform2.h"

namespace quorvine {

bool TForm2::SendMove(const QString& game, const QString& sender, const QString& moveText) {
  if (Secure) {
    RunSql(sql::secure::SendMove, {SessionKey, Utf8(game), Utf8(moveText), NewRequestId()});
    return Done() == 1;
  }
  RunSql(sql::RunningGameTurn, {Utf8(game)});
  if (Query.Rows.empty()) return false;
  const QString turn = Field(0, 1);
  const bool sendersTurn = (SameName(Field(0, 0), sender) && turn == QLatin1String("1")) ||
                           (SameName(Field(0, 2), sender) && turn == QLatin1String("0"));
  if (!sendersTurn) return false;
  const std::int64_t next = turn == QLatin1String("1") ? 0 : 1;
  RunSql(sql::WriteMove, {Utf8(moveText), next, Utf8(game)});
  return Query.RowsAffected == 1;
}

TMoveDelivery TForm2::DeliverMove(const QString& game, const QString& sender, const QString& moveText,
                                  const QString& previous) {
  RunSql(Secure ? sql::secure::GameTurnAndMove : sql::RunningGameTurnAndMove, {Utf8(game)});
  if (!Query.Ran()) return TMoveDelivery::Unknown;
  if (Query.Rows.empty()) return TMoveDelivery::Refused;
  const QString turn = Field(0, 1);
  const QString lastMove = Field(0, 3);
  const bool sendersTurn = (SameName(Field(0, 0), sender) && turn == QLatin1String("1")) ||
                           (SameName(Field(0, 2), sender) && turn == QLatin1String("0"));
  if (!sendersTurn) {
    // The turn has passed: an earlier try got through.
    return lastMove == moveText ? TMoveDelivery::Written : TMoveDelivery::Refused;
  }
  // The sender's turn, but the row holds a newer move than the one the turn
  // began with: an earlier try got through and the opponent has answered.
  if (lastMove != previous) return TMoveDelivery::Written;
  // Nobody else writes the row on the sender's turn.
  const std::int64_t next = turn == QLatin1String("1") ? 0 : 1;
  if (Secure) {
    RunSql(sql::secure::SendMove, {SessionKey, Utf8(game), Utf8(moveText), NewRequestId()});
    if (!Query.Ran()) return TMoveDelivery::Unknown;
    return Done() == 1 ? TMoveDelivery::Written : TMoveDelivery::Refused;
  }
  RunSql(sql::WriteMove, {Utf8(moveText), next, Utf8(game)});
  if (!Query.Ran()) return TMoveDelivery::Unknown;
  return Query.RowsAffected == 1 ? TMoveDelivery::Written : TMoveDelivery::Refused;
}

std::optional<QString> TForm2::ReadMove(const QString& game) {
  RunSql(Secure ? sql::secure::ReadMove : sql::ReadMove, {Utf8(game)});
  if (Query.Rows.empty()) return std::nullopt;
  return Field(0, 0);
}

std::optional<QString> TForm2::GetPlayerState(const QString& name) {
  RunSql(Secure ? sql::secure::PlayerState : sql::PlayerState, {Utf8(name)});
  if (Query.Rows.empty()) return std::nullopt;
  return Field(0, 0);
}

bool TForm2::GetGamePlayers(const QString& game, QString& creator, QString& opponent) {
  RunSql(Secure ? sql::secure::GamePlayers : sql::RunningGamePlayers, {Utf8(game)});
  if (Query.Rows.empty()) return false;
  creator = Field(0, 0);
  opponent = Field(0, 1);
  return true;
}

bool TForm2::EndGame(const QString& game, const QString& name, bool white, bool opponentToMove,
                     bool boardDisabled, bool draw) {
  if (Secure) return SecureEndGame(game, white, opponentToMove, boardDisabled, draw);
  if (boardDisabled) {
    RunSql(sql::DeleteGame, {Utf8(game)});
    return Query.RowsAffected == 1;
  }
  RunSql(sql::GameSides, {Utf8(game)});
  if (Query.Rows.empty()) return false;
  const QString creator = Field(0, 0);
  const QString opponent = Field(0, 1);
  // Only the first client to end the game changes both rows, so the
  // results are written once.
  RunSql(sql::PlayersBackOnline, {Utf8(creator), Utf8(opponent)});
  // Without an answer it runs once more: had it got through, the second run
  // changes no row and nothing is counted; had it not, it counts now.
  if (!Query.Ran()) RunSql(sql::PlayersBackOnline, {Utf8(creator), Utf8(opponent)});
  if (Query.RowsAffected != 2) return false;
  const int result = draw ? 0 : opponentToMove ? 1 : -1;
  const bool mine = AddResult(white, result, name);
  const QString other = SameName(creator, name) ? opponent : creator;
  const bool theirs = AddResult(!white, -result, other);
  return mine || theirs;
}

bool TForm2::AddResult(bool white, int result, const QString& name) {
  // A secure server counts results itself, at the end of a game.
  if (Secure) return false;
  // Remiz, BilVyher, BilProher, CerVyher, CerProher.
  const int column = result == 0 ? 0 : (white ? 1 : 3) + (result > 0 ? 0 : 1);
  RunSql(sql::AddResult[column], {Utf8(name)});
  return Query.RowsAffected == 1;
}

bool TForm2::SetPlayerBackOnline(const QString& name) {
  if (Secure) {
    RunSql(sql::secure::BackOnline, {SessionKey, NewRequestId()});
    return Done() == 1;
  }
  RunSql(sql::PlayerBackOnline, {Utf8(name)});
  return Query.RowsAffected == 1;
}

bool TForm2::OfferDraw(const QString& game, const QString& sender, const QString& opponent) {
  if (Secure) {
    RunSql(sql::secure::OfferDraw, {SessionKey, Utf8(game), NewRequestId()});
    return Done() == 1;
  }
  RunSql(sql::PostDrawOffer, {Utf8(game), Utf8(opponent), Utf8(sender), std::string(DrawOfferText)});
  return Query.RowsAffected == 1;
}

bool TForm2::TakeDrawOffer(const QString& game, const QString& name, const QString& opponent,
                           const QString& since) {
  if (Secure) {
    RunSql(sql::secure::TakeDrawOffer, {SessionKey, Utf8(game), NewRequestId()});
    return Done() > 0;
  }
  RunSql(sql::TakeDrawOffers, {Utf8(game), Utf8(name), Utf8(opponent), std::string(DrawOfferText),
                               std::int64_t{since.toLongLong()}});
  return Query.RowsAffected > 0;
}

}  // namespace quorvine
