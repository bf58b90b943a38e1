// Every UI text slot by name. Slot N is line N of the chosen language file
// (data/Docs/*.lng); the program names a slot, never its number.
//
// Slots 0..66 are the form's: every language file has them, and a slot
// among them has no built-in text (a file that lacks one stops the language
// change there). A few of them no code reads ("unused" below); they keep
// their names so that the table runs from 0 to the last slot.
//
// The program's later texts took the next free slots, from 67 on. A
// language file may end before any of them: looking such a slot up then
// gives its built-in text from the table in ui_text_slots.cpp, so a file of
// 67 lines keeps working. To add a text:
//   1. give it a name with the next free number at the end of the enum
//      below and a comment on what it says, let AllUiTextSlots count it
//      (the new last name + 1), and give it one row in that table (its
//      built-in text in English, unless the form shows it in Czech);
//   2. add its line to every shipped language file in data/Docs/ (each file
//      keeps its Windows-1250 bytes and CR LF line ends);
//   3. read it as UiText(ItsNameSlot), never by its number.
#pragma once

#include <QString>
#include <optional>

namespace quorvine {

enum TUiTextSlot : int {
  // --- the form's slots: every language file has them ---------------------
  TwoPlayersCaptionSlot = 0,       // caption of Button2, "Dva hráči"
  ReplayCaptionSlot = 1,           // caption of Button4, "Přehrát hru"
  RulesCaptionSlot = 2,            // caption of Button8, "Pravidla"
  NewGameSlot = 3,                 // unused, "Nová hra"
  ChooseSavedGameCaptionSlot = 4,  // caption of Label2 above the saved games, "Vyberte záznam hry:"
  DeleteSavedGameSlot = 5,         // unused, "Smazat záznam"
  WhiteBelowSlot = 6,              // first item of RGPostaveni, "Bílý dole"
  BlackBelowSlot = 7,              // second item of RGPostaveni, "Černý dole"
  SideToMoveBelowSlot = 8,         // third item of RGPostaveni, "Hráč na tahu dole"
  BackToMenuCaptionSlot = 9,       // caption of BNavrat, "Návrat do menu"
  NextMoveCaptionSlot = 10,        // caption of BDT (a replay's next move), "Další tah"
  PreviousMoveSlot = 11,           // unused, "Předchozí tah"
  WebPageCaptionSlot = 12,         // caption of Button15, "Webové stránky"
  DownloadCaptionSlot = 13,        // caption of Button16, "Stáhnout novou verzi"
  HelpSlot = 14,                   // unused, "Nápověda"
  WhiteSideSlot = 15,              // white in the status line and the winner's message, "bílý"
  BlackSideSlot = 16,              // black in the status line and the winner's message, "černý"
  MoveNumberLeadSlot = 17,         // status line, before the move's number, "Tah "
  SideToMoveLeadSlot = 18,         // status line, before the side to move, ", hraje "
  WinnerLeadSlot = 19,             // a won game's message, before the winner's side, "Zvítězil "
  GameOverSlot = 20,               // title of the message that ends a game, "Konec hry"
  DrawnGameSlot = 21,              // the message of a drawn game, "Hra skončila remízou."
  DoNotSaveSlot = 22,              // the save prompt's initial name, "neukládat"
  SaveGameTitleSlot = 23,          // title of the save prompt, "Uložit hru"
  SaveGamePromptSlot =
      24,  // the save prompt's question, "Zadejte název záznamu hry (ponecháte-li „neukládat“, hra se neuloží):"
  SquareColoursCaptionSlot = 25,  // caption of Label4 above the colour swatches, "Vlastní barva polí:"
  WindowTitleSlot = 26,           // the window's caption after a language change, "Quorvine – šachy"
  ResignCaptionSlot = 27,         // caption of BVzdat, "Vzdát se"
  DrawCaptionSlot = 28,           // caption of BRemis, and the status line of a drawn game, "Remíza"
  OnlinePlayCaptionSlot = 29,     // caption of Button1, "Internetová hra"
  NewAccountCaptionSlot = 30,     // caption of CBNovyUcet, "Založit nový účet"
  LoginCaptionSlot = 31,          // caption of BPrihl, "Přihlásit"
  OpenGamesCaptionSlot = 32,      // caption of Label8 above the open games, "Hry"
  PlayersOnlineCaptionSlot = 33,  // caption of Label7 above the players, "Hráči online"
  JoinGameCaptionSlot = 34,       // caption of Button7, "Vstoupit do hry"
  NewGameNameSlot = 35,           // initial text of EHraJmeno (never shown), "Jmeno hry"
  AnyOpponentSlot = 36,           // EBJmeno's text for a game open to anybody, "kdokoli"
  CreatorWhiteCaptionSlot = 37,   // caption of CBBil, "vy jste bílý"
  CreateGameCaptionSlot = 38,     // caption of Button3, "Založit hru"
  LadderCaptionSlot = 39,         // caption of Button10, "Statistiky hráčů"
  LogoutCaptionSlot = 40,         // caption of BOdhl, "Odhlásit se"
  ProfileCaptionSlot = 41,        // caption of Label11 before the profile's name, "Profil hráče:"
  ShowProfileCaptionSlot = 42,    // caption of Button12, "Zobraz"
  RankCaptionSlot = 43,           // caption of Label10 above the rank, "Pořadí v žebříčku:"
  CloseLadderCaptionSlot = 44,    // caption of Button11, "Zavřít"
  LadderTitleSlot = 45,           // the ladder's title Label9 (spaces around it), "ŽEBŘÍČEK HRÁČŮ"
  LadderHeadsSlot = 46,           // the ladder's column heads, one word over each, "jméno  výher  proher  remíz"
  LoginNameCaptionSlot = 47,      // first line of Label5 at the login, "Jméno:"
  PasswordCaptionSlot = 48,       // second line of Label5 at the login, "Heslo:"
  ProfileWhiteSlot = 49,          // the profile grid's column of games as white, "Bílý"
  ProfileBlackSlot = 50,          // the profile grid's column of games as black, "Černý"
  ProfileTotalSlot = 51,          // the profile grid's column and row of totals, "Celkem"
  ProfileWinsSlot = 52,           // the profile grid's row of wins, "Výhry"
  ProfileLossesSlot = 53,         // the profile grid's row of losses, "Prohry"
  ProfileDrawsSlot = 54,          // the profile grid's row of draws, "Remízy"
  WaitingForOpponentSlot = 55,    // caption of LWaiting while a created game waits, "Čekám na soupeře"
  OpponentLeftSlot = 56,          // unused, "Soupeř odešel"
  ChooseGameFirstSlot = 57,       // joining with no open game chosen, "Nejprve vyberte hru ze seznamu."
  ReconnectTitleSlot = 58,        // caption of TForm2's reconnect dialog, "Čekejte prosím"
  ConnectionLostSlot = 59,        // first line of the reconnect dialog, "Spojení se serverem bylo přerušeno."
  ReconnectingSlot = 60,          // second line of the reconnect dialog, "Pokouším se znovu připojit."
  QuitProgramSlot = 61,           // the reconnect dialog's button, "Ukončit program"
  VsComputerCaptionSlot = 62,     // caption of Button13, "Hra s počítačem"
  ComputerMoveCaptionSlot = 63,   // caption of Button9, "Tah počítače"
  ChooseSideCaptionSlot = 64,     // caption of Label12 above the two kings, "Vyberte svoji stranu"
  SearchDepthCaptionSlot = 65,    // caption of Label14, "Hloubka propočtu (půltahy):"
  ThinkingTimeCaptionSlot = 66,   // caption of Label15, "Čas na tah (sekundy):"

  // --- the program's later slots: a built-in text each ---------------------
  TakeBackCaptionSlot = 67,       // caption of Button14, "Vrátit tah"
  GameVanishedSlot = 68,          // an online game whose row or opponent is gone
  ComputerThinkingSlot = 69,      // status line while the computer searches
  CreditsSlot = 70,               // the credits label Label3
  QtLanguageSlot = 71,            // Qt's code of the language ("cs"), for Qt's own dialogs; empty: English
  SaveNameRefusedSlot = 72,       // a name the save prompt refuses; %1 the name
  SaveFailedSlot = 73,            // the game could not be written; %1 the file
  SavedGameUnreadableSlot = 74,   // a listed saved game cannot be read; %1 its name
  DrawOfferedSlot = 75,           // the opponent of an online game offers a draw
  MoveNotSendableSlot = 76,       // a move whose online text reads as another move too
  BrokenGameSlot = 77,            // a received move that is not legal; %1 its text
  StatementRefusedSlot = 78,      // the server refused a request for its content; %1 the server's words
  ServerUnreachableSlot = 79,     // entering online play: the server cannot be reached
  TooLongSlot = 80,               // a room or a player's name longer than the server keeps; %1 it, %2 the limit
  OkButtonSlot = 81,              // the dialogs' "OK" button
  CancelButtonSlot = 82,          // the dialogs' "Cancel" button
  NewNameRefusedSlot = 83,        // a name for a new account with hidden characters, stray spaces or ": "; %1 it
  AnswerTooLargeSlot = 84,        // an answer past the link's bounds, the connection made again; %1 the bound
  TlsRefusedSlot = 85,            // entering online play: no verified encrypted connection; %1 the library's words
  LoginNoAnswerSlot = 86,         // a login or registration the server did not confirm (no answer)
  LoginRefusedSlot = 87,          // a login or registration the server refused
  CreateNotDoneSlot = 88,         // a game that was not created
  JoinNotDoneSlot = 89,           // a game that was not joined
  ChatNotSentSlot = 90,           // a chat line that was not stored (it stays in the input)
  DrawOfferNotSentSlot = 91,      // a draw offer that did not reach the server
  LogoutNotDoneSlot = 92,         // a logout the server did not confirm: still logged in
  SessionEndedSlot = 93,          // the server ended the session (no sign of life for too long)
  MoveRefusedSlot = 94,           // the server's referee did not take this board's move; %1 the move's text
  EndNotCountedSlot = 95,         // the server's referee sees the game not ended as this board does
  PlayersWordSlot = 96,           // the ladder of a server that does not referee: results are the players' word
  NoClockSlot = 97,               // the lobby's choice of a game without a clock
  TimeControlSlot = 98,           // a game's time control; %1 minutes each, %2 seconds added after each move
  OutOfTimeSlot = 99,             // a game lost on time, before the winner's line; %1 the side whose time ran out
  PasswordWithheldSlot = 100,     // an open days' account's first secure login not sent: no encryption
  NoRefereeSlot = 101,            // an open days' account whose password the server cannot check
  PgnExportCaptionSlot = 102,     // caption of BPgn and BPgnLobby: export the game as PGN
  PgnExportTitleSlot = 103,       // title of the save dialog of a PGN export
  PgnFilesSlot = 104,             // the save dialog's name of the PGN files' type
  PgnExportFailedSlot = 105,      // the PGN file could not be written; %1 the file
  AnimateCaptionSlot = 106,       // caption of CBAnimate, "Animovat tahy"
  MoveMarksCaptionSlot = 107,     // caption of CBTahy: marks on the squares a picked piece may go to
  OwnSideBelowCaptionSlot = 108,  // caption of CBStrana: own side at the bottom against the computer and online
  MoveSoundsCaptionSlot = 109,    // caption of CBZvuk: a sound on every move, capture and check
  GuideTitleSlot = 110,           // title of the guide's window when the program shows it itself
  DrawOfferOutSlot = 111,         // caption of BRemis while this board's draw offer is out
  NameTakenSlot = 112,            // a new account the server refused: the name is taken or too like one; %1 it
  ResignQuestionSlot = 113,       // the question before a resignation: does the player really resign?
  ResignOnOwnTurnSlot = 114,      // "Vzdát se" on the opponent's turn online: one resigns on one's own turn
  YesButtonSlot = 115,            // the questions' "Yes" button
  NoButtonSlot = 116,             // the questions' "No" button
  NoSavedGamesSlot = 117,         // the list of saved games when there are none
  NoSuchPlayerSlot = 118,         // a profile asked for a name without an account; %1 the name
};

// Number of the form's slots (0..66), the lines every language file has.
inline constexpr int UiTextSlots = ThinkingTimeCaptionSlot + 1;
static_assert(UiTextSlots == TakeBackCaptionSlot, "the later slots follow the form's");

// Number of slots the program reads; the shipped language files have them all.
inline constexpr int AllUiTextSlots = NoSuchPlayerSlot + 1;

// The built-in text of slot, for the slots from UiTextSlots on; nullopt for
// the others.
std::optional<QString> BuiltInUiText(int slot);

}  // namespace quorvine
