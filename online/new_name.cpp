/*
 * Checks a typed new-account name before it is sent: it refuses an empty name, a space at either
 * end, two spaces in a row, ": " or a trailing ":", and any code point that HiddenCharacter flags.
 */
#include "online/new_name.h"

#include <QChar>

namespace quorvine {
namespace {

bool HiddenCharacter(char32_t c) {
  switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return true;
    case QChar::Separator_Space:
      // Only the plain space passes; a no-break space or any other space is refused.
      return c != U' ';
    default:
      return false;
  }
}

}  // namespace

bool NewNameAllowed(const QString& name) {
  if (name.isEmpty() || name.startsWith(u' ') || name.endsWith(u' ') || name.endsWith(u':')) return false;
  if (name.contains(QStringLiteral("  ")) || name.contains(QStringLiteral(": "))) return false;
  // By code point; a surrogate that is not half of a pair is refused.
  for (qsizetype i = 0; i < name.size(); ++i) {
    char32_t c = name[i].unicode();
    // A valid pair is joined into one code point and judged by its own category; a lone half keeps
    // Other_Surrogate and is refused.
    if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(name[i], name[i + 1]);
      ++i;
    }
    if (HiddenCharacter(c)) return false;
  }
  return true;
}

}  // namespace quorvine
