// The clocks of an online game with a time control: the lobby's choice of
// a time control, the two clocks beside the board (the side to move's runs
// down between two readings of the server), and the end of a game lost on
// time. The server keeps the time and decides; the window only shows it.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <functional>

#include "kit/controls.h"
#include "kit/dialogs.h"
#include "kit/guarded_application.h"
#include "kit/panel.h"
#include "online/game_clock.h"
#include "online/server_names.h"
#include "shell/tform2.h"
#include "shell/tform1.h"
#include "shell/ui_text_slots.h"

namespace quorvine {
namespace {

// The time controls a game may be created with, the first without a clock.
constexpr std::array<TTimeControl, 6> TimeControls = {{{0, 0}, {60, 0}, {180, 2}, {300, 3}, {600, 0}, {900, 10}}};

// The clocks' look: the running one stands out.
const char* const RunningClockStyle = "background: #f5d742; color: black; font-weight: bold;";
const char* const WaitingClockStyle = "background: #e8e8e8; color: black;";

}  // namespace

void TForm1::CreateClocks() {
  CBTempo = new QComboBox(POnline);
  CBTempo->hide();
  for (QLabel*& clock : {std::ref(LClockWhite), std::ref(LClockBlack)}) {
    clock = MakeLabel(PGMnu, QString(), QRect(1, 16, 159, ClockRowHeight));
    QFont font = clock->font();
    font.setPixelSize(ClockFontPixels);
    clock->setFont(font);
    clock->setAutoFillBackground(true);
    clock->hide();
  }
  Casovka->setInterval(250);
  ConnectHandler(Casovka, &QTimer::timeout, this, [this] { ShowClocks(); });
}

void TForm1::FillTimeControls(const QString& none, const QString& format) {
  const int chosen = std::max(0, CBTempo->currentIndex());
  CBTempo->clear();
  for (const TTimeControl& control : TimeControls)
    CBTempo->addItem(control.None() ? none : TimeControlText(control, format));
  CBTempo->setCurrentIndex(chosen);
  // The clocks of a running game speak the new language at once.
  if (Session().Clock().Shown()) ShowClocks();
}

QString TForm1::TimeControlText(const TTimeControl& control, const QString& format) const {
  if (control.None()) return QString();
  const QString minutes = control.Seconds % 60 == 0
                              ? QString::number(control.Seconds / 60)
                              : QString::fromStdString(TGameClock::Text(std::int64_t{control.Seconds} * 1000));
  return format.arg(minutes).arg(control.Increment);
}

TTimeControl TForm1::ChosenTimeControl() const {
  const int chosen = CBTempo->currentIndex();
  if (CBTempo->isHidden() || chosen < 0 || chosen >= static_cast<int>(TimeControls.size())) return {};
  return TimeControls[static_cast<std::size_t>(chosen)];
}

std::int64_t TForm1::ClockNow() const { return static_cast<std::int64_t>(TickCount()); }

bool TForm1::EndedOnTime() {
  if (!Session().InGame() || Session().Clock().KnownWithout() || !ServerLink) return false;
  const TReply<std::optional<TClockReading>> clock = Online().GameClock(Utf8(Session().GameName()));
  if (!clock.Answered()) return false;
  const bool wasShown = Session().Clock().Shown();
  if (clock.Value)
    Session().Clock().Set(*clock.Value, ClockNow());
  else
    Session().Clock().SetNone();
  if (wasShown != Session().Clock().Shown()) PGMnuResize();
  ShowClocks();
  if (!clock.Value || !clock.Value->WhiteOutOfTime || Game().GameOver()) return false;
  EndOnTime(*clock.Value->WhiteOutOfTime);
  return true;
}

void TForm1::ShowClocks() {
  const TGameClock& clock = Session().Clock();
  const std::int64_t now = ClockNow();
  if (!clock.Shown()) {
    if (Session().WaitsWithClock() && Session().InLobby() && Session().InGame()) return LookForJoin(now);
    Casovka->stop();
    return;
  }
  // Stopped clocks (a finished game's) are shown once and stand.
  const bool running = clock.Runs(true) || clock.Runs(false);
  if (running && !Casovka->isActive()) Casovka->start();
  if (!running) Casovka->stop();
  for (const bool white : {true, false}) {
    QLabel* shown = white ? LClockWhite : LClockBlack;
    shown->setText(QStringLiteral(" ") + UiText(white ? ProfileWhiteSlot : ProfileBlackSlot) + QStringLiteral("  ") +
                   QString::fromStdString(TGameClock::Text(clock.LeftMs(white, now))));
    shown->setStyleSheet(QLatin1String(clock.Runs(white) ? RunningClockStyle : WaitingClockStyle));
  }
  // A clock at 0: the server is asked at once (at most every 2 s) rather
  // than at the next refresh, so that it ends the game on time.
  if (!Game().GameOver() && clock.RunOut(now) && TRefresh->isActive() && now - LastRunOutAsk >= 2000) {
    LastRunOutAsk = now;
    TRefreshTimer();
  }
}

void TForm1::LookForJoin(std::int64_t now) {
  // Only while the refresh runs (not in tests that run it themselves), and
  // never in the middle of another statement or of the refresh.
  if (!TRefresh->isActive() || !ServerLink || ServerLink->Busy || Refreshing || now - LastRunOutAsk < 2000) return;
  LastRunOutAsk = now;
  RefreshGame();
}

void TForm1::StopClocks(bool askServer) {
  if (!Session().Clock().Shown()) return;
  // The server's clock as the end left it, while the game's row is there:
  // both boards then show the same times.
  if (askServer && Session().InGame() && ServerLink) {
    const TReply<std::optional<TClockReading>> clock = Online().GameClock(Utf8(Session().GameName()));
    if (clock.Answered() && clock.Value) Session().Clock().Set(*clock.Value, ClockNow());
  }
  Session().Clock().Stop(ClockNow());
  ShowClocks();
}

void TForm1::EndOnTime(bool whiteOut) {
  // The server has counted the result: this board shows the end and lets
  // the game go. Its row stays for the other board, which shows the same.
  const QString winner = UiText(WinnerLeadSlot) + UiText(whiteOut ? BlackSideSlot : WhiteSideSlot);
  Session().SetPendingMove(QString());
  Game().EndGame();
  StopClocks(false);
  KeepGameForExport(whiteOut ? TPgnResult::BlackWins : TPgnResult::WhiteWins);
  ShownResult = whiteOut ? TPgnResult::BlackWins : TPgnResult::WhiteWins;
  Chess1Paint();
  Button14->hide();
  BackOnline();
  UserDialogs().MessageBox(
      this, TMessageKind::Information, UiText(GameOverSlot),
      UiText(OutOfTimeSlot).arg(UiText(whiteOut ? ProfileWhiteSlot : ProfileBlackSlot)) + u'\n' + winner);
  OfferToSave(Game().GameRecord());
  KeepFinishedGame();
}

}  // namespace quorvine
