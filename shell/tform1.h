// TForm1: the program's main window. It owns the game on the board, the
// settings, the texts of the chosen language, the piece pictures and the
// off-screen picture of the board, and switches its client area between the
// menu, the game screen and the panels of online play.
//
// The members that are controls keep the names of the original form; the
// note beside each says what it is to the user.
//
// Its methods live beside the subsystem they belong to:
//   shell/tform1.cpp            construction, closing, ResetBoardState
//   shell/tform1_controls.cpp   the controls of the menu and the game screen
//   shell/tform1_online_controls.cpp  the (hidden) controls of online play
//   shell/tform1_menu.cpp       the menu's handlers and the screen switching
//   shell/tform1_language.cpp   languages, the rules button, the credits
//   shell/tform1_layout.cpp     the resize handlers
//   shell/tform1_board.cpp       the board view
//   shell/tform1_options.cpp     the player's options: marks, own side, sounds
//   shell/tform1_game.cpp        starting a game and the controller's entry points
//   shell/tform1_computer.cpp    the computer's turn, searched on a worker thread
//   shell/tform1_entering.cpp  entering online play
//   shell/tform1_accounts.cpp  logging in and out, the housekeeping timer
//   shell/tform1_lobby.cpp     the lobby's lists, creating and joining, the refresh
//   shell/tform1_exchange.cpp  the game between two clients
//   shell/tform1_clock.cpp     the clocks of a game with a time control
//   shell/tform1_chat.cpp      the chat: rooms, commands, fetching lines
//   shell/tform1_ladder.cpp    the ladder and the players' profiles
//   shell/tform1_pgn.cpp       a finished or saved game exported as PGN
#pragma once

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/tcboard.h"
#include "game/computer_turn.h"
#include "game/local_game.h"
#include "online/online_session.h"
#include "records/game_record.h"
#include "records/pgn_writer.h"
#include "kit/piece_picture.h"
#include "shell/program_folders.h"
#include "shell/settings_file.h"
#include "shell/ui_text_slots.h"

class QCheckBox;
class QFrame;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;

namespace quorvine {

class Dialogs;
class TImage;
class TPaintBox;
class TPanel;
class TRadioGroup;
class TShape;
class TSoundEffects;
class TStringGrid;
class TQtTranslation;
class TForm2;
class TOwnerDrawnList;
class TOnlineProtocol;
enum class TDrawOffers;

// A colour dialog keeps the colour last confirmed in it.
struct TColorDialog {
  QColor Color;
};

struct TForm1Options {
  TProgramFolders Folders;
  Dialogs* UserDialogs = nullptr;
  bool ShowOnlineButton = false;  // "-Online" on the command line
};

// The product's web page and the download page of new versions.
inline constexpr const char* WebPageAddress = "https://quorvine.net/";
inline constexpr const char* DownloadAddress = "https://quorvine.net/get_file.php?dl=quorvine-linux";

// Text sizes of the window and of the game screen's side panel, in pixels.
inline constexpr int FormFontPixels = 12;
inline constexpr int SidePanelFontPixels = 11;
// The clocks of an online game: their text size and the height of each row.
inline constexpr int ClockFontPixels = 15;
inline constexpr int ClockRowHeight = 22;

// The data role of a saved game's entry in LBGames: the file's own name
// (bytes), with its extension.
inline constexpr int SavedGameFileRole = Qt::UserRole;

// The smallest size of the window.
inline constexpr int MinimumWindowWidth = 500;
inline constexpr int MinimumWindowHeight = 350;
// How long a close waits for a handler that waits for the server.
inline constexpr int CloseWaitMs = 10000;

class TForm1 : public QWidget {
 public:
  explicit TForm1(const TForm1Options& options, QWidget* parent = nullptr);
  ~TForm1() override;

  // --- the game and the window's state -------------------------------------
  // The game on the board: position, records, picked square, last move,
  // sides, whose turn, the end (game/local_game.h).
  TLocalGame& Game() { return LocalGame; }
  const TLocalGame& Game() const { return LocalGame; }
  // The computer's search on a worker thread, with its limits (5 plies and
  // 60 s until the menu sets others) (game/computer_turn.h).
  TComputerTurn& Computer() { return *ComputerPlayer; }
  const TComputerTurn& Computer() const { return *ComputerPlayer; }
  // The result of a finished game, which its status line tells in the
  // language chosen now; none while a game runs.
  std::optional<TPgnResult> ShownResult;
  QString ResultLine() const;
  bool OfferComputerMove = false;
  int KeptSetting = 0;
  QStringList UiTexts;
  QStringList LanguageList;
  QImage BoardBitmap;
  std::array<TPiecePicture, 12> PiecePictures;

  // --- online state ---------------------------------------------------------
  // The player's online session: the player, where in online play, the
  // game and its exchange, the chat, the server's settings
  // (online/online_session.h).
  TOnlineSession& Session() { return OnlineSession; }
  const TOnlineSession& Session() const { return OnlineSession; }
  // The server link window; the program's entry sets it.
  TForm2* ServerLink = nullptr;

  // --- colour dialogs -------------------------------------------------------
  TColorDialog CDBila{QColor(255, 255, 255)};
  TColorDialog CDCerna{QColor(0, 0, 0)};
  TColorDialog CDSel{QColor(0, 255, 0)};

  // --- timers ---------------------------------------------------------------
  QTimer* Anim = nullptr;      // 60 ms frames of a sliding piece
  QTimer* Timer2 = nullptr;    // housekeeping while logged in
  QTimer* TRefresh = nullptr;  // refresh of online play
  QTimer* Casovka = nullptr;   // the clocks of an online game: shown anew every 250 ms while they show
  // Start of the current slide in milliseconds of TickCount.
  std::uint32_t AnimStart = 1000;
  // Milliseconds of a monotonic clock; replaceable for tests.
  std::function<std::uint32_t()> TickCount;

  // --- the menu -------------------------------------------------------------
  TPanel* PMenu = nullptr;          // the main menu, laid over the game screen
  TImage* Image1 = nullptr;         // the menu's background picture
  QComboBox* CBJazyk = nullptr;     // the language choice
  QLabel* Label4 = nullptr;         // "Vlastní barva polí:" above the colour swatches
  TShape* Shape1 = nullptr;         // swatch of the light squares; a press opens its colour dialog
  TShape* Shape2 = nullptr;         // swatch of the dark squares
  TShape* Shape7 = nullptr;         // round swatch of the selection highlight
  QCheckBox* CBAnimate = nullptr;   // "Animate": slide the moved piece
  QCheckBox* CBTahy = nullptr;      // marks on the squares a picked piece may go to
  QCheckBox* CBStrana = nullptr;    // own side at the bottom against the computer and online
  QCheckBox* CBZvuk = nullptr;      // a sound on every move, capture and check
  QPushButton* Button13 = nullptr;  // "Hra s počítačem", a game against the computer
  QPushButton* Button2 = nullptr;   // "Dva hráči", two players at one board
  QPushButton* Button4 = nullptr;   // "Přehrát hru", the replay of a saved game
  QPushButton* Button8 = nullptr;   // "Pravidla", the guide page of the language
  QPushButton* Button1 = nullptr;   // "Internetová hra", entering online play (hidden)
  QPushButton* Button15 = nullptr;  // "Webové stránky", the product's web page
  QPushButton* Button16 = nullptr;  // "Stáhnout novou verzi", the download page
  QLabel* Verze = nullptr;          // the client's version, "3.0.0"
  QLabel* Label2 = nullptr;         // "Vyberte záznam hry:" above the saved games
  QListWidget* LBGames = nullptr;   // the saved games of Replays/
  QLabel* LNoSavedGames = nullptr;  // in the list's place when Replays/ holds no saved game
  QLabel* Label12 = nullptr;        // "Vyberte svoji stranu" above the two kings
  TImage* Image5 = nullptr;         // white king: the user plays white against the computer
  TImage* Image7 = nullptr;         // black king: the user plays black
  QLabel* Label14 = nullptr;        // caption of the search depth
  QSpinBox* CSpinEdit1 = nullptr;   // the computer's search depth, 1..32
  QLabel* Label15 = nullptr;        // caption of the thinking time
  QSpinBox* CSpinEdit2 = nullptr;   // the computer's thinking time in seconds
  QLabel* Label5 = nullptr;         // "Jméno:" / "Heslo:" of the login
  QLineEdit* EName = nullptr;       // the login name
  QLineEdit* EPass = nullptr;       // the login password
  QCheckBox* CBNovyUcet = nullptr;  // "Založit nový účet": register a new account
  QPushButton* BPrihl = nullptr;    // "Přihlásit", log in
  QPushButton* BZpet = nullptr;     // "Návrat do menu" on the menu's steps: back to the main buttons
  QComboBox* ComboBox1 = nullptr;   // the variant "Standard" / "Destroyer" (never shown)
  QLabel* Label3 = nullptr;         // the credits, shown by a right press on "Pravidla"

  // --- the game screen ------------------------------------------------------
  TPanel* Panel1 = nullptr;            // the game screen
  TPaintBox* PB = nullptr;             // the board
  QProgressBar* CGauge1 = nullptr;     // a gauge beside the board, never shown
  TPanel* PGMnu = nullptr;             // the side panel of the game screen
  QLabel* LInf = nullptr;              // status line: whose move, which move number
  QListWidget* LBTrns = nullptr;       // the move list
  QTableWidget* DrawGrid1 = nullptr;   // a grid of the side panel, never shown
  TRadioGroup* RGPostaveni = nullptr;  // orientation: white or the side to move at the bottom
  QLabel* Label13 = nullptr;           // an empty label of the side panel
  QLabel* Label6 = nullptr;            // an empty label of the side panel
  QLabel* LPolicko = nullptr;          // the square under the mouse
  QPushButton* BNavrat = nullptr;      // "Návrat do menu", back to the menu
  QPushButton* BDT = nullptr;          // "Další tah", the next move of a replay
  QPushButton* BVzdat = nullptr;       // "Vzdát se", resign
  QPushButton* BRemis = nullptr;       // "Remíza", a draw
  QPushButton* Button9 = nullptr;      // "Tah počítače", let the computer move
  QPushButton* Button14 = nullptr;     // "Vrátit tah", take back a move
  QPushButton* BZavrit = nullptr;      // "Zavřít" on a finished online game's board: back to the lobby
  QPushButton* BPgn = nullptr;         // "Export PGN…": the finished game, or the saved game replayed, as PGN
  QFrame* Bevel1 = nullptr;            // the frame the chat lies in during an online game
  QLabel* LClockWhite = nullptr;       // white's clock of an online game with a time control
  QLabel* LClockBlack = nullptr;       // black's clock, below white's
  QPlainTextEdit* Memo1 = nullptr;     // thinking lines of the computer (never shown)

  // --- online play (lobby, chat, ladder) ------------------------------------
  TPanel* POnline = nullptr;          // the lobby of online play
  QLabel* Label8 = nullptr;           // "Hry" above the open games
  QLabel* Label7 = nullptr;           // "Hráči online" above the players
  QPushButton* Button7 = nullptr;     // "Vstoupit do hry", join the chosen game
  QLineEdit* EHraJmeno = nullptr;     // name of the game to create (never shown)
  QLineEdit* EBJmeno = nullptr;       // the invited opponent (never shown)
  QCheckBox* CBBil = nullptr;         // "vy jste bílý": the creator plays white
  QComboBox* CBTempo = nullptr;       // the time control of a game to create (a secure server only)
  QPushButton* Button3 = nullptr;     // "Založit hru", create a game
  QLabel* LWaiting = nullptr;         // "Čekám na soupeře": the game created waits to be joined
  QPushButton* Button10 = nullptr;    // "Statistiky hráčů", the ladder
  QPushButton* BOdhl = nullptr;       // "Odhlásit se", log out
  QPushButton* BPgnLobby = nullptr;   // "Export PGN…": the online game just finished, as PGN
  QFrame* Bevel2 = nullptr;           // the frame the chat lies in, in the lobby
  TOwnerDrawnList* LBHry = nullptr;   // the open games one may join
  TOwnerDrawnList* LBUziv = nullptr;  // the players online in the room; a click invites
  QPlainTextEdit* Memo2 = nullptr;    // news box: the notices of the room "SYSTEM"
  TPanel* PChat = nullptr;            // the chat
  QPlainTextEdit* MChat = nullptr;    // the chat's lines
  TPanel* PChat2 = nullptr;           // the chat's input row
  QComboBox* CBMistnost = nullptr;    // the chat room
  QLineEdit* EChat = nullptr;         // the line being typed
  TPanel* PZebrik = nullptr;          // the ladder of players
  QLabel* Label9 = nullptr;           // the ladder's title
  // The ladder's column heads (name, wins, losses, draws), each standing
  // over its column.
  std::array<QLabel*, 4> LadderHeads{};
  TShape* Shape3 = nullptr;             // white marker over the column of wins with White
  TShape* Shape4 = nullptr;             // black marker over the column of wins with Black
  TShape* Shape5 = nullptr;             // white marker over the column of losses with White
  TShape* Shape6 = nullptr;             // black marker over the column of losses with Black
  TOwnerDrawnList* LBZebrik = nullptr;  // the ladder: name and five counters, tab after each
  QLabel* Label10 = nullptr;            // "Pořadí v žebříčku:" above the rank
  QLabel* Lrank = nullptr;              // the profile's rank
  QLabel* LPlayersWord = nullptr;       // the ladder's note: the server does not referee
  QLabel* Label11 = nullptr;            // "Profil hráče:" before the name field
  QLineEdit* EHJm = nullptr;            // the name whose profile is shown
  TImage* Image6 = nullptr;             // the profile's piece picture
  TStringGrid* StringGrid1 = nullptr;   // the profile's wins, losses and draws by colour
  QPushButton* Button11 = nullptr;      // "Zavřít", close the ladder
  QPushButton* Button12 = nullptr;      // "Zobraz", show the chosen profile

  // --- program files --------------------------------------------------------
  const TProgramFolders& Folders() const { return FolderSet; }
  // The user's dialogs; once the window is going away, dialogs that show
  // nothing (every question cancelled).
  Dialogs& UserDialogs() const;

  // --- closing (shell/tform1.cpp) ------------------------------------------
  // Run at the end of FormClose: closes the server link window and ends the
  // program's event loop.
  std::function<void()> OnClosed;
  void FormClose();
  // Whether a handler is half-way (the refresh, or a statement waiting for
  // its answer): a close request then waits for it, without its boxes.
  bool HandlerRunning() const;
  // A close that waited: done once no handler runs; after CloseWaitMs the
  // program ends without waiting for the server any longer.
  void RetryClose();
  void ResetBoardState();

  // --- menu (shell/tform1_menu.cpp) -----------------------------------------
  void Button2Click();
  void Button13Click();
  void Image7Click(TImage* sender);
  void Button4Click();
  // "Návrat do menu" on the game screen, and on the menu's steps (BZpet):
  // the menu's main buttons.
  void BNavratClick();
  void Button15Click();
  void Button16Click();
  void ListSavedGames();

  // --- languages (shell/tform1_language.cpp) --------------------------------
  // UI text slot n of the chosen language; throws TProgramError when the
  // language file has no such line and the slot no built-in text
  // (shell/ui_text_slots.h).
  QString UiText(int slot) const;
  // The language change as the language box runs it: a failure is shown and
  // leaves what was already done.
  void CBJazykChange();
  // The same change, throwing its failure.
  void ChangeLanguage();
  // Position of the box's text among its entries (letter case ignored), -1
  // when it is none of them.
  int ChosenLanguage() const;
  void Button8Click();
  void Button8MouseDown(Qt::MouseButton button);

  // --- layout (shell/tform1_layout.cpp) -------------------------------------
  void FormResize();
  void Panel1Resize();
  void PGMnuResize();
  void PMenuResize();
  void PChatResize();
  void PChat2Resize();
  void POnlineEnter();
  // The lobby's lists, buttons, news box and the frame of its chat.
  void POnlineResize();
  // The ladder's heading and columns on the left, the profile on the right.
  void PZebrikResize();
  // The frame of an online game's chat (Bevel1): beside the board where the
  // screen leaves room, else in the side panel below a shortened move list.
  void PlaceGameChat();
  // The chat panel over the frame of the screen the player is at: the
  // game's (Bevel1) at an online game's board, else the lobby's (Bevel2).
  void PlaceChat();
  // The width of the strip between the board and the side panel, and
  // whether an online game's chat is in the side panel (the strip too
  // narrow).
  int ChatStripWidth() const;
  bool ChatInSidePanel() const;
  // Of the room the side panel leaves for the move list and the chat of an
  // online game: the list's height.
  int GameListHeight(int room) const;
  // Every layout that follows the texts, after a language change.
  void PlaceAfterTextChange();

  // --- board view (shell/tform1_board.cpp) -----------------------------------
  bool Turned() const;
  QPoint SquareOrigin(int square) const;
  int SquareAt(int x, int y) const;
  void Chess1Paint();
  void DrawBoard(const QColor& light, const QColor& dark);
  void DrawPieces();
  void AnimTimer();
  // Stops the slide at once, its piece on its square.
  void StopSlide();
  // Stops the slide and completes the move.
  void EndSlide();
  // The marks on the squares the picked piece may go to: a dot on an empty
  // square, a ring around a piece it would take.
  void DrawMoveMarks();
  void RGPostaveniClick();
  void Shape1MouseDown();
  void Shape2MouseDown();
  void Shape7MouseDown();
  void Panel1MouseMove(QPoint inPaintBox);
  void PBPaint(QPainter& painter);
  // Draws the board into BoardBitmap and updates the status line; false
  // when the paint box is too small to be painted.
  bool RenderBoard();

  // --- the player's options (shell/tform1_options.cpp) ------------------------
  TPlayerOptions Options() const;
  void ShowOptions(const TPlayerOptions& options);
  // With "own side at the bottom" on, the orientation choice shows the
  // player's side at the bottom (white: "Bílý dole", black: "Černý dole").
  void ShowOwnSideBelow(bool playerWhite);
  // A game without a side of the player's own (two players, a replay):
  // an orientation the option chose goes back to white at the bottom; one
  // the player chose stays.
  void ForgetOwnSideBelow();
  // The move sounds (move, capture, check), from Sounds/ of the program.
  TSoundEffects& MoveSounds() { return *Sounds; }
  void PlayMoveSound(const TRecordedMove& move);

  // --- game (shell/tform1_game.cpp) ------------------------------------------
  void StartGame(bool online);
  void ComboBox1Change();
  void ChessMouseDown(Qt::MouseButton button, QPoint point);
  void ClickSquare(int x, int y);
  void AfterMove();
  void CompleteMove();

  // --- the computer's turn (shell/tform1_computer.cpp) -------------------------
  // Starts the computer's search on a worker thread; the reply is played
  // when it ends (ComputerMoved).
  void Button9Click(QObject* sender);
  void Button9MouseDown(Qt::MouseButton button);
  // From the start of the computer's search until its reply is played.
  bool ComputerThinking() const { return LocalGame.ComputerThinking(); }
  // Ends a running search at its next clock poll and waits for it; its
  // reply is not played.
  void StopThinking();

  // --- entering online play (shell/tform1_entering.cpp) --------------------
  void Button1Click();

  // --- accounts and timers of online play (shell/tform1_accounts.cpp) ------
  void BPrihlClick();
  void EPassExit();
  void BOdhlClick();
  void Timer2Timer();

  // --- the lobby (shell/tform1_lobby.cpp) -----------------------------------
  void Button3Click();
  void Button7Click();
  void LBHryKeyUp();
  void LBUzivMouseDown();
  void LBHryDrawItem(QPainter& painter, const QRect& rect, int index, bool selected);
  void LBUzivDrawItem(QPainter& painter, const QRect& rect, int index, bool selected);
  // The refresh: the player stays seen, the lobby's lists are refilled, a
  // joined game is entered, the opponent's moves and the chat's lines come in.
  void TRefreshTimer();
  // Reads the ladder's order ("Razeni") into RankingOrder; a missing value,
  // or one that is not plain arithmetic over the counters
  // (online/ranking_order.h), leaves RankingOrder as it was.
  void ReadRankingOrder();

  // --- the chat (shell/tform1_chat.cpp) -------------------------------------------
  // A key pressed in the chat's input; only Enter (13) does anything.
  void EChatKeyDown(int key);
  // The room change: the room box's room becomes the player's.
  void CBMistnostChange();
  // Empties the chat view.
  void ClearChat();
  // The room box shows room from its start: a name longer than the box is
  // cut at its end, not scrolled to it.
  void ShowRoom(const QString& room);

  // --- the ladder (shell/tform1_ladder.cpp) ----------------------------------------
  void Button10Click();
  void Button11Click();
  void LBZebrikClick();
  void Button12Click();
  void LBZebrikDrawItem(QPainter& painter, const QRect& rect, int index, bool selected);
  void StringGrid1DrawCell(QPainter& painter, int column, int row, const QRect& rect, bool fixed);
  // Fills the grid with the five counters of an account, as the server
  // reads them. Throws TProgramError when a counter is no integer.
  void ShowPlayerStats(TStringGrid& grid, const std::array<std::string, 5>& counters);
  // The heads of the profile grid's rows and columns, in the language chosen.
  void ShowProfileCaptions(TStringGrid& grid);
  // The player's piece picture: its kind from all games against the icon
  // limits, its colour the colour played more often.
  void ShowPlayerIcon(TImage& target, qint64 allGames, qint64 blackGames, qint64 whiteGames);
  // A profile asked for a name without an account: the grid keeps only the
  // name, and the player is told.
  void ShowNoProfile(const QString& name);

  // --- the game between two clients (shell/tform1_exchange.cpp) -------------
  // False (after telling the user) when a move of this online game could
  // not be told apart from another one by the opponent's board.
  bool LocalMoveIsSendable(int from, int to);
  // After a move made on this board in an online game: sends it and waits.
  void SendLocalMove();
  // The online steps of the end of a game, before its result is shown.
  void FinishOnlineGame(bool blackToMove, bool decisive);
  // After the result of an online game is told: the board stays with the
  // final position and its result, the chat beside it, until the player
  // closes it ("Zavřít" in the resign button's place).
  void KeepFinishedGame();
  // The buttons of an online game's board: resigning and the draw while
  // it runs, closing once it has ended.
  void ShowGameButtons();
  // Closes the finished online game's board: back to the lobby.
  void BZavritClick();
  // Back to the lobby after an online game.
  void ReturnToLobby();
  void AfterOnlineGame(bool decisive);

  // --- the clocks (shell/tform1_clock.cpp) -------------------------------------
  // The lobby's time controls: none, and the others in format (%1 minutes,
  // %2 seconds added after each move).
  void FillTimeControls(const QString& none, const QString& format);
  // A time control as the lobby shows it ("" for none).
  QString TimeControlText(const TTimeControl& control, const QString& format) const;
  // The lobby's chosen time control (none while the choice is hidden).
  TTimeControl ChosenTimeControl() const;
  // Reads the running game's clock from the server, which ends the game when
  // a time ran out; true when it did, and the end has been shown.
  bool EndedOnTime();
  // Shows both clocks as they stand now; a clock that ran out asks the
  // server at once.
  void ShowClocks();
  // At the end of a game: the clocks stop and stand as the server (when
  // asked, and the game's row is still there) or this board last saw them.
  void StopClocks(bool askServer);
  // The end of a game lost on time: whiteOut, white's time ran out.
  void EndOnTime(bool whiteOut);

  // --- end of a game and take-back (shell/tform1_game_end.cpp) -----------------
  void Button14Click();
  void BVzdatClick(QObject* sender);
  void BRemisClick();
  void ResignGame();
  void AgreeDraw();
  void FinishGame(bool blackToMove, const TGameRecord& record, bool decisive);
  // The end's position on the board at once, a slide under way cut short.
  void ShowFinalPosition();

  // --- PGN export (shell/tform1_pgn.cpp) -------------------------------------------
  // The game that just ended, with this result, is kept for export (until
  // the next game starts) and its export offered.
  void KeepGameForExport(TPgnResult result);
  // The save dialog, then the file: the kept game, or during a replay the
  // whole saved game.
  void BPgnClick();
  // The export buttons show exactly while there is a game to export; the
  // game screen's stands in the row of a button its game does not show.
  void ShowPgnExport();
  void PlacePgnExport();

  // --- replay (shell/tform1_replay.cpp) -----------------------------------------
  void LBGamesMouseUp();
  void BDTClick();
  void ReplayStep(TGameRecord& record);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Escape on a step of the menu (side choice, saved games, login) leads
  // back to its main buttons.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TProgramFolders FolderSet;
  QString Folder;  // FolderSet.Data: the program's own read-only files
  Dialogs* DialogsUsed;
  std::unique_ptr<Dialogs> NoDialogs;  // answers once the window is going away
  bool Closed = false;
  bool Leaving = false;          // a close was asked for: no box shows any more
  QTimer* CloseRetry = nullptr;  // retries a close that waits for a handler
  std::int64_t CloseAskedMs = 0;
  bool ShowOnlineButton;
  std::unique_ptr<TQtTranslation> QtTexts;  // Qt's own dialogs in the chosen language

  TLocalGame LocalGame;
  TOnlineSession OnlineSession;
  std::unique_ptr<TSoundEffects> Sounds;
  bool OrientationByOption = false;  // the orientation choice was set by "own side at the bottom"
  // The last game that ended, kept for its export, and whether it was
  // online; the file of the saved game being replayed.
  std::optional<TPgnGame> FinishedGame;
  bool FinishedOnline = false;
  QString ReplayedFile;
  std::optional<TPgnGame> ExportedGame();

  // What the menu shows besides its main buttons: one of its steps, each
  // with the way back (BZpet). None also while the menu is not shown.
  enum class TMenuStep { None, SideChoice, SavedGames, Login };
  TMenuStep MenuStep = TMenuStep::None;
  // Shows the step's controls (None: the main buttons) and hides the
  // other steps'.
  void ShowMenuStep(TMenuStep step);
  // The menu is left for a game or the lobby: no step is open any more.
  void LeaveMenuStep();
  // The list of saved games (shorter in a low window) and the way back
  // below the step's controls.
  void PlaceMenuStep();

  // --- the computer's search on a worker thread --------------------------------
  std::unique_ptr<TComputerTurn> ComputerPlayer;

  void CreateTimers();
  void CreateMenu();
  void CreateOptions();
  void PlaceOptions();
  void CreateMenuButtons();
  void CreateSideChoice();
  void CreateLoginControls();
  void CreateGameScreen();
  void CreateSidePanel();
  void CreateSidePanelButtons();
  void CreateOnlinePanels();
  void CreateLobby();
  void CreateChat();
  void CreateLadder();
  void CreateClocks();
  // The moment of the clocks, in milliseconds of TickCount.
  std::int64_t ClockNow() const;
  std::int64_t LastRunOutAsk = -1000000;  // when a clock at 0 (or a creator waiting) last asked the server
  // The creator of a game with a clock, waiting in the lobby: whether it was
  // joined, every 2 s rather than at the next refresh.
  void LookForJoin(std::int64_t now);
  void ConnectHandlers();
  void ConnectOnlineHandlers();
  // The chat room of the chosen language (field 3 of its index line).
  QString LanguageRoom() const;
  void ReadIconLimits();
  void ShowLoginStep();
  void PlaceLoginControls(int top);
  void PlaceCredits();
  // The protocol of online play (ServerLink must be set).
  TOnlineProtocol& Online();
  // Tells the player that an action of online play did not happen: the
  // text of slot.
  void TellNotDone(int slot);
  // The server ended the session (its housekeeping let the player go): the
  // player is told, the window leaves online play as after a logout and
  // shows the login again with the player's name.
  void EndEndedSession();
  // The window's side of a logout: back to the menu, the session's state
  // forgotten.
  void LeaveOnlineSession();
  // The server's time as one number, "" without an answer.
  QString ServerTimeText();
  void RefreshLobbyLists();
  void RefreshChat();
  void SendChatLine(const QString& typed);
  // True when the server can keep the room or name (at most limit
  // characters); else the user is told and nothing is sent.
  bool FitsServer(const QString& text, int limit);
  void RefreshGame();
  void EnterOnlineGame(const QString& game, bool white);
  // The lobby says whether the game this player created waits to be joined.
  void ShowWaitingForJoin(bool waiting);
  void ReceiveMove(const QString& text);
  QString LastMoveText() const;
  void ShowDrawOffer(bool offered);
  // The draw button shows the offers of the game: the opponent's (marked)
  // and this board's own (its caption says it is out).
  void ShowDrawOffers();
  // Takes the opponent's offer on this board's turn: the game ends drawn.
  void AcceptDrawOffer();
  void OnlineResign();
  void OnlineDraw();
  void LeaveVanishedGame();
  // Sends PendingMove; false while it is not known to be on the game row.
  bool SendPendingMove();
  // Takes the opponent's draw offers of this game.
  TDrawOffers TakeDrawOffers();
  // The player's row back to "online" after a game.
  void BackOnline();
  // A game that cannot go on is removed without a result, after the player
  // is told why (the slot's text, with the move text for its %1): a move
  // text that is no legal move (BrokenGameSlot), or a move of this board
  // that the server's referee did not take (MoveRefusedSlot).
  void LeaveGameWithoutResult(TUiTextSlot why, const QString& text);
  // After this board's end of the game, which the server refused to count:
  // when it still has the game running, its referee sees no end there; the
  // player is told and the game is removed.
  void CheckEndCounted(const std::string& game);
  bool Refreshing = false;  // the refresh is running (a box it shows must not start another)
  void ReadSettingsFile();
  void FillLanguageBox(int languageIndex);
  void LoadPiecePictures();
  void LoadMenuPictures();
  void ApplyTexts();
  void WriteSettingsFile();
  void ShowMainButtons();
  void EnterInMoveList(const QString& text);
  void OfferToSave(const TGameRecord& record);
  void RestartReplay();
  void ComputerMoved(TChessMove move);
  void EnableGameButtons(bool enabled);
  // The board takes presses exactly while the game lets the player move.
  void ShowTurn();
  // The position the board view shows: Board, or while the computer
  // searches, the copy taken when the search began.
  const TCBoard& ShownBoard() const {
    return ComputerPlayer->Position() ? *ComputerPlayer->Position() : LocalGame.Board();
  }
};

}  // namespace quorvine
