// The program's icon: a white knight on a tile of four board squares, drawn
// like the pieces of the game.
#pragma once

#include <QImage>
#include <QString>

namespace quorvine::pictures {

// The icon, size by size pixels, on a transparent ground.
QImage PaintIcon(int size);

// Writes the icon as a scalable SVG file; false when it cannot be written.
bool WriteIconSvg(const QString& path);

}  // namespace quorvine::pictures
