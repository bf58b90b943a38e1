// Dialogs that show nothing: every box is passed over and every question
// answered as if cancelled. A window that is going away answers through
// them, so that no box opens after it is gone.
#pragma once

#include "kit/dialogs.h"

namespace quorvine {

class TSilentDialogs : public Dialogs {
 public:
  void MessageBox(QWidget* parent, TMessageKind kind, const QString& title, const QString& text) override;
  bool Question(QWidget* parent, const QString& title, const QString& text) override;
  std::optional<QString> InputLine(QWidget* parent, const QString& title, const QString& prompt,
                                   const QString& initial) override;
  std::optional<QString> SaveFileName(QWidget* parent, const QString& title, const QString& initialPath,
                                      const QString& filter, const QString& suffix) override;
  std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;
  using Dialogs::OpenDocument;
  void OpenDocument(const QUrl& url, const TPageWindow& window) override;
};

}  // namespace quorvine
