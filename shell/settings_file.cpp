#include "shell/settings_file.h"

#include <QSaveFile>
#include <limits>

#include "kit/program_error.h"
#include "shell/text_file.h"

namespace quorvine {
namespace {

int IntegerLine(const QStringList& lines, int number, const QString& path) {
  const QString& line = lines[number - 1];
  const std::optional<int> value = ParseInteger(line);
  if (!value) {
    throw TProgramError(QStringLiteral("\"%1\" is not a valid integer value: line %2 of the settings file \"%3\".")
                            .arg(line)
                            .arg(number)
                            .arg(path));
  }
  return *value;
}

std::optional<QColor> ColorLine(const QStringList& lines, int number, const QString& path) {
  const int value = IntegerLine(lines, number, path);
  if (lines[number - 1] == QLatin1String("-1")) return std::nullopt;
  return ValueToColor(value);
}

}  // namespace

std::optional<int> ParseInteger(const QString& text) {
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    value = value * 10 + (text[i].unicode() - u'0');
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

int ColorToValue(const QColor& color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

QColor ValueToColor(int value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

TSettings ReadSettings(const QString& path) {
  // Only the first five lines count, so only they are read.
  const QStringList lines = ReadFirstTextLines(path, 5);
  if (lines.size() < 5) {
    throw TProgramError(QStringLiteral("The settings file \"%1\" has %2 lines; it needs five (line %3 is missing).")
                            .arg(path)
                            .arg(lines.size())
                            .arg(lines.size() + 1));
  }
  TSettings settings;
  settings.DarkColor = ColorLine(lines, 1, path);
  settings.LightColor = ColorLine(lines, 2, path);
  settings.LanguageIndex = IntegerLine(lines, 3, path);
  settings.OfferComputerMove = lines[3] == QLatin1String("1");
  settings.KeptSetting = IntegerLine(lines, 5, path);
  return settings;
}

void WriteSettings(const QString& path, const QColor& dark, const QColor& light, int languageIndex,
                   bool offerComputerMove, int keptSetting) {
  const QString text = QStringLiteral("%1\r\n%2\r\n%3\r\n%4\r\n%5\r\n")
                           .arg(ColorToValue(dark))
                           .arg(ColorToValue(light))
                           .arg(languageIndex)
                           .arg(offerComputerMove ? 1 : 0)
                           .arg(keptSetting);
  QSaveFile file(path);
  // Where the folder refuses the temporary file (an installation the user
  // cannot write to, with a writable settings file), the file is written in
  // place.
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toLatin1()) < 0 || !file.commit()) {
    throw TProgramError(QStringLiteral("Cannot write the settings file \"%1\". %2").arg(path, file.errorString()));
  }
}

}  // namespace quorvine
