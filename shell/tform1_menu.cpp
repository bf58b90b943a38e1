// The menu's handlers and the switching between the menu and the game
// screen.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "kit/owner_drawn_list.h"
#include "kit/paint_box.h"
#include "kit/dialogs.h"
#include "kit/guarded_application.h"
#include "kit/image_box.h"
#include "kit/panel.h"
#include "kit/radio_group.h"
#include "kit/shape.h"
#include "records/replay.h"
#include "shell/tform1.h"

namespace quorvine {

// Each signal or callback is routed to its handler here. BNavrat and BZpet share BNavratClick, so
// leaving a game and leaving a menu step return to the main menu the same way. Button9, the
// LBGames viewport and Panel1 get this form as their event filter, so eventFilter also sees their
// mouse events. ConnectOnlineHandlers adds the online controls' handlers last.
void TForm1::ConnectHandlers() {
  ConnectHandler(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  ConnectHandler(Button13, &QPushButton::clicked, this, [this] { Button13Click(); });
  ConnectHandler(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  ConnectHandler(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
  ConnectHandler(Button15, &QPushButton::clicked, this, [this] { Button15Click(); });
  ConnectHandler(Button16, &QPushButton::clicked, this, [this] { Button16Click(); });
  ConnectHandler(BNavrat, &QPushButton::clicked, this, [this] { BNavratClick(); });
  ConnectHandler(BZpet, &QPushButton::clicked, this, [this] { BNavratClick(); });
  // The button is passed as the sender. Image7Click passes nullptr when the computer has to move
  // first.
  ConnectHandler(Button9, &QPushButton::clicked, this, [this] { Button9Click(Button9); });
  ConnectHandler(Button14, &QPushButton::clicked, this, [this] { Button14Click(); });
  ConnectHandler(BVzdat, &QPushButton::clicked, this, [this] { BVzdatClick(BVzdat); });
  ConnectHandler(BRemis, &QPushButton::clicked, this, [this] { BRemisClick(); });
  ConnectHandler(BZavrit, &QPushButton::clicked, this, [this] { BZavritClick(); });
  ConnectHandler(BDT, &QPushButton::clicked, this, [this] { BDTClick(); });
  ConnectHandler(BPgn, &QPushButton::clicked, this, [this] { BPgnClick(); });
  Button9->installEventFilter(this);
  // Both pictures share one handler, and the sender tells which of them was clicked.
  Image5->OnClick = [this] { Image7Click(Image5); };
  Image7->OnClick = [this] { Image7Click(Image7); };
  Shape1->OnMouseDown = [this](Qt::MouseButton) { Shape1MouseDown(); };
  Shape2->OnMouseDown = [this](Qt::MouseButton) { Shape2MouseDown(); };
  Shape7->OnMouseDown = [this](Qt::MouseButton) { Shape7MouseDown(); };
  // Only the user's own choices and keystrokes change the language.
  ConnectHandler(CBJazyk, &QComboBox::textActivated, this, [this] { CBJazykChange(); });
  ConnectHandler(CBJazyk->lineEdit(), &QLineEdit::textEdited, this, [this] { CBJazykChange(); });
  ConnectHandler(ComboBox1, &QComboBox::currentTextChanged, this, [this] { ComboBox1Change(); });
  RGPostaveni->OnClick = [this] { RGPostaveniClick(); };
  // A list widget's mouse events arrive at its viewport, not at the list, so the filter is
  // installed there.
  LBGames->viewport()->installEventFilter(this);
  PB->OnPaint = [this](QPainter& painter) { PBPaint(painter); };
  PB->OnMouseDown = [this](Qt::MouseButton button, QPoint point) { ChessMouseDown(button, point); };
  PB->OnMouseMove = [this](QPoint point) { Panel1MouseMove(point); };
  // Mouse moves over Panel1 outside the paint box reach Panel1MouseMove through eventFilter,
  // translated into PB's coordinates.
  Panel1->installEventFilter(this);
  Panel1->OnResize = [this] { Panel1Resize(); };
  PGMnu->OnResize = [this] { PGMnuResize(); };
  PMenu->OnResize = [this] { PMenuResize(); };
  ConnectOnlineHandlers();
}

// Right and middle presses on Button8 and right presses on Button9 go to their MouseDown handlers.
// Returning true consumes them, so the button does not also click. All other events go on to
// QWidget::eventFilter. Each handler runs inside TGuardedApplication::Run, except LBHryKeyUp,
// which is called directly.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Button8 && event->type() == QEvent::MouseButtonPress) {
    const auto button = static_cast<QMouseEvent*>(event)->button();
    if (button == Qt::RightButton || button == Qt::MiddleButton) {
      TGuardedApplication::Run([&] { Button8MouseDown(button); });
      return true;
    }
  }
  if (watched == Button9 && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    TGuardedApplication::Run([this] { Button9MouseDown(Qt::RightButton); });
    return true;
  }
  if (watched == Panel1 && event->type() == QEvent::MouseMove) {
    const QPoint inPanel = static_cast<QMouseEvent*>(event)->position().toPoint();
    // A point in Panel1 becomes a point in PB. For example, (120, 80) with PB at (20, 30) becomes
    // (100, 50).
    TGuardedApplication::Run([&] { Panel1MouseMove(inPanel - PB->pos()); });
  }
  // Nothing is consumed here, so the list still selects the clicked row before the queued handler
  // reads it.
  if (watched == LBGames->viewport() && event->type() == QEvent::MouseButtonRelease) {
    // After the list itself has handled the release (and the selection).
    QMetaObject::invokeMethod(
        this, [this] { TGuardedApplication::Run([this] { LBGamesMouseUp(); }); }, Qt::QueuedConnection);
  }
  if (watched == LBHry && event->type() == QEvent::KeyRelease) LBHryKeyUp();
  if (LBZebrik && watched == LBZebrik->viewport() && event->type() == QEvent::MouseButtonRelease) {
    TGuardedApplication::Run([this] { LBZebrikClick(); });
  }
  return QWidget::eventFilter(watched, event);
}

// Escape acts as the back button only while a menu step is open.
void TForm1::keyPressEvent(QKeyEvent* event) {
  // The keys the focused control leaves unused come here.
  if (event->key() == Qt::Key_Escape && MenuStep != TMenuStep::None) {
    BNavratClick();
    return;
  }
  QWidget::keyPressEvent(event);
}

// The game screen replaces the menu. BDT is hidden, and Button9 appears only when
// OfferComputerMove is set.
void TForm1::Button2Click() {
  PMenu->hide();
  LeaveMenuStep();
  StartGame(false);
  BRemis->show();
  BVzdat->show();
  BNavrat->show();
  BDT->hide();
  Button9->setVisible(OfferComputerMove);
}

void TForm1::Button13Click() {
  ShowMenuStep(TMenuStep::SideChoice);
  BRemis->hide();
  BVzdat->hide();
}

// The game starts through Button2Click, then Button9 is hidden and the computer's limits are taken
// from the two spin boxes. The second value is scaled by 1000, so 5 becomes 5000. Image5 passes
// false to PlayAgainstComputer and true to ShowOwnSideBelow; Image7 does the opposite. When the
// computer is to move, its first move is requested at once.
void TForm1::Image7Click(TImage* sender) {
  Button2Click();
  Button9->hide();
  Computer().SetLimits({CSpinEdit1->value(), CSpinEdit2->value() * 1000});
  Game().PlayAgainstComputer(sender != Image5);
  ShowOwnSideBelow(sender == Image5);
  if (Game().ComputerToMove()) Button9Click(nullptr);
}

// The list is filled before ShowMenuStep, because ShowMenuStep reads its count to choose between
// the list and the note saying it is empty.
void TForm1::Button4Click() {
  ListSavedGames();
  ShowMenuStep(TMenuStep::SavedGames);
  BRemis->hide();
  BVzdat->hide();
  BNavrat->show();
}

void TForm1::ListSavedGames() {
  LBGames->clear();
  // The folder is turned into file-system bytes for the listing, and each name is decoded back for
  // display.
  const QByteArray folder = QFile::encodeName(Folders().Replays);
  for (const TSavedGame& game : quorvine::ListSavedGames(folder.toStdString())) {
    // The entry keeps the file's own name: a name that is not valid text
    // still opens the file it was listed from.
    auto* item = new QListWidgetItem(QFile::decodeName(QByteArray::fromStdString(game.Name)));
    // The raw file name is kept under SavedGameFileRole, apart from the displayed text.
    item->setData(SavedGameFileRole, QByteArray::fromStdString(game.FileName));
    LBGames->addItem(item);
  }
}

// This leaves a game or a menu step for the main menu. It ends any replay and clears the wait for
// an online opponent before the PGN export and turn display are refreshed.
void TForm1::BNavratClick() {
  ResetBoardState();
  PMenu->show();
  ShowMenuStep(TMenuStep::None);
  PChat->hide();
  Game().EndReplay();
  Game().SetWaitingForOpponent(false);
  ShowPgnExport();
  ShowTurn();
}

void TForm1::ShowMainButtons() {
  for (QWidget* control : {Button2, Button4, Button8, Button13}) control->show();
  // The online entry stays hidden unless "-Online" asked for it.
  Button1->setVisible(ShowOnlineButton);
}

// Each group of controls is visible only in its own step, and BZpet is visible in every step
// except None. PlaceMenuStep then sizes the list and puts BZpet under the step's last control.
void TForm1::ShowMenuStep(TMenuStep step) {
  MenuStep = step;
  if (step == TMenuStep::None) {
    ShowMainButtons();
  } else {
    for (QWidget* control : {Button1, Button2, Button4, Button8, Button13}) control->hide();
  }
  for (QWidget* control :
       std::initializer_list<QWidget*>{Label12, Image5, Image7, Label14, Label15, CSpinEdit1, CSpinEdit2}) {
    control->setVisible(step == TMenuStep::SideChoice);
  }
  // An empty list says so, in its place.
  const bool listed = LBGames->count() > 0;
  Label2->setVisible(step == TMenuStep::SavedGames && listed);
  LBGames->setVisible(step == TMenuStep::SavedGames && listed);
  LNoSavedGames->setVisible(step == TMenuStep::SavedGames && !listed);
  for (QWidget* control : std::initializer_list<QWidget*>{Label5, EName, EPass, CBNovyUcet, BPrihl}) {
    control->setVisible(step == TMenuStep::Login);
  }
  BZpet->setVisible(step != TMenuStep::None);
  PlaceMenuStep();
}

// Unlike ShowMenuStep(None), this neither shows the main buttons nor hides the step's controls. It
// is used as the menu panel is being hidden.
void TForm1::LeaveMenuStep() {
  MenuStep = TMenuStep::None;
  BZpet->hide();
}

void TForm1::PlaceMenuStep() {
  constexpr int Gap = 8;
  // The list is shortened to leave room for the way back in a low window.
  const int listRoom = PMenu->height() - LBGames->y() - 2 * Gap - BZpet->height();
  LBGames->resize(LBGames->width(), std::clamp(listRoom, 60, 300));
  // The note's text is measured wrapped to 14 pixels less than the list width, and the label gets
  // those 14 pixels back in height.
  const int textHeight =
      QFontMetrics(LNoSavedGames->font())
          .boundingRect(QRect(0, 0, LBGames->width() - 14, 1000), Qt::TextWordWrap, LNoSavedGames->text())
          .height();
  LNoSavedGames->setGeometry(LBGames->x(), Label2->y(), LBGames->width(), textHeight + 14);
  // The way back stands below the step's last control, as wide as it.
  QRect last;
  switch (MenuStep) {
    // With no step, the list and note are still sized, but BZpet is hidden and needs no place.
    case TMenuStep::None:
      return;
    case TMenuStep::SideChoice:
      last = CSpinEdit2->geometry();
      break;
    case TMenuStep::SavedGames:
      last = (LBGames->count() > 0 ? LBGames : static_cast<QWidget*>(LNoSavedGames))->geometry();
      break;
    case TMenuStep::Login:
      last = BPrihl->geometry();
      break;
  }
  // QRect::bottom is y + height − 1, so a control at y 100 with height 300 has bottom 399 and puts
  // BZpet at 408.
  BZpet->setGeometry(last.x(), last.bottom() + 1 + Gap, last.width(), BZpet->height());
}

void TForm1::Button15Click() { UserDialogs().OpenDocument(QUrl(QString::fromLatin1(WebPageAddress))); }

void TForm1::Button16Click() { UserDialogs().OpenDocument(QUrl(QString::fromLatin1(DownloadAddress))); }

}  // namespace quorvine
