// Small makers of the window's plain controls.
#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace quorvine {

// The tick of a checked check box, for style sheets: url(...) of this.
inline constexpr const char* CheckMarkPicture = ":/quorvine/check_mark.xpm";

// A label that shows its text as plain text (never as markup).
QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& place);
QPushButton* MakeButton(QWidget* parent, const QString& text, const QRect& place);

}  // namespace quorvine
