/*
 * Turns text written by other players into one line that cannot change the layout. VisibleChar
 * maps each layout-affecting UTF-16 unit to a visible sign, and VisibleText applies it to every
 * unit. IsolatedText wraps the result in a first-strong isolate and its pop, and ShownChatLine
 * isolates the sender and the message separately.
 */
#include "online/shown_text.h"

namespace quorvine {
namespace {

constexpr char16_t FirstStrongIsolate = 0x2068;
constexpr char16_t PopDirectionalIsolate = 0x2069;
constexpr char16_t Replacement = 0xFFFD;

// Marks of the writing direction: LRM, RLM, ALM, the embeddings and
// overrides with their pop, the isolates with theirs.
bool IsDirectionMark(char16_t c) {
  return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

constexpr char16_t TabSign = 0x2192;      // "→"
constexpr char16_t LineEndSign = 0x21B5;  // "↵"

bool IsLineEnd(char16_t c) {
  return c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

QChar VisibleChar(QChar c) {
  const char16_t code = c.unicode();
  if (code == u'\t') return QChar(TabSign);
  if (IsLineEnd(code)) return QChar(LineEndSign);
  // Tab and line ends were caught above, so only the other controls and the direction marks become
  // the replacement sign. The isolate pair added later is then the only direction control in the
  // output.
  if (code < 0x20 || (code >= 0x7F && code < 0xA0) || IsDirectionMark(code)) return QChar(Replacement);
  return c;
}

}  // namespace

QString VisibleText(const QString& text) {
  QString shown = text;
  for (QChar& c : shown) c = VisibleChar(c);
  return shown;
}

QString IsolatedText(const QString& text) {
  return QChar(FirstStrongIsolate) + VisibleText(text) + QChar(PopDirectionalIsolate);
}

QString ShownChatLine(const QString& line) {
  const qsizetype colon = line.indexOf(QStringLiteral(": "));
  if (colon < 0) return IsolatedText(line);
  // Splits at the first ": " only: "ann: hi: x" gives "ann" and "hi: x".
  return IsolatedText(line.left(colon)) + QStringLiteral(": ") + IsolatedText(line.mid(colon + 2));
}

QStringList VisibleLines(const QStringList& lines) {
  QStringList shown;
  shown.reserve(lines.size());
  for (const QString& line : lines) shown << VisibleText(line);
  return shown;
}

}  // namespace quorvine
