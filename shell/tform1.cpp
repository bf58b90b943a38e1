#include "shell/tform1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <ctime>

#include "kit/dialogs.h"
#include "kit/guarded_application.h"
#include "kit/image_box.h"
#include "kit/panel.h"
#include "kit/program_error.h"
#include "kit/silent_dialogs.h"
#include "kit/sound_effects.h"
#include "shell/qt_translation.h"
#include "shell/settings_file.h"
#include "kit/shape.h"
#include "shell/text_fields.h"
#include "shell/text_file.h"
#include "shell/tform2.h"

namespace quorvine {
namespace {

std::uint32_t MonotonicMs() {
  static QElapsedTimer clock = [] {
    QElapsedTimer started;
    started.start();
    return started;
  }();
  // Counted from a second before the first call, so that the start value of
  // the animation (1000) lies in the past from the beginning.
  return static_cast<std::uint32_t>(clock.elapsed() + 2000);
}

}  // namespace

TForm1::TForm1(const TForm1Options& options, QWidget* parent)
    : QWidget(parent),
      FolderSet(options.Folders),
      Folder(options.Folders.Data),
      DialogsUsed(options.UserDialogs),
      NoDialogs(std::make_unique<TSilentDialogs>()),
      ShowOnlineButton(options.ShowOnlineButton) {
  if (!Folder.endsWith(u'/')) Folder.append(u'/');
  QtTexts = std::make_unique<TQtTranslation>();
  ComputerPlayer = std::make_unique<TComputerTurn>(static_cast<std::uint32_t>(std::time(nullptr)));
  TickCount = MonotonicMs;

  // The controls have sizes in pixels, so their texts have sizes in pixels
  // too, whatever size the desktop gives its fonts.
  QFont text = font();
  text.setPixelSize(FormFontPixels);
  setFont(text);
  CreateTimers();
  CreateGameScreen();
  CreateMenu();
  CreateOnlinePanels();
  ConnectHandlers();
  Button1->setVisible(ShowOnlineButton);

  ReadSettingsFile();
  LoadPiecePictures();
  LoadMenuPictures();
  Session().SetDrawOffered(false);
  ChangeLanguage();
  setWindowTitle(QStringLiteral("Quorvine"));
  resize(1024, 700);
  // The smallest window in which every screen keeps its controls whole.
  setMinimumSize(MinimumWindowWidth, MinimumWindowHeight);
  // From now on an error that ends a handler is shown in this window's box.
  TGuardedApplication::ReportErrorsThrough(DialogsUsed, this);
}

// A search still running ends before the board it works on goes.
TForm1::~TForm1() {
  StopThinking();
  TGuardedApplication::StopReportingThrough(this);
}

void TForm1::CreateTimers() {
  Anim = new QTimer(this);
  Anim->setInterval(60);
  Timer2 = new QTimer(this);
  Timer2->setInterval(30000);
  TRefresh = new QTimer(this);
  TRefresh->setInterval(10000);
  Casovka = new QTimer(this);
  Casovka->setInterval(1000);
  ConnectHandler(Anim, &QTimer::timeout, this, [this] { AnimTimer(); });
  ConnectHandler(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
  ConnectHandler(TRefresh, &QTimer::timeout, this, [this] { TRefreshTimer(); });
  CloseRetry = new QTimer(this);
  CloseRetry->setInterval(50);
  ConnectHandler(CloseRetry, &QTimer::timeout, this, [this] { RetryClose(); });
  Timer2->start();
}

Dialogs& TForm1::UserDialogs() const { return Leaving ? *NoDialogs : *DialogsUsed; }

void TForm1::ReadSettingsFile() {
  const TSettings settings = ReadSettings(FolderSet.Settings + QStringLiteral("Quorvine.ini"));
  if (settings.DarkColor) {
    CDCerna.Color = *settings.DarkColor;
    Shape2->SetBrushColor(*settings.DarkColor);
  }
  if (settings.LightColor) {
    CDBila.Color = *settings.LightColor;
    Shape1->SetBrushColor(*settings.LightColor);
  }
  OfferComputerMove = settings.OfferComputerMove;
  KeptSetting = settings.KeptSetting;
  ShowOptions(settings.Options);
  LanguageList = ReadTextLines(Folder + QStringLiteral("Docs/index.dat"));
  FillLanguageBox(settings.LanguageIndex);
}

void TForm1::FillLanguageBox(int languageIndex) {
  CBJazyk->clear();
  for (const QString& line : LanguageList) CBJazyk->addItem(GetField(line, QStringLiteral("~"), 1));
  // A number that names no language (-1 is written when the box held a
  // typed name) starts with the first language of the index.
  if (languageIndex < 0 || languageIndex >= CBJazyk->count()) languageIndex = 0;
  if (CBJazyk->count() == 0) {
    CBJazyk->setEditText(QString());
    return;
  }
  CBJazyk->setCurrentIndex(languageIndex);
}

void TForm1::LoadPiecePictures() {
  for (int i = 0; i < 12; ++i) {
    PiecePictures[i] = TPiecePicture(LoadTransparentPicture(Folder + QStringLiteral("Pics/%1.bmp").arg(i)));
  }
}

void TForm1::LoadMenuPictures() {
  // The menu's own pictures are decoration: without them the menu shows its
  // plain colour and the side choice falls back to the piece pictures.
  const auto load = [this](const QString& name) {
    try {
      return LoadTransparentPicture(Folder + QStringLiteral("Pics/") + name);
    } catch (const TProgramError&) {
      return QImage();
    }
  };
  Image1->SetPicture(load(QStringLiteral("Menu.bmp")));
  const auto king = [&](const QString& name, int piece) {
    const QImage picture = load(name);
    if (!picture.isNull()) return picture;
    return PiecePictures[piece].Original().scaled(80, 80, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  };
  Image5->SetPicture(king(QStringLiteral("King0.bmp"), 5));
  Image7->SetPicture(king(QStringLiteral("King1.bmp"), 11));
}

void TForm1::closeEvent(QCloseEvent* event) {
  // A close that comes in the middle of a handler (its statement waiting
  // for the server, or the refresh about to show a box) waits for it: the
  // handler ends without boxes, and the window then closes.
  if (!Closed && HandlerRunning()) {
    event->ignore();
    if (!Leaving) CloseAskedMs = TickCount();
    Leaving = true;
    if (ServerLink) ServerLink->UserDialogs = nullptr;
    CloseRetry->start();
    return;
  }
  FormClose();
  event->accept();
}

bool TForm1::HandlerRunning() const { return Refreshing || (ServerLink && ServerLink->Busy); }

void TForm1::RetryClose() {
  if (!HandlerRunning()) {
    CloseRetry->stop();
    close();
    return;
  }
  // A server that does not answer (the link reconnecting) keeps the program
  // no longer: the settings are written and the link ends the process as
  // its quit button does.
  if (TickCount() - CloseAskedMs < CloseWaitMs || !ServerLink) return;
  CloseRetry->stop();
  try {
    WriteSettingsFile();
  } catch (const TProgramError&) {
  }
  ServerLink->QuitRequested = true;
}

void TForm1::FormClose() {
  if (Closed) return;
  Closed = true;
  // A search still running ends at its next clock poll; the window then
  // closes as usual.
  StopThinking();
  if (!Session().UserName().isEmpty()) TGuardedApplication::Run([this] { BOdhlClick(); });
  try {
    WriteSettingsFile();
  } catch (const TProgramError& error) {
    ShowError(UserDialogs(), this, error.Message);
  }
  // Nothing asks the user anything once the window is gone.
  Leaving = true;
  if (ServerLink) ServerLink->UserDialogs = nullptr;
  ResetBoardState();
  Game().EndReplay();
  if (OnClosed) OnClosed();
}

void TForm1::WriteSettingsFile() {
  WriteSettings(FolderSet.Settings + QStringLiteral("Quorvine.ini"), CDCerna.Color, CDBila.Color, ChosenLanguage(),
                OfferComputerMove, KeptSetting, Options());
}

void TForm1::ResetBoardState() {
  Anim->stop();
  Game().ForgetLastMove();
}

}  // namespace quorvine
