// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace vadozoz::ui {

// Shows `window` centred on its screen, frame included. A window manager
// gives the frame only when the window is mapped, so the window is placed
// again, once, as soon as its frame is known.
void ShowCentred(QWidget& window);

}  // namespace vadozoz::ui
