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

// The words of line 6, each with the option it turns on.
struct TOptionWord {
  const char* Word;
  bool TPlayerOptions::*Option;
};
constexpr TOptionWord OptionWords[] = {
    {"move-marks", &TPlayerOptions::MoveMarks},
    {"own-side-below", &TPlayerOptions::OwnSideBelow},
    {"sounds", &TPlayerOptions::Sounds},
};

// Line 6 when the file has one that can be read. The options are an
// addition to the five lines: a sixth line too long to read leaves them all
// off, as a file without one does, rather than refusing the file.
QString OptionsLineOf(const QString& path) {
  try {
    return ReadFirstTextLines(path, 6).value(5);
  } catch (const TProgramError&) {
    return {};
  }
}

}  // namespace

QString OptionsLine(const TPlayerOptions& options) {
  QStringList words;
  for (const TOptionWord& word : OptionWords) {
    if (options.*word.Option) words << QString::fromLatin1(word.Word);
  }
  return words.join(u' ');
}

TPlayerOptions ParseOptionsLine(const QString& line) {
  TPlayerOptions options;
  const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
  for (const TOptionWord& word : OptionWords) {
    if (words.contains(QString::fromLatin1(word.Word))) options.*word.Option = true;
  }
  return options;
}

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
  settings.Options = ParseOptionsLine(OptionsLineOf(path));
  return settings;
}

void WriteSettings(const QString& path, const QColor& dark, const QColor& light, int languageIndex,
                   bool offerComputerMove, int keptSetting, const TPlayerOptions& options) {
  QString text = QStringLiteral("%1\r\n%2\r\n%3\r\n%4\r\n%5\r\n")
                     .arg(ColorToValue(dark))
                     .arg(ColorToValue(light))
                     .arg(languageIndex)
                     .arg(offerComputerMove ? 1 : 0)
                     .arg(keptSetting);
  if (const QString line = OptionsLine(options); !line.isEmpty()) text += line + QStringLiteral("\r\n");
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
