// The chat's lines as the window keeps them: "sender: text", each once.
#pragma once

#include <QStringList>
#include <vector>

#include "online/online_protocol.h"

namespace quorvine {

// Appends the lines read (sender ": " text) that lines does not hold yet,
// letter case ignored: a page that starts at the second of the last one
// read brings that second's lines again. True when any line was read.
bool AppendNewLines(QStringList& lines, const std::vector<TChatLine>& read);

}  // namespace quorvine
