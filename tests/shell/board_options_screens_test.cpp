// The player's options on the real pictures and shipped languages, at the
// smallest and the largest window checked: the marks lie on the squares the
// picked piece may go to, and a player of black sees black at the bottom.
// With QUORVINE_SCREENSHOTS naming a folder, each screen is kept there.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QSpinBox>
#include <QTest>

#include "engine/fen.h"
#include "kit/image_box.h"
#include "kit/paint_box.h"
#include "kit/radio_group.h"
#include "tests/support/program_folder.h"
#include "tests/support/wait_until.h"

namespace quorvine::testing {
namespace {

TEST(BoardOptionsScreens, MarksAndTheTurnedBoardInTheShippedLanguages) {
  TProgramFolder folder;
  folder.CopyFiles(QStringLiteral(QUORVINE_DATA_DIR "/Docs"), QStringLiteral("Docs"));
  folder.CopyFiles(QStringLiteral(QUORVINE_PICTURES_DIR), QStringLiteral("Pics"));
  folder.WriteLines("Quorvine.ini", {"-1", "-1", "0", "0", "7", "move-marks own-side-below"});
  TScriptedDialogs dialogs;
  auto form = folder.Open(dialogs);
  form->show();
  const QString shots = qEnvironmentVariable("QUORVINE_SCREENSHOTS");
  for (const int language : {0, 2}) {
    form->CBJazyk->setCurrentIndex(language);
    form->CBJazykChange();
    for (const QSize size : {QSize(640, 480), QSize(1920, 1080)}) {
      form->resize(size);
      form->BNavratClick();
      const QString name = QStringLiteral("%1-%2x%3").arg(language).arg(size.width()).arg(size.height());
      if (!shots.isEmpty()) form->grab().save(QStringLiteral("%1/menu-%2.png").arg(shots, name));
      form->CSpinEdit1->setValue(1);
      form->Button13Click();
      form->Image7Click(form->Image7);  // the player takes black
      ASSERT_TRUE(WaitUntil([&] { return !form->ComputerThinking(); }, std::chrono::milliseconds(30000), "a reply"));
      // The black queen, which may take on h2 and f2, on e4 and (jumping
      // e4 on the middle ranks) on d4.
      std::string error;
      ASSERT_TRUE(
          LoadFen(form->Game().Board(), "rnb1kbnr/pppp1ppp/8/4p3/3PP2q/8/PPP2PPP/RNBQKBNR b KQkq - 0 3", error));
      form->Game().Unpick();
      const int queen = SquareFromName("h4").value();
      QTest::mouseClick(form->PB, Qt::LeftButton, {}, form->SquareOrigin(queen) + QPoint(3, 3));
      ASSERT_EQ(form->Game().SelectedSquare(), queen) << name.toStdString();
      EXPECT_EQ(form->RGPostaveni->ItemIndex(), 1);
      EXPECT_EQ(form->SquareOrigin(SquareFromName("a1").value()).x(), 7 * (form->PB->width() - 20) / 8);
      const int side = (form->PB->width() - 20) / 8;
      for (const char* target : {"g5", "h2", "d4"}) {
        const QPoint corner = form->SquareOrigin(SquareFromName(target).value());
        const QPoint at = std::string(target) == "g5" ? QPoint(side / 2, side / 2) : QPoint(side / 2, side / 14);
        EXPECT_EQ(form->BoardBitmap.pixelColor(corner + at), form->CDSel.Color) << target << " " << name.toStdString();
      }
      if (!shots.isEmpty()) form->grab().save(QStringLiteral("%1/board-%2.png").arg(shots, name));
    }
  }
}

}  // namespace
}  // namespace quorvine::testing
