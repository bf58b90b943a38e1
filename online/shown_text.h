// Texts that other players wrote (names, game names, chat lines), made fit
// to be shown as one line of plain text: what they hold is shown, never
// obeyed as layout.
#pragma once

#include <QString>
#include <QStringList>

namespace quorvine {

// The text with every character that would act on the layout made visible:
// a tab becomes "→", every kind of line end "↵", other control characters
// (codes 1, 5, …) and the marks that set or override the writing direction
// "�". The result is one line with the writing direction of its own letters
// only.
QString VisibleText(const QString& text);

// A visible text inside a first-strong isolate, so that a name written
// right to left, or ending in digits, does not reorder what stands around it.
QString IsolatedText(const QString& text);

// A chat line as the chat view shows it: the sender's name and the text
// (split at the first ": " of the stored screen line), each visible and
// isolated.
QString ShownChatLine(const QString& line);

// VisibleText of each line.
QStringList VisibleLines(const QStringList& lines);

}  // namespace quorvine
