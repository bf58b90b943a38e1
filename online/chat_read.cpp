/*
 * Appends read lines to the chat whose case-folded form is not already shown, which also drops
 * repeats within one read.
 */
#include "online/chat_read.h"

#include <QSet>

namespace quorvine {

bool AppendNewLines(QStringList& lines, const std::vector<TChatLine>& read) {
  QSet<QString> shown;
  for (const QString& line : lines) shown.insert(line.toCaseFolded());
  for (const TChatLine& row : read) {
    const QString line = QString::fromStdString(row.Sender) + QStringLiteral(": ") + QString::fromStdString(row.Text);
    if (shown.contains(line.toCaseFolded())) continue;
    shown.insert(line.toCaseFolded());
    lines.append(line);
  }
  // True even when every line read was already shown.
  return !read.empty();
}

}  // namespace quorvine
