/*
 * Shows the standard error box, titled with the program's name, through the given dialogs.
 */
#include "kit/dialogs.h"

namespace quorvine {

void ShowError(Dialogs& dialogs, QWidget* parent, const QString& text) {
  dialogs.MessageBox(parent, TMessageKind::Error, QStringLiteral("Quorvine"), text);
}

}  // namespace quorvine
