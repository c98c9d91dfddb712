// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "layout_table.h"

// A window larger than the screen's free area shrinks, layout and font
// alike, until its frame fits; never below a font that stays readable. Each
// toolkit lays itself out at a scale and reports its frame; the rule is here.
namespace vadozoz::ui {

// The smallest font, in points, that the window shrinks to on a small
// screen: small print, 8 pixels at 96 dpi, at which the window is about 760
// pixels wide. A 9-point desktop font may shrink by a third, a 12-point one
// by half.
inline constexpr double kSmallestPoints = 6.0;

// The least scale at which a font of `points` stays readable: 1 where the
// font is already that small.
double SmallestScale(double points);

// The scale, at most 1, for the window's layout and font at which its frame
// fits `area`: 1 where it fits as designed, so that nothing changes there;
// else the largest found that fits, `frameAt` laying the window out at a
// scale and giving its frame's size; its last call is at the scale given,
// so the window is left laid out at it. Never below `floor`: on a screen too
// small even for that, the window stays at the floor's size, and
// CentredOnScreen keeps its title bar and left edge on the screen.
double ScreenScale(const std::function<PixelSize(double scale)>& frameAt, PixelSize area, double floor);

}  // namespace vadozoz::ui
