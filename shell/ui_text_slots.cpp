/*
 * Supplies a built-in text for each UI slot past the form's, so that a language file ending before
 * those slots still gives a text for them. The texts sit in a constexpr table of slot-and-text
 * rows, which compile-time checks hold to one row per later slot, in slot order. BuiltInUiText is
 * the only way out of the table: it looks a slot up there and turns the row's bytes into a
 * QString. A slot the table lacks, such as one of the form's slots or a number past the last slot,
 * gives nullopt. Adding an enum name without a row, or a row without a name, stops the build.
 */
#include "shell/ui_text_slots.h"

#include <array>
#include <utility>

namespace quorvine {
namespace {

// One row per slot from UiTextSlots on, in slot order; see ui_text_slots.h.
constexpr std::array<std::pair<int, const char*>, 52> BuiltInTexts = {{
    {TakeBackCaptionSlot, "Vrátit tah"},
    {GameVanishedSlot, "The game no longer exists or the opponent has left."},
    {ComputerThinkingSlot, "Computer thinking…"},
    {CreditsSlot, "Quorvine 3.0.0 – by the Dravonel team"},
    {QtLanguageSlot, ""},
    {SaveNameRefusedSlot, "\"%1\" cannot name a saved game: leave out / and \\ and do not use \"..\"."},
    {SaveFailedSlot, "The game could not be saved as \"%1\"."},
    {SavedGameUnreadableSlot, "The saved game \"%1\" cannot be read."},
    {DrawOfferedSlot, "Your opponent offers a draw: press \"Draw\" to accept, or move to decline."},
    {MoveNotSendableSlot,
     "This move cannot be sent unambiguously (its text also reads as another move). Please play another move."},
    {BrokenGameSlot, "The opponent's move \"%1\" is not possible in this position. The game ends without a result."},
    {StatementRefusedSlot, "The server refused the request: %1"},
    {ServerUnreachableSlot, "The server of online play cannot be reached. Please try again later."},
    {TooLongSlot, "\"%1\" is too long: a room or a player's name has at most %2 characters."},
    {OkButtonSlot, "OK"},
    {CancelButtonSlot, "Cancel"},
    {NewNameRefusedSlot,
     "\"%1\" cannot be the name of a new player: it may not hold invisible or control characters, begin or end with a "
     "space, hold two spaces in a row, or hold \": \" or end with \":\"."},
    {AnswerTooLargeSlot,
     "The server sent a larger answer than online play ever needs (%1). The connection was closed and made again; the "
     "last action may not have been carried out."},
    {TlsRefusedSlot,
     "A secure connection to the server of online play cannot be made: the server's certificate is not trusted, or the "
     "server offers no encryption (%1). Please tell the server's administrator."},
    {LoginNoAnswerSlot, "The server did not answer, so you are not logged in. Please try again."},
    {LoginRefusedSlot,
     "The server did not log you in: the name or the password is wrong, the name is taken, or this player is already "
     "logged in."},
    {CreateNotDoneSlot, "The game was not created. Please try again."},
    {JoinNotDoneSlot, "You did not join the game: it may no longer be open. Please try again."},
    {ChatNotSentSlot, "The message was not sent. Press Enter to try again."},
    {DrawOfferNotSentSlot, "The draw offer was not sent. Please try again."},
    {LogoutNotDoneSlot, "The server did not confirm the logout, so you are still logged in. Please try again."},
    {SessionEndedSlot,
     "The server has ended your session: it heard nothing from this program for too long. Please log in again."},
    {MoveRefusedSlot,
     "The server did not accept your move (%1): its referee does not find it legal in this game. The game cannot go "
     "on; it has been removed without a result."},
    {EndNotCountedSlot,
     "The server's referee does not see this game ended as your board does, so its result is not counted. The game "
     "has been removed."},
    {PlayersWordSlot, "This server does not referee the games: the results here are the players' word."},
    {NoClockSlot, "no clock"},
    {TimeControlSlot, "%1 min + %2 s"},
    {OutOfTimeSlot, "Time is up: %1."},
    {PasswordWithheldSlot,
     "This account dates from the time when the server was open: its first login must send your password to the "
     "server, and the connection to the server is not encrypted. The password was not sent. Please ask the server's "
     "administrator for an encrypted connection (tls= in Gateway.dat)."},
    {NoRefereeSlot,
     "This account dates from the time when the server was open, and the server cannot check its password yet. Please "
     "ask the server's administrator to install the server's referee plugin."},
    {PgnExportCaptionSlot, "Export PGN…"},
    {PgnExportTitleSlot, "Export the game as PGN"},
    {PgnFilesSlot, "PGN files"},
    {PgnExportFailedSlot, "The game could not be exported to \"%1\"."},
    {AnimateCaptionSlot, "Animate"},
    {MoveMarksCaptionSlot, "Show possible moves"},
    {OwnSideBelowCaptionSlot, "My side at the bottom"},
    {MoveSoundsCaptionSlot, "Move sounds"},
    {GuideTitleSlot, "Quorvine – rules"},
    {DrawOfferOutSlot, "Draw offered"},
    {NameTakenSlot,
     "The name \"%1\" is already taken (or too like a taken name). Choose another name – or, if it is your account, "
     "enter its password."},
    {ResignQuestionSlot, "Do you really want to resign this game?"},
    {ResignOnOwnTurnSlot,
     "In an online game you can resign only on your own turn: the resignation is sent as your move. Please wait "
     "for your opponent's move."},
    {YesButtonSlot, "Yes"},
    {NoButtonSlot, "No"},
    {NoSavedGamesSlot,
     "There are no saved games yet. When a game ends, you can save it under a name; it is then "
     "listed here."},
    {NoSuchPlayerSlot, "There is no player called \"%1\"."},
}};

// The rows run in slot order from the first slot past the form's to the
// last, each slot once.
constexpr bool RowsInSlotOrder() {
  // Slot numbers must strictly increase from row to row, which rules out both duplicates and rows
  // out of order; for example, rows 67, 68, 68 fail at i = 2 because 68 <= 68.
  for (std::size_t i = 1; i < BuiltInTexts.size(); ++i)
    if (BuiltInTexts[i].first <= BuiltInTexts[i - 1].first) return false;
  // Because the numbers strictly increase, fixing both ends and fixing the count in the
  // static_assert below leaves no room for a gap. Fifty-two distinct rising numbers that run from
  // 67 to 118 can only be 67..118.
  return BuiltInTexts.front().first == UiTextSlots && BuiltInTexts.back().first == AllUiTextSlots - 1;
}
// Checked at compile time. Today the sum is 118 + 1 - 67 = 52, the array's size. A new last enum
// name that has no row, or an AllUiTextSlots that does not count it, breaks this equation or the
// end check and fails the build.
static_assert(BuiltInTexts.size() == AllUiTextSlots - UiTextSlots && RowsInSlotOrder(),
              "one built-in text per slot past the form's, in slot order");

}  // namespace

// Each call scans the rows in order and builds a fresh QString from the row's UTF-8 bytes, so the
// table itself stays a constexpr array of plain pointers.
std::optional<QString> BuiltInUiText(int slot) {
  // Because of the static_assert, at most one row can match, and the scan returns on the first
  // match.
  for (const auto& [number, text] : BuiltInTexts) {
    if (number == slot) return QString::fromUtf8(text);
  }
  // Reached for every slot below UiTextSlots (0..66), whose texts come only from the language
  // file, and for any number at or past AllUiTextSlots. For example, slot 10 gives nullopt.
  return std::nullopt;
}

}  // namespace quorvine
