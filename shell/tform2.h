// TForm2: the program's side of the link to the server. It owns the one
// database connection and runs the online protocol's statements on it
// (TSqlChannel) while the windows stay painted; its window is the reconnect
// dialog, created hidden and disabled, shown while no answer comes or a
// lost connection is being made again. It holds the protocol of the
// server's mode (online_protocol.h), through which the window's handlers do
// every operation of online play.
//
//   shell/tform2.cpp        the dialog, Gateway.dat, the server's mode
//   shell/tform2_link.cpp   the statements' runner, the reconnect dialog's loop and ReconnectThread
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "online/account_notes.h"
#include "online/online_protocol.h"
#include "online/sql_channel.h"

class QLabel;
class QPushButton;
class QTimer;

namespace quorvine {

// The exit code of the process when the reconnect dialog ends it.
inline constexpr int ReconnectQuitExitCode = 3;

class Dialogs;

class TForm2 : public QDialog, public TSqlChannel {
 public:
  explicit TForm2(QWidget* parent = nullptr);
  ~TForm2() override;

  // --- the reconnect dialog -------------------------------------------------
  QLabel* Label1 = nullptr;        // "Connection to server have been lost." / "Attempting to reconect."
  QPushButton* Button1 = nullptr;  // "Quit Program": ends the process at once
  QTimer* Timer1 = nullptr;        // the dialog's countdown; its end presses Button1
  // How long the dialog waits before it quits by itself.
  int CountdownMs = 300000;
  // Pause between two failed connection attempts of ReconnectThread, so that
  // a server that is down is not hammered.
  std::chrono::milliseconds ReconnectPause{500};
  // How long a statement may go without an answer before the dialog shows
  // (it keeps waiting for the answer behind the dialog).
  int AnswerWaitMs = 4000;
  // The dialog's caption, the two lines of its label and its button.
  void SetTexts(const QString& caption, const QString& line1, const QString& line2, const QString& button);

  // --- state ----------------------------------------------------------------
  bool Busy = false;                         // a statement is being run
  std::atomic<bool> QuitRequested = false;   // the quit button was pressed
  std::atomic<bool> Reconnected = false;     // ReconnectThread has connected (or given up)
  std::atomic<bool> SessionRefused = false;  // ReconnectThread gave up: the session's account is refused
  QWidget* MainWindow = nullptr;             // disabled while the dialog shows
  Dialogs* UserDialogs = nullptr;            // tells the user of a statement the server refused
  // The message of a refused statement; %1 the server's words.
  QString RefusedText = QStringLiteral("The server refused the request: %1");
  // The message of an answer past the link's bounds (SqlResultTooLarge),
  // told once the connection is made again; %1 the bound.
  QString TooLargeText = QStringLiteral("The server sent a larger answer than online play ever needs (%1).");
  // The error of the last failed OpenConnection (0 after a success), so
  // that entering online play can tell an untrusted server from an
  // unreachable one (IsTlsError).
  unsigned ConnectErrorCode = 0;
  std::string ConnectErrorText;
  // Statements that came back without an answer (skipped, refused or
  // lost), counted from the start; TAnswerWatch compares two readings.
  std::uint64_t Unanswered = 0;

  // --- the link (tform2.cpp, tform2_link.cpp) --------------------------------
  // Takes host, database, user and password from Gateway.dat, and the
  // further hosts of a cluster and the encryption ("tls=" line) from its
  // lines 5 and on; does not connect. Throws TProgramError when the file
  // cannot be read or has fewer than four lines.
  void ReadGateway(const QString& path);
  // The settings ReadGateway took.
  const TConnectParams& ConnectParams() const;
  // Connects when there is no connection yet, without the reconnect dialog:
  // false when the server cannot be reached (or refuses the account, or
  // fails the check of its certificate); ConnectErrorCode tells which.
  bool OpenConnection();
  // Runs one statement on a thread of its own, while this thread keeps the
  // windows painted (user input waits until the answer); the dialog shows
  // when no answer came within AnswerWaitMs. The result's Status: Skipped
  // while another statement or the reconnection runs; Ran (a refused
  // duplicate of a unique key counts as 0 rows changed); Refused, told to
  // the user, the connection kept; Lost, after the reconnect dialog has
  // made the connection again (an answer past the link's bounds is Lost
  // too, and told to the user). Nothing is run twice here: repeating is
  // the protocol's decision.
  TSqlResult Run(const std::string& sql, const TSqlParams& params = {}) override;
  // The same for statements that run together as one transaction.
  TSqlResult RunTogether(const TSqlWork& work) override;
  void UseSessionAccount(const std::string& account, const std::string& password, const std::string& role) override;
  void UseGatewayAccount() override;
  void Release() override;
  bool Private() const override;

  // --- the server's mode and its protocol (tform2.cpp) ------------------------
  // Reads the server's mode ("Rezim"; a missing row: open; ReadSecureMode)
  // and makes the protocol of that mode, which reads the server's variables
  // as that mode lets it. False when the read got no answer: a lost
  // connection is never taken for an open server.
  bool ReadServerMode();
  bool Secure() const { return Online->Secure(); }
  // The protocol of the server's mode (the open one until ReadServerMode).
  TOnlineProtocol& Protocol() { return *Online; }
  // The link itself, for tests that make it fail between two statements.
  TSqlLink& LinkForTests() { return Link; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TSqlLink Link;
  std::thread ReconnectThread;

  // Runs work on a thread of its own and waits for it, processing events
  // (user input only once the dialog shows); with slowDialog the dialog
  // shows after AnswerWaitMs. True when the dialog was shown.
  bool WaitFor(const std::function<void()>& work, bool slowDialog);
  // Runs call on a thread of its own as Run describes.
  TSqlResult RunWaiting(const std::function<TSqlResult()>& call);
  void TellRefused(const TSqlResult& result);
  void TellTooLarge(const TSqlResult& result);
  void StartCountdown();
  void ReconnectProcedure();
  void StartReconnectThread();
  void ShowDialog();
  void FitTexts();
  void HideDialog();
  // The game's account of Gateway.dat while a session's account is in use.
  std::optional<TConnectParams> GatewayAccount;
  std::unique_ptr<TAccountNotes> Notes;
  std::unique_ptr<TOnlineProtocol> Online;
};

// Whether every statement the link ran since the watch was made came back
// with an answer. A decision on "no row" is taken only when it did.
class TAnswerWatch {
 public:
  explicit TAnswerWatch(const TForm2& link) : Link(link), Start(link.Unanswered) {}
  bool AllAnswered() const { return Link.Unanswered == Start; }

 private:
  const TForm2& Link;
  const std::uint64_t Start;
};

// Text for a bound parameter.
inline std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace quorvine
