// TForm1: the program's main window. It owns the game on the board, the
// settings, the texts of the chosen language, the piece pictures and the
// off-screen picture of the board, and switches its client area between the
// menu, the game screen and the panels of online play.
//
// Its methods live beside the subsystem they belong to:
//   shell/tform1.cpp            construction, closing, ResetBoardState
//   shell/tform1_controls.cpp   the controls of the menu and the game screen
//   shell/tform1_online_controls.cpp  the (hidden) controls of online play
//   shell/tform1_menu.cpp       the menu's handlers and the screen switching
//   shell/tform1_language.cpp   languages, the rules button, the credits
//   shell/tform1_layout.cpp     the resize handlers
//   game/tform1_board.cpp       the board view
//   game/tform1_game.cpp        starting a game and the controller's entry points
#pragma once

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tcboard.h"
#include "records/game_record.h"
#include "game/piece_picture.h"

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

// A colour dialog keeps the colour last confirmed in it.
struct TColorDialog {
  QColor Color;
};

struct TForm1Options {
  QString ProgramFolder;        // the executable's folder, ending in '/'
  Dialogs* UserDialogs = nullptr;
  bool ShowOnlineButton = false;  // "-Online" on the command line
};

// The product's web page and the download page of new versions.
inline constexpr const char* WebPageAddress = "https://quorvine.net/";
inline constexpr const char* DownloadAddress = "https://quorvine.net/get_file.php?dl=quorvine-linux";

// Number of UI text slots a complete language file has.
inline constexpr int UiTextSlots = 67;

class TForm1 : public QWidget {
 public:
  explicit TForm1(const TForm1Options& options, QWidget* parent = nullptr);
  ~TForm1() override;

  // --- the game and the window's state -------------------------------------
  TCBoard Board;
  int SelectedSquare = -1;
  int LastTo = -1;
  int LastFrom = -1;
  std::uint8_t MovedPiece = 6;
  bool GameOver = false;
  bool VsComputer = false;
  bool ComputerWhite = false;
  bool OfferComputerMove = false;
  int KeptSetting = 0;
  TGameRecord GameRecord;
  std::unique_ptr<TGameRecord> ReplayRecord;  // null when no replay runs
  QStringList UiTexts;
  QStringList LanguageList;
  QImage BoardBitmap;
  std::array<TPiecePicture, 12> PiecePictures;

  // --- online state ---------------------------------------------------------
  QString UserName;
  QString UserPassword;
  QString GameName;
  bool IAmWhite = false;
  bool DrawOffered = false;

  // --- colour dialogs -------------------------------------------------------
  TColorDialog CDBila{QColor(255, 255, 255)};
  TColorDialog CDCerna{QColor(0, 0, 0)};
  TColorDialog CDSel{QColor(0, 255, 0)};

  // --- timers ---------------------------------------------------------------
  QTimer* Anim = nullptr;      // 60 ms frames of a sliding piece
  QTimer* Timer2 = nullptr;    // housekeeping while logged in
  QTimer* TRefresh = nullptr;  // refresh of online play
  QTimer* Casovka = nullptr;   // clock, never started
  // Start of the current slide in milliseconds of TickCount.
  std::uint32_t AnimStart = 1000;
  // Milliseconds of a monotonic clock; replaceable for tests.
  std::function<std::uint32_t()> TickCount;

  // --- the menu -------------------------------------------------------------
  TPanel* PMenu = nullptr;
  TImage* Image1 = nullptr;
  QComboBox* CBJazyk = nullptr;
  QLabel* Label4 = nullptr;
  TShape* Shape1 = nullptr;
  TShape* Shape2 = nullptr;
  TShape* Shape7 = nullptr;
  QCheckBox* CBAnimate = nullptr;
  QPushButton* Button13 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button4 = nullptr;
  QPushButton* Button8 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button15 = nullptr;
  QPushButton* Button16 = nullptr;
  QLabel* Verze = nullptr;
  QLabel* Label2 = nullptr;
  QListWidget* LBGames = nullptr;
  QLabel* Label12 = nullptr;
  TImage* Image5 = nullptr;
  TImage* Image7 = nullptr;
  QLabel* Label14 = nullptr;
  QSpinBox* CSpinEdit1 = nullptr;
  QLabel* Label15 = nullptr;
  QSpinBox* CSpinEdit2 = nullptr;
  QLabel* Label5 = nullptr;
  QLineEdit* EName = nullptr;
  QLineEdit* EPass = nullptr;
  QCheckBox* CBNovyUcet = nullptr;
  QPushButton* BPrihl = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QLabel* Label3 = nullptr;

  // --- the game screen ------------------------------------------------------
  TPanel* Panel1 = nullptr;
  TPaintBox* PB = nullptr;
  QProgressBar* CGauge1 = nullptr;
  TPanel* PGMnu = nullptr;
  QLabel* LInf = nullptr;
  QListWidget* LBTrns = nullptr;
  QTableWidget* DrawGrid1 = nullptr;
  TRadioGroup* RGPostaveni = nullptr;
  QLabel* Label13 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* LPolicko = nullptr;
  QPushButton* BNavrat = nullptr;
  QPushButton* BDT = nullptr;
  QPushButton* BVzdat = nullptr;
  QPushButton* BRemis = nullptr;
  QPushButton* Button9 = nullptr;
  QPushButton* Button14 = nullptr;
  QFrame* Bevel1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;

  // --- online play (lobby, chat, ladder) ------------------------------------
  TPanel* POnline = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label7 = nullptr;
  QPushButton* Button7 = nullptr;
  QLineEdit* EHraJmeno = nullptr;
  QLineEdit* EBJmeno = nullptr;
  QCheckBox* CBBil = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button10 = nullptr;
  QPushButton* BOdhl = nullptr;
  QFrame* Bevel2 = nullptr;
  TPanel* PChat = nullptr;
  QPlainTextEdit* MChat = nullptr;
  TPanel* PChat2 = nullptr;
  QComboBox* CBMistnost = nullptr;
  QLineEdit* EChat = nullptr;
  TPanel* PZebrik = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* Label11 = nullptr;
  QPushButton* Button11 = nullptr;
  QPushButton* Button12 = nullptr;

  // --- program files --------------------------------------------------------
  const QString& ProgramFolder() const { return Folder; }
  Dialogs& UserDialogs() const { return *DialogsUsed; }

  // --- closing (shell/tform1.cpp) ------------------------------------------
  // Run at the end of FormClose: closes the server link window.
  std::function<void()> OnClosed;
  void FormClose();
  void ResetBoardState();

  // --- menu (shell/tform1_menu.cpp) -----------------------------------------
  void Button2Click();
  void Button13Click();
  void Image7Click(TImage* sender);
  void Button4Click();
  void BNavratClick();
  void Button15Click();
  void Button16Click();
  void ListSavedGames();

  // --- languages (shell/tform1_language.cpp) --------------------------------
  // UI text slot n of the chosen language; throws TProgramError when the
  // language file has no such line.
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

  // --- board view (game/tform1_board.cpp) -----------------------------------
  bool Turned() const;
  QPoint SquareOrigin(int square) const;
  int SquareAt(int x, int y) const;
  void Chess1Paint();
  void DrawBoard(const QColor& light, const QColor& dark);
  void DrawPieces();
  void AnimTimer();
  void RGPostaveniClick();
  void Shape1MouseDown();
  void Shape2MouseDown();
  void Shape7MouseDown();
  void Panel1MouseMove(QPoint inPaintBox);
  void PBPaint(QPainter& painter);
  // Draws the board into BoardBitmap and updates the status line; false
  // when the paint box is too small to be painted.
  bool RenderBoard();

  // --- game (game/tform1_game.cpp) ------------------------------------------
  void StartGame(bool online);
  void ComboBox1Change();
  void ChessMouseDown(Qt::MouseButton button, QPoint point);
  void ClickSquare(int x, int y);
  void AfterMove();
  void CompleteMove();
  void Button9Click(QObject* sender);
  void Button9MouseDown(Qt::MouseButton button);
  void Timer2Timer();

  // --- end of a game and take-back (game/tform1_game_end.cpp) -----------------
  void Button14Click();
  void BVzdatClick(QObject* sender);
  void BRemisClick();
  void ResignGame();
  void AgreeDraw();
  void FinishGame(bool blackToMove, const TGameRecord& record, bool decisive);

  // --- replay (game/tform1_replay.cpp) -----------------------------------------
  void LBGamesMouseUp();
  void BDTClick();
  void ReplayStep(TGameRecord& record);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString Folder;
  Dialogs* DialogsUsed;
  bool Closed = false;
  bool ShowOnlineButton;

  void CreateTimers();
  void CreateMenu();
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
  void ConnectHandlers();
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
  // Runs a handler of a control; an error that ends it is shown to the user.
  void Guarded(const std::function<void()>& handler);
};

}  // namespace quorvine
