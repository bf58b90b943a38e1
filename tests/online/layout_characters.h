// The characters that act on a text's layout, for the tests of what other
// players write.
#pragma once

#include <QString>

namespace quorvine::testing {

inline const QString RightToLeftOverride = QString(QChar(0x202E));
inline const QString FirstStrongIsolate = QString(QChar(0x2068));
inline const QString PopIsolate = QString(QChar(0x2069));

// True when the text holds a character that acts on the layout.
inline bool ActsOnLayout(const QString& text) {
  for (const QChar c : text) {
    const char16_t code = c.unicode();
    if (code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x2028 || code == 0x2029 || code == 0x200E ||
        code == 0x200F || code == 0x061C || (code >= 0x202A && code <= 0x202E))
      return true;
  }
  return false;
}

}  // namespace quorvine::testing
