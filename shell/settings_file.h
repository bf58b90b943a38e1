// Quorvine.ini: five lines of settings.
//   1  colour of the dark squares (0x00BBGGRR as a signed integer) or "-1"
//   2  colour of the light squares, the same form
//   3  0-based number of the chosen language
//   4  "1" when the computer-move button is offered in a two-player game
//   5  an integer kept from run to run
// Lines after the fifth are ignored and not written back.
#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace quorvine {

struct TSettings {
  std::optional<QColor> DarkColor;   // empty when line 1 is exactly "-1"
  std::optional<QColor> LightColor;  // empty when line 2 is exactly "-1"
  int LanguageIndex = 0;
  bool OfferComputerMove = false;
  int KeptSetting = 0;
};

// A signed decimal integer that fits 32 bits: an optional sign and digits,
// nothing else. Empty when the text is not such a number.
std::optional<int> ParseInteger(const QString& text);

int ColorToValue(const QColor& color);
QColor ValueToColor(int value);

// Throws TProgramError naming the file and the line when the file is
// missing, has fewer than five lines or a number line is not an integer.
TSettings ReadSettings(const QString& path);

// Writes the five lines, each ended by CR LF, replacing the file. Throws
// TProgramError when the file cannot be written.
void WriteSettings(const QString& path, const QColor& dark, const QColor& light, int languageIndex,
                   bool offerComputerMove, int keptSetting);

}  // namespace quorvine
