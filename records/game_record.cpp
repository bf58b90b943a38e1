/*
 * The .gam record in memory and as whole files. TGameRecord keeps a byte vector and one read/write
 * position: Write overwrites at the position or appends past the end, and ReadByte and Seek move
 * the same position. WriteMove stores each square as 7 minus its column and 7 minus its row, and
 * DecodeMove turns that back into a square index. LoadRecordFile reads at most MaxRecordFileBytes
 * and reports failure through the error string, as SaveRecordFile does.
 */
#include "records/game_record.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quorvine {

void TGameRecord::Clear() {
  bytes_.clear();
  position_ = 0;
}

void TGameRecord::Write(std::uint8_t byte) {
  if (position_ < bytes_.size())
    bytes_[position_] = byte;
  else
    bytes_.push_back(byte);
  ++position_;
}

void TGameRecord::WriteMove(int from, int to, int pieceAfter) {
  // A square s has column s % 8 and row s / 8. For example, from = 12 stores 7 - 4 = 3 and then 7
  // - 1 = 6.
  Write(static_cast<std::uint8_t>(7 - from % 8));
  Write(static_cast<std::uint8_t>(7 - from / 8));
  if (from == to) {
    // The mark takes the place of the target column, so the fourth byte is free for the piece code
    // plus one; DecodeMove subtracts the one again.
    Write(InPlaceMark);
    Write(static_cast<std::uint8_t>(pieceAfter + 1));
  } else {
    Write(static_cast<std::uint8_t>(7 - to % 8));
    Write(static_cast<std::uint8_t>(7 - to / 8));
  }
}

std::optional<std::uint8_t> TGameRecord::ReadByte() {
  if (position_ >= bytes_.size()) return std::nullopt;
  return bytes_[position_++];
}

// Clamping keeps the position at or below the size, so Remaining never wraps around.
void TGameRecord::Seek(std::size_t position) { position_ = std::min(position, bytes_.size()); }

void TGameRecord::Assign(std::vector<std::uint8_t> bytes) {
  bytes_ = std::move(bytes);
  position_ = 0;
}

RecordedMove DecodeMove(const std::uint8_t entry[4]) {
  RecordedMove m;
  // This inverts WriteMove: 63 - (7 - c) - 8 * (7 - r) = c + 8r, so the stored bytes 3 and 6 give
  // 63 - 3 - 48 = 12.
  m.From = 63 - entry[0] - 8 * entry[1];
  if (entry[2] == InPlaceMark) {
    m.To = m.From;
    m.Promote = entry[3] - 1;
  } else {
    m.To = 63 - entry[2] - 8 * entry[3];
  }
  return m;
}

std::optional<std::vector<std::uint8_t>> LoadRecordFile(const std::string& path, std::string& error) {
  const std::string unreadable = "Cannot read file \"" + path + "\"";
  // A file larger than any game is refused before it is read.
  std::error_code ec;
  // If the size cannot be read, nothing is refused here; opening the file below then reports the
  // problem.
  if (const auto size = std::filesystem::file_size(path, ec); !ec && size > MaxRecordFileBytes) {
    error = unreadable;
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "Cannot open file \"" + path + "\": " + std::strerror(errno);
    return std::nullopt;
  }
  // Read at most one byte beyond the bound, for a file that grew meanwhile.
  std::vector<std::uint8_t> bytes(MaxRecordFileBytes + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A short read only sets failbit, not badbit, so a file below the bound passes; a count above
  // the bound means the file is too large.
  if (in.bad() || in.gcount() > static_cast<std::streamsize>(MaxRecordFileBytes)) {
    error = unreadable;
    return std::nullopt;
  }
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

bool SaveRecordFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "Cannot create file \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so checking the stream after close also catches a write that
  // failed during the flush.
  out.close();
  if (!out) {
    error = "Cannot write file \"" + path + "\"";
    return false;
  }
  return true;
}

}  // namespace quorvine
