/*
 * Reads text files as lines. The bytes are read whole, or only until enough line ends are seen;
 * they are decoded as UTF-8, or else as Windows-1250, and split at CR, LF or CR LF. Both readers
 * share OpenForReading and ReadChunk, which throw TProgramError naming the file. The byte limit
 * bounds memory in both.
 */
#include "shell/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "kit/program_error.h"
#include "shell/windows1250.h"

namespace quorvine {

QString DecodeText(const QByteArray& bytes) {
  // Stateless makes each call decode on its own; a single invalid sequence sends the whole text to
  // Windows-1250.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) return DecodeWindows1250(bytes);
  // A leading byte-order mark is dropped, only on the UTF-8 path.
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
      // CR LF is one break: "a\r\n\r\nb" gives "a", "" and "b".
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      start = i + 1;
    }
    ++i;
  }
  // Text after the last break becomes the final line; a break at the very end adds no empty line.
  if (start < text.size()) lines.append(text.mid(start));
  return lines;
}

namespace {

TProgramError TooLarge(const QString& path) {
  return TProgramError(
      QStringLiteral("Cannot read file \"%1\". The file is larger than %2 bytes.").arg(path).arg(MaxTextFileBytes));
}

// Opens an existing plain file for reading, or throws naming it.
void OpenForReading(QFile& file) {
  const QString path = file.fileName();
  const QFileInfo info(path);
  if (!info.exists())
    throw TProgramError(QStringLiteral("Cannot open file \"%1\". The file does not exist.").arg(path));
  if (!info.isFile()) throw TProgramError(QStringLiteral("Cannot open file \"%1\". It is not a file.").arg(path));
  if (!file.open(QIODevice::ReadOnly)) {
    throw TProgramError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
  }
}

QByteArray ReadChunk(QFile& file, qint64 size) {
  const QByteArray bytes = file.read(size);
  // A short read at the end of the file is no error; only a device error throws.
  if (file.error() != QFileDevice::NoError) {
    throw TProgramError(QStringLiteral("Cannot read file \"%1\". %2").arg(file.fileName(), file.errorString()));
  }
  return bytes;
}

// Counts line ends in bytes[from..] (a CR LF pair once, also across calls)
// and returns the offset just after the line end that makes `breaks` reach
// count, or -1 when the bytes end before it.
qsizetype EndOfLines(const QByteArray& bytes, qsizetype from, int count, int& breaks, bool& afterCR) {
  for (qsizetype i = from; i < bytes.size(); ++i) {
    const char c = bytes[i];
    // afterCR carries over between calls, so a CR LF pair split across two chunks counts once.
    if (c == '\n' && afterCR) {
      afterCR = false;
      continue;
    }
    afterCR = c == '\r';
    if ((c == '\r' || c == '\n') && ++breaks >= count) return i + 1;
  }
  return -1;
}

}  // namespace

QStringList ReadTextLines(const QString& path) {
  QFile file(path);
  OpenForReading(file);
  if (file.size() > MaxTextFileBytes) throw TooLarge(path);
  // Reading one byte past the limit catches a file that grew after the size check.
  const QByteArray bytes = ReadChunk(file, MaxTextFileBytes + 1);
  if (bytes.size() > MaxTextFileBytes) throw TooLarge(path);
  return SplitLines(DecodeText(bytes));
}

QStringList ReadFirstTextLines(const QString& path, int count) {
  QFile file(path);
  OpenForReading(file);
  QByteArray bytes;
  int breaks = 0;
  bool afterCR = false;
  // A count of zero or less reads nothing and gives an empty list.
  while (count > 0) {
    const QByteArray chunk = ReadChunk(file, 64 * 1024);
    if (chunk.isEmpty()) break;
    // The scan resumes at the new chunk only, while breaks and afterCR keep the count so far.
    const qsizetype scanned = bytes.size();
    bytes += chunk;
    const qsizetype end = EndOfLines(bytes, scanned, count, breaks, afterCR);
    if (end >= 0) {
      // Cutting just after the count-th break keeps later lines from being decoded. Count 2 on
      // "a\nb\nc" keeps "a\nb\n".
      bytes.truncate(end);
      break;
    }
    if (bytes.size() > MaxTextFileBytes) throw TooLarge(path);
  }
  // mid trims to count lines when the file ended without enough breaks to stop the reading
  // earlier.
  return SplitLines(DecodeText(bytes)).mid(0, count);
}

}  // namespace quorvine
