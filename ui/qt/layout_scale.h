// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include "ui/layout_table.h"

class QWidget;

namespace vadozoz::ui {

// The shared layout rules (ui/layout_table.h) with Qt's styles and fonts.

// The smallest factor, 1 or more, at which every text that a control of the
// table (found in `form` by name) shows at run time fits the room its style
// leaves for text, measured in its own font, the table being drawn at
// `dotsPerInch`.
double LayoutFactor(const QWidget& form, double dotsPerInch);

// Puts every control of the table in `form` at its place, sizes the window's
// client area and gives Picture1 its photograph at the same scale. Called
// when the window is built: nothing moves after that.
void PlaceControls(QWidget& form, double pixelsPerTwip);

// Both, at the density of the screen the window opens on; where the window,
// with room for a frame, would be larger than that screen's free area, at
// the scale of layout and font that fits it (ui/screen_fit.h). Gives the
// factor to the design at that density, the shrinking included.
double FitToFont(QWidget& form);

}  // namespace vadozoz::ui
