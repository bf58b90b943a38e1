/*
 * Splits a record into fields at any of a set of delimiter characters; GetField checks n against
 * CountFields, then walks the text.
 */
#include "shell/text_fields.h"

namespace quorvine {

int CountFields(const QString& text, const QString& delimiters) {
  if (delimiters.isEmpty()) return 0;
  QString work = text;
  // "a~b" with "~" becomes "a~b~" and counts 2. An empty text becomes "~" and counts 1.
  if (work.isEmpty() || !delimiters.contains(work.back())) work.append(delimiters.front());
  int count = 0;
  for (QChar c : work) {
    if (delimiters.contains(c)) ++count;
  }
  return count;
}

QString GetField(const QString& text, const QString& delimiters, int n) {
  // Appending the whole set makes the last field end at a delimiter. "a~b" gives "a~b~", and n = 2
  // skips one delimiter, starts at 2 and returns "b".
  const QString work = text + delimiters;
  if (n < 1 || n > CountFields(work, delimiters)) return QString();
  int passed = 0;
  qsizetype start = 0;
  while (passed < n - 1) {
    if (delimiters.contains(work[start])) ++passed;
    ++start;
  }
  qsizetype end = start;
  while (end < work.size() && !delimiters.contains(work[end])) ++end;
  return work.mid(start, end - start);
}

}  // namespace quorvine
