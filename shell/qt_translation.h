// Qt's own texts (the buttons of message boxes, the colour dialog) in the
// chosen language, from the translations the Qt packages install.
#pragma once

#include <QString>
#include <memory>

class QTranslator;

namespace quorvine {

class TQtTranslation {
 public:
  TQtTranslation();
  ~TQtTranslation();

  // Switches Qt's texts to the language with Qt's code code ("cs", "de");
  // an empty code, or one Qt has no translation for, gives Qt's English.
  // Returns whether a translation is in use.
  bool Use(const QString& code);

 private:
  std::unique_ptr<QTranslator> Installed;  // null while Qt speaks English
};

}  // namespace quorvine
