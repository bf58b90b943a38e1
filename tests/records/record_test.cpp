// The .gam byte format and its files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "records/game_record.h"

namespace quorvine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One header byte, two moves of four bytes each, and a one-byte marker make ten bytes.
TEST(TGameRecord, MovesAndMarkersAsBytes) {
  TGameRecord r;
  r.Write(StandardHeader);
  r.WriteMove(52, 36, 0);  // e2e4
  r.WriteMove(12, 28, 0);  // e7e5
  r.Write(ResignMarker);
  EXPECT_EQ(r.Bytes(), (Bytes{0xFF, 3, 1, 3, 3, 3, 6, 3, 4, 0x63}));

  TGameRecord inPlace;
  // A move that starts and ends on the same square still carries its promotion value, and
  // DecodeMove gives all three parts back.
  inPlace.WriteMove(36, 36, 3);  // a pawn on e4 turned into a rook
  EXPECT_EQ(inPlace.Bytes(), (Bytes{3, 3, 10, 4}));
  const RecordedMove m = DecodeMove(inPlace.Bytes().data());
  EXPECT_EQ(m.From, 36);
  EXPECT_EQ(m.To, 36);
  EXPECT_EQ(m.Promote, 3);

  // Squares are numbered from a8 as 0 to h1 as 63, as e2=52 and e4=36 above show.
  const std::uint8_t corners[4] = {7, 7, 0, 0};  // a8 to h1
  EXPECT_EQ(DecodeMove(corners).From, 0);
  EXPECT_EQ(DecodeMove(corners).To, 63);
}

TEST(TGameRecord, TakingBackOverwritesButNeverShortens) {
  TGameRecord r;
  r.Write(StandardHeader);
  r.WriteMove(52, 36, 0);
  r.WriteMove(12, 28, 0);
  r.WriteMove(62, 45, 0);
  // 1 + 3×4 = 13 bytes. Stepping back 8 bytes to position 5 returns to the start of the second
  // move. The new move ends at 9, and g1f3's bytes stay where they are.
  r.Seek(r.Position() - 8);
  r.WriteMove(51, 35, 0);  // d2d4 replaces e7e5
  EXPECT_EQ(r.Size(), 13u);
  EXPECT_EQ(r.Position(), 9u);
  EXPECT_EQ(r.Bytes()[5], 4);  // d-file
  r.Seek(r.FirstEntry());
  // FirstEntry is just past the one header byte. Seeking there keeps the header.
  EXPECT_EQ(r.Position(), 1u);
  EXPECT_TRUE(r.HasHeader());
}

TEST(TGameRecord, FilesRoundTripAndReportFailures) {
  // The process id in the folder name keeps runs that happen at the same time apart.
  const auto folder = std::filesystem::temp_directory_path() / ("quorvine-records-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "game.gam").string();
  std::string error;
  const Bytes bytes = {0xFF, 3, 1, 3, 3, 0, 255, 98};
  ASSERT_TRUE(SaveRecordFile(path, bytes, error)) << error;
  const auto loaded = LoadRecordFile(path, error);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, bytes);

  EXPECT_FALSE(LoadRecordFile((folder / "missing.gam").string(), error));
  EXPECT_NE(error.find("missing.gam"), std::string::npos);

  // Up to the bound a record is read; beyond it (a sparse file of 3 GB too)
  // it is refused as unreadable without being read.
  const auto sized = [&](const char* name, std::uintmax_t size) {
    const std::string file = (folder / name).string();
    std::ofstream(file, std::ios::binary) << "";
    // resize_file makes the size without writing data, so a 3 GB file can be tested cheaply.
    std::filesystem::resize_file(file, size);
    return file;
  };
  const auto atBound = LoadRecordFile(sized("bound.gam", MaxRecordFileBytes), error);
  ASSERT_TRUE(atBound);
  EXPECT_EQ(atBound->size(), MaxRecordFileBytes);
  // Both one byte over the bound and 3 GiB get the same fixed "Cannot read file" message, which
  // names the file.
  for (const std::uintmax_t size : {std::uintmax_t{MaxRecordFileBytes + 1}, std::uintmax_t{3} << 30}) {
    error.clear();
    EXPECT_FALSE(LoadRecordFile(sized("huge.gam", size), error)) << size;
    EXPECT_EQ(error, "Cannot read file \"" + (folder / "huge.gam").string() + "\"");
  }
  EXPECT_FALSE(SaveRecordFile((folder / "no" / "such.gam").string(), bytes, error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quorvine
