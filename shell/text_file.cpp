#include "shell/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "kit/program_error.h"
#include "shell/windows1250.h"

namespace quorvine {

QString DecodeText(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) return DecodeWindows1250(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  qsizetype i = 0;
  while (i < text.size()) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      lines.append(text.mid(start, i - start));
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      start = i + 1;
    }
    ++i;
  }
  if (start < text.size()) lines.append(text.mid(start));
  return lines;
}

QStringList ReadTextLines(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) throw TProgramError(QStringLiteral("Cannot open file \"%1\". The file does not exist.").arg(path));
  if (!info.isFile()) throw TProgramError(QStringLiteral("Cannot open file \"%1\". It is not a file.").arg(path));
  if (info.size() > MaxTextFileBytes) {
    throw TProgramError(QStringLiteral("Cannot read file \"%1\". The file is larger than %2 bytes.")
                            .arg(path)
                            .arg(MaxTextFileBytes));
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw TProgramError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
  }
  const QByteArray bytes = file.read(MaxTextFileBytes + 1);
  if (file.error() != QFileDevice::NoError) {
    throw TProgramError(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
  }
  return SplitLines(DecodeText(bytes));
}

}  // namespace quorvine
