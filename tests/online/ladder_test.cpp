// The ladder of players and the profiles: the order and shared ranks, the
// grid with its sums, the piece picture, and an ordering expression that
// tries to be more than arithmetic.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTimer>

#include "kit/image_box.h"
#include "kit/owner_drawn_list.h"
#include "kit/panel.h"
#include "kit/program_error.h"
#include "kit/string_grid.h"
#include "shell/ui_text_slots.h"
#include "tests/online/online_fixture.h"

namespace quorvine::testing {
namespace {

class LadderTest : public OnlineTest {
 protected:
  LadderTest() {
    EnterAndLogin(QStringLiteral("alice"), QStringLiteral("secret"));
    Form->Timer2->stop();
    Form->TRefresh->stop();
    // name, BilVyher, CerVyher, BilProher, CerProher, Remiz; with the
    // shipped order (wins * 3 + draws - losses): alice 6, bob 6, carol 1, dave 0.
    Counters("alice", 2, 0, 0, 0, 0);
    AddPlayer("bob", 1, 2, 3, 5, 5);
    AddPlayer("carol", 0, 0, 0, 0, 1);
    AddPlayer("dave", 0, 0, 0, 0, 0);
  }

  void AddPlayer(const char* name, int bw, int cw, int bl, int cl, int draws) {
    Db->Run("INSERT INTO Players VALUES (?,'x','offline','',CURRENT_TIMESTAMP,0,0,0,0,0)", {std::string(name)});
    Counters(name, bw, cw, bl, cl, draws);
  }
  void Counters(const char* name, int bw, int cw, int bl, int cl, int draws) {
    Db->Run("UPDATE Players SET BilVyher=?,CerVyher=?,BilProher=?,CerProher=?,Remiz=? WHERE Jmeno=?",
            {std::int64_t{bw}, std::int64_t{cw}, std::int64_t{bl}, std::int64_t{cl}, std::int64_t{draws},
             std::string(name)});
  }
  QStringList Ladder() const {
    QStringList lines;
    for (int i = 0; i < Form->LBZebrik->count(); ++i) lines << Form->LBZebrik->item(i)->text();
    return lines;
  }
  QStringList Grid() const {
    QStringList rows;
    for (int row = 0; row < 5; ++row) {
      QStringList cells;
      for (int column = 0; column < 4; ++column) cells << Form->StringGrid1->Cell(column, row);
      rows << cells.join(u'|');
    }
    return rows;
  }
  // The number of the piece picture an image shows; -1 for none of them.
  int PictureOf(const TImage& image) const {
    for (int i = 0; i < 12; ++i) {
      if (!image.Picture().isNull() && image.Picture() == Form->PiecePictures[i].Original()) return i;
    }
    return -1;
  }
  void ShowProfile(const QString& name) {
    Form->EHJm->setText(name);
    Form->Button12Click();
  }
};

TEST_F(LadderTest, TheLadderListsEveryAccountBestFirstAndEqualValuesShareARank) {
  Form->Button10Click();
  EXPECT_TRUE(Form->PZebrik->isVisible());
  EXPECT_EQ(Form->PZebrik->geometry(), Form->rect());
  EXPECT_EQ(Ladder(), QStringList({"alice\t2\t0\t0\t0\t0\t", "bob\t1\t2\t3\t5\t5\t", "carol\t0\t0\t0\t0\t1\t",
                                   "dave\t0\t0\t0\t0\t0\t"}));
  EXPECT_EQ(Form->Lrank->text(), QStringLiteral("......."));
  for (const auto& [name, rank] :
       std::vector<std::pair<QString, int>>{{"alice", 1}, {"bob", 1}, {"carol", 3}, {"dave", 4}}) {
    EXPECT_EQ(Link->Protocol().Rank(Utf8(name), Utf8(Form->Session().RankingOrder())).Value, rank)
        << name.toStdString();
  }

  Form->LBZebrik->setCurrentRow(2);
  Form->LBZebrikClick();
  EXPECT_EQ(Form->EHJm->text(), QStringLiteral("carol"));
  Form->LBZebrik->clearSelection();
  Form->LBZebrikClick();
  EXPECT_EQ(Form->EHJm->text(), QStringLiteral("alice"));

  Form->Button11Click();
  EXPECT_FALSE(Form->PZebrik->isVisible());
  EXPECT_TRUE(Form->POnline->isVisible());
}

TEST_F(LadderTest, TheProfileShowsTheCountersByColourWithTheirSumsTheRankAndThePicture) {
  ShowProfile(QStringLiteral("bob"));
  EXPECT_EQ(Grid(), QStringList({"bob|ces 49|ces 50|ces 51", "ces 52|1|2|3", "ces 53|3|5|8", "ces 54|---|---|5",
                                 "ces 51|4|7|16"}));
  EXPECT_EQ(Form->Lrank->text(), QStringLiteral("1"));
  EXPECT_EQ(PictureOf(*Form->Image6), 1 * 6 + 1);  // 16 games, more with Black: a black knight

  ShowProfile(QStringLiteral("carol"));
  EXPECT_EQ(Grid().last(), QStringLiteral("ces 51|0|0|1"));
  EXPECT_EQ(Form->Lrank->text(), QStringLiteral("3"));
  EXPECT_EQ(PictureOf(*Form->Image6), 0);  // a white pawn

  ASSERT_TRUE(Dialogs.Messages.empty());
  ShowProfile(QStringLiteral("nobody"));
  EXPECT_EQ(Grid(), QStringList({"nobody|ces 49|ces 50|ces 51", "ces 52|||", "ces 53|||", "ces 54|||", "ces 51|||"}));
  EXPECT_EQ(Form->Lrank->text(), QStringLiteral("......."));
  EXPECT_EQ(PictureOf(*Form->Image6), -1);
  // The player is told why the figures went.
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, Form->UiText(NoSuchPlayerSlot).arg(QStringLiteral("nobody")));
}

// A name wider than the grid's first column is cut short with an ellipsis
// and drawn inside its cell: nothing of it reaches the cells beside.
TEST_F(LadderTest, AProfilesLongNameStaysInsideItsCell) {
  const QString name = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
  AddPlayer("WWWWWWWWWWWWWWWWWWWW", 1, 0, 0, 0, 0);
  ShowProfile(name);
  ASSERT_EQ(Form->StringGrid1->Cell(0, 0), name);
  const QRect cell = Form->StringGrid1->CellRect(0, 0);
  QImage picture(Form->StringGrid1->size(), QImage::Format_RGB32);
  const QColor untouched(255, 0, 255);
  picture.fill(untouched);
  {
    QPainter painter(&picture);
    painter.setFont(Form->StringGrid1->font());
    Form->StringGrid1DrawCell(painter, 0, 0, cell, true);
  }
  int inside = 0;
  int outside = 0;
  int ink = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QColor colour = picture.pixelColor(x, y);
      if (!cell.contains(x, y)) {
        outside += colour != untouched;
      } else {
        ++inside;
        ink += colour != Form->StringGrid1->FixedColor;
      }
    }
  }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(ink, 0);  // the name's beginning shows
  EXPECT_GT(inside, 0);
}

TEST_F(LadderTest, ACounterThatIsNoNumberStopsTheProfileWithAnError) {
  Db->Run("ALTER TABLE Players MODIFY Remiz VARCHAR(10) NOT NULL DEFAULT '0'");
  Db->Run("UPDATE Players SET Remiz='many' WHERE Jmeno='bob'");
  Form->EHJm->setText(QStringLiteral("bob"));
  EXPECT_THROW(Form->Button12Click(), TProgramError);
  EXPECT_EQ(Form->StringGrid1->Cell(3, 3), QStringLiteral("many"));
}

TEST_F(LadderTest, ThePictureGrowsWithTheGamesWhateverTheOrderOfTheLimits) {
  struct Case {
    std::array<int, 5> Limits;
    int All, Black, White;
    int Picture;
  };
  const std::array<int, 5> shipped = {5, 15, 30, 50, 75};
  const std::array<int, 5> falling = {50, 40, 30, 20, 10};
  for (const Case& c : std::vector<Case>{{shipped, 4, 0, 4, 0},
                                         {shipped, 5, 0, 4, 2},
                                         {shipped, 15, 3, 3, 1},
                                         {shipped, 29, 0, 0, 1},
                                         {shipped, 30, 3, 2, 6 + 3},
                                         {shipped, 50, 0, 0, 4},
                                         {shipped, 75, 0, 1, 5},
                                         {shipped, 5, 0, 0, 2},
                                         {falling, 45, 0, 0, 5},
                                         {falling, 5, 0, 0, 0}}) {
    Form->Session().SetIconLimits(c.Limits);
    Form->ShowPlayerIcon(*Form->Image6, c.All, c.Black, c.White);
    EXPECT_EQ(PictureOf(*Form->Image6), c.Picture)
        << c.All << " games, " << c.Black << " black, " << c.White << " white";
  }
}

TEST_F(LadderTest, WithoutAnyAccountTheLadderShowsNothing) {
  Db->Run("DELETE FROM Players");
  Form->Button10Click();
  EXPECT_FALSE(Form->PZebrik->isVisible());
  EXPECT_EQ(Form->LBZebrik->count(), 0);
}

TEST_F(LadderTest, AnOrderThatTriesToAddSqlIsRefused) {
  const QString shipped = Form->Session().RankingOrder();
  ASSERT_FALSE(shipped.isEmpty());
  for (const char* order : {"Remiz; DROP TABLE Hry", "Remiz DESC; DELETE FROM Players; SELECT 1",
                            "(SELECT COUNT(*) FROM Promenne)", "Remiz DESC, Heslo", "Remiz -- ", "SLEEP(3)"}) {
    Db->Run("UPDATE Promenne SET Hodnota=? WHERE Nazev='Razeni'", {std::string(order)});
    Form->ReadRankingOrder();
    EXPECT_EQ(Form->Session().RankingOrder(), shipped) << order;
  }
  // An order that got into the field some other way is not run either.
  Form->Session().SetRankingOrder(QStringLiteral("Remiz; DELETE FROM Players"));
  Form->Button10Click();
  EXPECT_FALSE(Form->PZebrik->isVisible());
  EXPECT_EQ(Form->LBZebrik->count(), 0);
  ShowProfile(QStringLiteral("bob"));
  EXPECT_EQ(Form->Lrank->text(), QStringLiteral("-1"));
  EXPECT_EQ(Db->Count("SELECT COUNT(*) FROM Players"), 4);

  Db->Run("UPDATE Promenne SET Hodnota='Remiz' WHERE Nazev='Razeni'");
  Form->ReadRankingOrder();
  EXPECT_EQ(Form->Session().RankingOrder(), QStringLiteral("Remiz"));
  Form->Button10Click();
  ASSERT_FALSE(Ladder().isEmpty());
  EXPECT_TRUE(Ladder().first().startsWith(QStringLiteral("bob\t")));
}

TEST_F(LadderTest, CountersNearTheIntegerLimitSumWithoutOverflow) {
  constexpr int top = 2147483647;
  Counters("bob", top, top, top, top, top);
  ShowProfile(QStringLiteral("bob"));
  EXPECT_EQ(Grid(), QStringList({"bob|ces 49|ces 50|ces 51", "ces 52|2147483647|2147483647|4294967294",
                                 "ces 53|2147483647|2147483647|4294967294", "ces 54|---|---|2147483647",
                                 "ces 51|4294967294|4294967294|10737418235"}));
  EXPECT_EQ(PictureOf(*Form->Image6), 5);  // every limit passed: a white king
}

TEST_F(LadderTest, AnOrderTheServerCannotComputeIsToldAndTheLadderStaysClosed) {
  // Arithmetic, so it passes the guard; the server's BIGINT overflows.
  Counters("bob", 2, 0, 0, 0, 0);
  Form->Session().SetRankingOrder(QStringLiteral("BilVyher*9223372036854775807"));
  // A secure server sorts by its own order.
  Db->Run("UPDATE Promenne SET Hodnota='BilVyher*9223372036854775807' WHERE Nazev='Razeni'");
  Dialogs.Messages.clear();
  Form->Button10Click();
  EXPECT_FALSE(Form->PZebrik->isVisible());
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].Text.contains(QStringLiteral("out of range")))
      << Dialogs.Messages[0].Text.toStdString();
  EXPECT_FALSE(Link->isVisible());  // the connection was fine
}

}  // namespace
}  // namespace quorvine::testing
