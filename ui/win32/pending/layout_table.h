// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "control_table.h"

namespace vadozoz::ui {

struct PixelRect {
    int left, top, width, height;
};
struct PixelSize {
    int width, height;
};

PixelRect ToPixels(const ControlSpec& row, double pixelsPerTwip);
PixelSize ClientSize(double pixelsPerTwip);

// Every text the control shows at run time (UTF-8).
std::vector<std::string> TextsShown(const ControlSpec& row);

// One control's text: the room it needs in the toolkit's font, and the room
// the toolkit's control leaves for text at a size.
struct TextFit {
    const ControlSpec* row;
    PixelSize need;
    std::function<PixelSize(PixelSize)> space;
};

// The smallest factor >= 1 at which every text fits, the table being drawn at
// `dotsPerInch`.
double LayoutFactor(std::span<const TextFit> fits, double dotsPerInch);

// The top-left corner of a window centred on a work area, never off its left
// or top.
struct PixelPoint {
    int x, y;
};
PixelPoint CentredOnScreen(PixelSize frame, PixelRect area);

}  // namespace vadozoz::ui
