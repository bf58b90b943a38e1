#include "shell/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

namespace quorvine {
namespace {

// A code names a file in Qt's folder of translations: letters and one
// underscore only ("cs", "pt_BR"), never a path.
bool IsLanguageCode(const QString& code) {
  static const QRegularExpression form(QStringLiteral("^[A-Za-z]{2,3}(_[A-Za-z]{2,4})?$"));
  return form.match(code).hasMatch();
}

}  // namespace

TQtTranslation::TQtTranslation() = default;

TQtTranslation::~TQtTranslation() { Use(QString()); }

bool TQtTranslation::Use(const QString& code) {
  if (Installed) {
    QCoreApplication::removeTranslator(Installed.get());
    Installed.reset();
  }
  if (!IsLanguageCode(code) || QCoreApplication::instance() == nullptr) return false;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  QCoreApplication::installTranslator(translator.get());
  Installed = std::move(translator);
  return true;
}

}  // namespace quorvine
