// Dialogs shown with Qt's standard message box, input and colour dialogs.
#pragma once

#include <functional>

#include "kit/dialogs.h"

namespace quorvine {

class TQtDialogs : public Dialogs {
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

  // Hands an address to the desktop's program for it; false when none took it.
  std::function<bool(const QUrl&)> OpenWithDesktop;
};

}  // namespace quorvine
