// The menu's background: pieces standing on a board that runs into the
// distance, in warm dark tones that keep the menu's buttons readable.
#pragma once

#include <QImage>

namespace quorvine::pictures {

QImage PaintMenuBackground(int size);

}  // namespace quorvine::pictures
