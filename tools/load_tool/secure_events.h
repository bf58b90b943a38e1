// What one simulated client does on a secure server: the same events as on
// an open one, each statement replaced by the procedure the program calls
// there, with the client's session key. A secure server keeps house by
// itself, so its clients have no housekeeping.
#pragma once

#include "tools/load_tool/client_events.h"

namespace quorvine::load {

bool RunSecureRefresh(TStatementRunner& runner, TSimClient& client);
void RunSecureMove(TStatementRunner& runner, TSimClient& client, std::mt19937& random);
void RunSecureChatLine(TStatementRunner& runner, TSimClient& client, int clients, std::mt19937& random);

}  // namespace quorvine::load
