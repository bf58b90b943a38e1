// What the program keeps of the players' own accounts, beside Gateway.dat:
// found again by server and name, bounded, and a damaged file costs only
// its damaged lines.
#include "online/account_notes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <fstream>

#include "online/password_key.h"

namespace quorvine {
namespace {

class AccountNotesTest : public ::testing::Test {
 protected:
  std::string Path() const { return Folder.filePath(QStringLiteral("Accounts.dat")).toStdString(); }
  QTemporaryDir Folder;
};

TEST_F(AccountNotesTest, ANoteIsFoundByItsServerAndNameOnly) {
  TAccountNotes first(Path(), "db.club/quorvine"), second(Path(), "other/quorvine");
  first.Keep("Jiří", {"qabc", "quorvine_player", "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA"});
  second.Keep("Jiří", {"qdef", "other_player", "p"});
  first.Keep("eve", {"q123", "quorvine_player", "p2"});
  first.Keep("Jiří", {"qabd", "quorvine_player", "p3"});  // replaces the first
  const TAccountNotes again(Path(), "db.club/quorvine");
  ASSERT_TRUE(again.Find("Jiří").has_value());
  EXPECT_EQ(again.Find("Jiří")->Account, "qabd");
  EXPECT_EQ(again.Find("Jiří")->Params, "p3");
  EXPECT_EQ(again.Find("eve")->Role, "quorvine_player");
  EXPECT_EQ(TAccountNotes(Path(), "other/quorvine").Find("Jiří")->Account, "qdef");
  EXPECT_FALSE(again.Find("jiří").has_value());
  EXPECT_FALSE(again.Find("mallory").has_value());
  // Only its owner reads the file.
  struct stat info {};
  ASSERT_EQ(stat(Path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(AccountNotesTest, TheOldestNotesGoAndDamagedLinesAreSkipped) {
  TAccountNotes notes(Path(), "s");
  for (std::size_t i = 0; i < TAccountNotes::MostNotes + 5; ++i) {
    notes.Keep("p" + std::to_string(i), {"q" + std::to_string(i), "r", "x"});
  }
  EXPECT_FALSE(notes.Find("p4").has_value());
  EXPECT_TRUE(notes.Find("p5").has_value());
  EXPECT_EQ(notes.Find(std::to_string(TAccountNotes::MostNotes + 4).insert(0, "p"))->Account,
            "q" + std::to_string(TAccountNotes::MostNotes + 4));
  {
    std::ofstream file(Path(), std::ios::app | std::ios::binary);
    file << "zz 65 71 72 70\n73 6e 6f\n\xff\xfe\n" << std::string(100000, 'a') << "\n";
  }
  EXPECT_TRUE(notes.Find("p5").has_value());
  EXPECT_FALSE(notes.Find("e").has_value());
  // Over-long fields are not kept; the file stays readable.
  notes.Keep("long", {std::string(1000, 'q'), "r", "x"});
  EXPECT_FALSE(notes.Find("long").has_value());
  EXPECT_TRUE(notes.Find("p6").has_value());
}

TEST(AccountPassword, IsTheDigestOfTheKeysBytesAndTheWordKonto) {
  std::string key;
  for (int i = 0; i < 32; ++i) key += "ab";
  // SHA-256 of the 32 bytes 0xab and "konto", as the server computes it (q_account_secret).
  EXPECT_EQ(AccountPassword(key), "0d5d338b72cfa1314cd4274bbf843177fcf86ae259018924bfc0ce919b0a8834");
  EXPECT_EQ(AccountPassword("ab"), "");
  EXPECT_EQ(AccountPassword(std::string(64, 'g')), "");
}

}  // namespace
}  // namespace quorvine
