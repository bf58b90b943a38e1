// A real main window on a throwaway program folder, with the board 820
// pixels wide (squares of 100) and moves entered by mouse presses.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QListWidget>
#include <QTest>
#include <vector>

#include "engine/fen.h"
#include "kit/paint_box.h"
#include "kit/panel.h"
#include "tests/support/program_folder.h"

namespace quorvine::testing {

class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form->show();
    Form->Panel1->resize(168 + 820, 820);
    Form->CBAnimate->setChecked(false);
  }

  static int SquareOf(const QString& text) { return SquareFromName(text.toStdString()).value(); }
  void Press(int square) {
    ASSERT_EQ(Form->PB->width(), 820);
    QTest::mouseClick(Form->PB, Qt::LeftButton, {}, Form->SquareOrigin(square) + QPoint(50, 50));
  }
  // Presses the start and the target square of each move ("e2e4 e7e5").
  void Moves(const QString& moves) {
    for (const QString& m : moves.split(u' ', Qt::SkipEmptyParts)) {
      ASSERT_NO_FATAL_FAILURE(Press(SquareOf(m.left(2))));
      ASSERT_NO_FATAL_FAILURE(Press(SquareOf(m.mid(2, 2))));
    }
  }
  // Runs the event loop until the computer's reply, searched on a worker
  // thread, has been played.
  void AwaitReply() {
    QDeadlineTimer deadline(60000);
    while (Form->ComputerThinking() && !deadline.hasExpired()) QTest::qWait(1);
    ASSERT_FALSE(Form->ComputerThinking()) << "no reply within a minute";
  }
  QStringList MoveList() const {
    QStringList lines;
    for (int i = 0; i < Form->LBTrns->count(); ++i) lines << Form->LBTrns->item(i)->text();
    return lines;
  }
  std::vector<std::uint8_t> FileBytes(const QString& relative) const {
    const QByteArray bytes = Folder.Read(relative);
    return {bytes.begin(), bytes.end()};
  }
  // The messages shown since the last call.
  std::vector<TShownMessage> TakeMessages() {
    auto shown = std::move(Dialogs.Messages);
    Dialogs.Messages.clear();
    return shown;
  }

  TProgramFolder Folder;
  TScriptedDialogs Dialogs;
  std::unique_ptr<TForm1> Form = Folder.Open(Dialogs);
};

}  // namespace quorvine::testing
