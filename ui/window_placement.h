// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QWidget;

namespace vadozoz::ui {

// Where the top-left corner of a window's frame goes, the frame being
// `frame` large, on a screen whose free area is `area`: centred on it; in a
// direction where the window is larger than the area, at the area's left or
// top edge, so that its title bar and left edge stay on the screen.
QPoint CentredOnScreen(QSize frame, const QRect& area);

// Shows `window` centred on its screen, frame included. A window manager
// gives the frame only when the window is mapped, so the window is placed
// again, once, as soon as its frame is known.
void ShowCentred(QWidget& window);

}  // namespace vadozoz::ui
