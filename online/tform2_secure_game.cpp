// The end of a game on a secure server: the player tells it, the server
// checks that the game is theirs, running and ended after their own last
// move, and counts the result once, by the colours the two had at its start.
#include "online/request_id.h"
#include "online/secure_statements.h"
#include "online/tform2.h"

namespace quorvine {

bool TForm2::SecureEndGame(const QString& game, bool white, bool opponentToMove, bool boardDisabled, bool draw) {
  const std::int64_t result = draw ? 0 : opponentToMove ? 1 : -1;
  const TSqlParams params = {SessionKey, Utf8(game), result, std::int64_t{white ? 1 : 0},
                             std::int64_t{boardDisabled ? 1 : 0}, NewRequestId()};
  RunSql(sql::secure::EndGame, params);
  // Without an answer it runs once more, with the same request id: the
  // server answers as the first try did, and counts a game only once.
  if (!Query.Ran()) RunSql(sql::secure::EndGame, params);
  return Done() == 1;
}

}  // namespace quorvine
