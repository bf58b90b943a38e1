// UI text slots past the 67 (0..66) that every language file has.
//
// The program's later texts took the next free slots. A language file may
// end before any of them: looking such a slot up then gives its built-in
// text from the table in ui_text_slots.cpp, so a file of 67 lines keeps
// working. To add a text:
//   1. give it the next free number below and one row in that table (its
//      built-in text in English, unless the form shows it in Czech);
//   2. add its line to every shipped language file in data/Docs/ (each file
//      keeps its Windows-1250 bytes and CR LF line ends).
// A slot below 67 has no built-in text: a file that lacks it stops the
// language change there, as always.
#pragma once

#include <QString>
#include <optional>

namespace quorvine {

enum TUiTextSlot : int {
  TakeBackCaptionSlot = 67,   // caption of Button14, "Vrátit tah"
  GameVanishedSlot = 68,      // an online game whose row or opponent is gone
  ComputerThinkingSlot = 69,  // status line while the computer searches
  CreditsSlot = 70,           // the credits label Label3
  QtLanguageSlot = 71,        // Qt's code of the language ("cs"), for Qt's own dialogs; empty: English
  SaveNameRefusedSlot = 72,   // a name the save prompt refuses; %1 the name
  SaveFailedSlot = 73,        // the game could not be written; %1 the file
  SavedGameUnreadableSlot = 74,  // a listed saved game cannot be read; %1 its name
  DrawOfferedSlot = 75,       // the opponent of an online game offers a draw
  MoveNotSendableSlot = 76,   // a move whose online text reads as another move too
  BrokenGameSlot = 77,        // a received move that is not legal; %1 its text
  StatementRefusedSlot = 78,  // the server refused a request for its content; %1 the server's words
  ServerUnreachableSlot = 79, // entering online play: the server cannot be reached
  TooLongSlot = 80,           // a room or a player's name longer than the server keeps; %1 it, %2 the limit
  OkButtonSlot = 81,          // the dialogs' "OK" button
  CancelButtonSlot = 82,      // the dialogs' "Cancel" button
  NewNameRefusedSlot = 83,    // a name for a new account with hidden characters, stray spaces or ": "; %1 it
  AnswerTooLargeSlot = 84,    // an answer past the link's bounds, the connection made again; %1 the bound
  TlsRefusedSlot = 85,        // entering online play: no verified encrypted connection; %1 the library's words
  LoginNoAnswerSlot = 86,     // a login or registration the server did not confirm (no answer)
  LoginRefusedSlot = 87,      // a login or registration the server refused
  CreateNotDoneSlot = 88,     // a game that was not created
  JoinNotDoneSlot = 89,       // a game that was not joined
  ChatNotSentSlot = 90,       // a chat line that was not stored (it stays in the input)
  DrawOfferNotSentSlot = 91,  // a draw offer that did not reach the server
  LogoutNotDoneSlot = 92,     // a logout the server did not confirm: still logged in
  SessionEndedSlot = 93,      // the server ended the session (no sign of life for too long)
};

// Number of slots the program reads; the shipped language files have them all.
inline constexpr int AllUiTextSlots = 94;

// The built-in text of slot, for the slots past 66; nullopt for the others.
std::optional<QString> BuiltInUiText(int slot);

}  // namespace quorvine
