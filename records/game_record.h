// The game record: the .gam byte format, in memory while a game is played
// and on disk when it is saved.
//
//   [0xFF]            header: present for the variant "Standard"
//   4 bytes per move  7 - column and 7 - row of the start square, then of the
//                     target square; an in-place move stores 10 and the piece
//                     code after the move plus one instead of the target
//   99 or 98          the side to move resigned / a draw was agreed
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvine {

inline constexpr std::uint8_t StandardHeader = 0xFF;
inline constexpr std::uint8_t ResignMarker = 99;
inline constexpr std::uint8_t DrawMarker = 98;
inline constexpr std::uint8_t InPlaceMark = 10;

// A byte stream with a current position, like a memory stream: writing at the
// position overwrites and extends; nothing ever shortens it but Clear.
class TGameRecord {
 public:
  void Clear();
  void Write(std::uint8_t byte);
  // The four bytes of a move; pieceAfter is the piece code on the square
  // after an in-place move (ignored otherwise).
  void WriteMove(int from, int to, int pieceAfter);

  std::optional<std::uint8_t> ReadByte();
  std::size_t Position() const { return position_; }
  void Seek(std::size_t position);
  std::size_t Size() const { return bytes_.size(); }
  std::size_t Remaining() const { return bytes_.size() - position_; }
  bool HasHeader() const { return !bytes_.empty() && bytes_[0] == StandardHeader; }
  // Read position of the first entry: just after the header, if any.
  std::size_t FirstEntry() const { return HasHeader() ? 1 : 0; }

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  void Assign(std::vector<std::uint8_t> bytes);

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

// A move as stored in a record: start, target and the promotion code handed
// to the engine (0 "any", or the piece code of an in-place move).
struct RecordedMove {
  int From = 0;
  int To = 0;
  int Promote = 0;
};

RecordedMove DecodeMove(const std::uint8_t entry[4]);

// The largest record file that is read: far beyond the longest game the
// window can record (four bytes a ply, and the plies are bounded).
inline constexpr std::size_t MaxRecordFileBytes = 1024 * 1024;

// Whole files. Loading reports failure through the result, a file larger
// than MaxRecordFileBytes as unreadable; saving returns false with error set
// when the file cannot be written.
std::optional<std::vector<std::uint8_t>> LoadRecordFile(const std::string& path, std::string& error);
bool SaveRecordFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace quorvine
