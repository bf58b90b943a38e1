// TForm2: the server link of online play. It owns the one database
// connection, runs every statement of online play through RunSql and keeps
// the result of the last one in Query. Its window is the reconnect dialog,
// created hidden and disabled, shown while a lost connection is being made
// again.
//
// Its methods live by the group of operations they belong to:
//   online/tform2.cpp            the dialog, Gateway.dat
//   online/tform2_link.cpp       RunSql, the reconnect dialog's loop and ReconnectThread
//   online/tform2_variables.cpp  the server variables of Promenne
//   online/tform2_accounts.cpp   logging in and out, presence, housekeeping
//   online/tform2_chat.cpp       reading chat lines
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <thread>

#include "online/sql_link.h"

class QLabel;
class QPushButton;
class QTimer;

namespace quorvine {

// The exit code of the process when the reconnect dialog ends it.
inline constexpr int ReconnectQuitExitCode = 3;

class TForm2 : public QDialog {
 public:
  explicit TForm2(QWidget* parent = nullptr);
  ~TForm2() override;

  // --- the reconnect dialog -------------------------------------------------
  QLabel* Label1 = nullptr;       // "Connection to server have been lost." / "Attempting to reconect."
  QPushButton* Button1 = nullptr;  // "Quit Program": ends the process at once
  QTimer* Timer1 = nullptr;       // the dialog's countdown; its end presses Button1
  // How long the dialog waits before it quits by itself.
  int CountdownMs = 300000;
  // Pause between two failed connection attempts of ReconnectThread, so that
  // a server that is down is not hammered.
  std::chrono::milliseconds ReconnectPause{500};
  // The dialog's caption, the two lines of its label and its button.
  void SetTexts(const QString& caption, const QString& line1, const QString& line2, const QString& button);

  // --- state ----------------------------------------------------------------
  bool Busy = false;                           // a statement is being run
  std::atomic<bool> QuitRequested = false;     // the quit button was pressed
  std::atomic<bool> Reconnected = false;       // ReconnectThread has connected
  QWidget* MainWindow = nullptr;               // disabled while the dialog shows
  QString RankingOrder;                        // the ladder's sort expression ("Razeni")
  // The rows or the changed-row count of the last statement; empty with a
  // count of -1 when it was not run or failed.
  TSqlResult Query;

  // --- the link (tform2.cpp, tform2_link.cpp) --------------------------------
  // Takes host, database, user and password from Gateway.dat; does not
  // connect. Throws TProgramError when the file cannot be read or has fewer
  // than four lines.
  void ReadGateway(const QString& path);
  // Runs one statement. A refused duplicate of a unique key leaves a count
  // of 0; any other failure opens the reconnect dialog, and the statement
  // is not run again.
  void RunSql(const std::string& sql, const TSqlParams& params = {});
  // Field col of row row of Query, as text; "" when there is no such field.
  QString Field(std::size_t row, std::size_t col) const;

  // --- server variables (tform2_variables.cpp) ------------------------------
  QString GetRankingOrder();
  QString LoadIconLimits();

  // --- accounts and presence (tform2_accounts.cpp) --------------------------
  bool Login(const QString& name, const QString& password, const QString& room, bool newAccount);
  bool Logout(const QString& name, const QString& password, bool white);
  int DeleteOtherGames(const QString& name, const QString& keptGame, bool asOpponent);
  bool Housekeeping();
  void UpdateLastSeen(const QString& name);

  // --- chat (tform2_chat.cpp) -----------------------------------------------
  // Appends the new lines (sender ": " text) of the room and of the private
  // lines to and from name to lines, skipping lines already there (letter
  // case ignored), and moves position to the server's time.
  void FetchChatLines(QStringList& lines, const QString& name, QString& position, const QString& room);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TSqlLink Link;
  std::thread ReconnectThread;

  void ReconnectProcedure();
  void StartReconnectThread();
  void ShowDialog();
  void FitTexts();
  void HideDialog();
  // The stored password hash of the account, "" when there is none.
  std::string StoredHash(const std::string& name);
};

// Text for a bound parameter.
inline std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace quorvine
