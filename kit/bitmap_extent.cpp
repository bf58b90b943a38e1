#include "kit/bitmap_extent.h"

#include <cstdint>
#include <cstdlib>

namespace quorvine {
namespace {

std::uint32_t Unsigned(const QByteArray& bytes, int at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

std::int32_t Signed32(const QByteArray& bytes, int at) { return static_cast<std::int32_t>(Unsigned(bytes, at, 4)); }

}  // namespace

std::optional<qint64> BitmapFileExtent(const QByteArray& header) {
  if (header.size() < 26 || header[0] != 'B' || header[1] != 'M') return std::nullopt;
  const qint64 dataOffset = Unsigned(header, 10, 4);
  const std::uint32_t infoSize = Unsigned(header, 14, 4);
  qint64 width = 0, height = 0, bitsPerPixel = 0;
  std::uint32_t compression = 0;
  if (infoSize == 12) {  // the old OS/2 header: 16-bit sizes, never compressed
    width = Unsigned(header, 18, 2);
    height = Unsigned(header, 20, 2);
    bitsPerPixel = Unsigned(header, 24, 2);
  } else if (infoSize >= 40 && header.size() >= 34) {
    width = std::llabs(Signed32(header, 18));
    height = std::llabs(Signed32(header, 22));
    bitsPerPixel = Unsigned(header, 28, 2);
    compression = Unsigned(header, 30, 4);
  } else {
    return std::nullopt;
  }
  // Plain rows (0), rows with colour masks (3, 6); otherwise run lengths or
  // an embedded picture whose length the header does not fix.
  if (compression != 0 && compression != 3 && compression != 6) return dataOffset + 1;
  const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
  return dataOffset + rowBytes * height;
}

}  // namespace quorvine
