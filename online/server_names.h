// Names and rooms as the server compares them. Its collation pads the
// shorter text with spaces, so trailing spaces count for nothing ("bob "
// is the account "bob"); letter case and every other character count.
#pragma once

#include <QString>

namespace quorvine {

// The text without its trailing spaces: what the server compares.
inline QString ServerForm(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1] == u' ') --end;
  return text.left(end);
}

inline bool SameName(const QString& a, const QString& b) { return ServerForm(a) == ServerForm(b); }

}  // namespace quorvine
