// Quorvine.ini: five lines of settings.
//   1  colour of the dark squares (0x00BBGGRR as a signed integer) or "-1"
//   2  colour of the light squares, the same form
//   3  0-based number of the chosen language
//   4  "1" when the computer-move button is offered in a two-player game
//   5  an integer kept from run to run
//   6  the player's options, as words: "move-marks", "own-side-below",
//      "sounds"; the line is optional (a file of five lines has every
//      option off) and is written only when an option is on, so a player
//      who turns none on keeps a file of five lines
// Lines after the sixth are ignored and not written back, and so are the
// words of line 6 that name no option.
#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace quorvine {

// How the board plays for the player; everything off unless turned on.
struct TPlayerOptions {
  bool MoveMarks = false;     // marks on the squares a picked piece may go to
  bool OwnSideBelow = false;  // own side at the bottom against the computer and online
  bool Sounds = false;        // a sound on every move, capture and check
  bool operator==(const TPlayerOptions&) const = default;
};

// Line 6 of the file for the options ("" when none is on), and the options
// a line names.
QString OptionsLine(const TPlayerOptions& options);
TPlayerOptions ParseOptionsLine(const QString& line);

struct TSettings {
  std::optional<QColor> DarkColor;   // empty when line 1 is exactly "-1"
  std::optional<QColor> LightColor;  // empty when line 2 is exactly "-1"
  int LanguageIndex = 0;
  bool OfferComputerMove = false;
  int KeptSetting = 0;
  TPlayerOptions Options;
};

// A signed decimal integer that fits 32 bits: an optional sign and digits,
// nothing else. Empty when the text is not such a number.
std::optional<int> ParseInteger(const QString& text);

int ColorToValue(const QColor& color);
QColor ValueToColor(int value);

// Throws TProgramError naming the file and the line when the file is
// missing, has fewer than five lines or a number line is not an integer.
TSettings ReadSettings(const QString& path);

// Writes the five lines (six when an option is on), each ended by CR LF,
// replacing the file. Throws TProgramError when the file cannot be written.
void WriteSettings(const QString& path, const QColor& dark, const QColor& light, int languageIndex,
                   bool offerComputerMove, int keptSetting, const TPlayerOptions& options);

}  // namespace quorvine
