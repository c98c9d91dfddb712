// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include "control_table.h"

class QWidget;

namespace vadozoz::ui {

// The window is drawn in twips. At a screen density of D dots per inch a
// twip is D / 1440 pixels, times one layout factor for the whole table: 1
// where every text fits as drawn, else just enough for the text that
// overflows most to fit its control at the desktop's font. So the window
// keeps its proportions at any font size, and nothing moves once it is built.

// A table rectangle, or the window's client area, in pixels. Each edge is
// rounded on its own, so neighbouring controls keep their gaps.
QRect ToPixels(const ControlSpec& row, double pixelsPerTwip);
QSize ClientSize(double pixelsPerTwip);

// The smallest factor, 1 or more, at which every text that a control of the
// table (found in `form` by name) shows at run time fits the room its style
// leaves for text, measured in its own font, the table being drawn at
// `dotsPerInch`.
double LayoutFactor(const QWidget& form, double dotsPerInch);

// Puts every control of the table in `form` at its place, sizes the window's
// client area and gives Picture1 its photograph at the same scale. Called
// when the window is built: nothing moves after that.
void PlaceControls(QWidget& form, double pixelsPerTwip);

// Both, at the density of the screen the window opens on; gives the factor.
double FitToFont(QWidget& form);

}  // namespace vadozoz::ui
