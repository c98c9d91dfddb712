// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "control_table.h"

// The window is drawn in twips. At a screen density of D dots per inch a
// twip is D / 1440 pixels, times one layout factor for the whole table: 1
// where every text fits as drawn, else just enough for the text that
// overflows most to fit its control at the desktop's font. So the window
// keeps its proportions at any font size, and nothing moves once it is laid
// out. Each toolkit measures its own fonts and frames; the rules are these.
namespace vadozoz::ui {

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// A table rectangle, or the window's client area, in pixels. Each edge is
// rounded on its own, so neighbouring controls keep their gaps.
PixelRect ToPixels(const ControlSpec& row, double pixelsPerTwip);
PixelSize ClientSize(double pixelsPerTwip);

// Every text that the control shows at run time: its design text or what
// replaces it, and its list's items.
std::vector<std::string_view> TextsShown(const ControlSpec& row);

// One control whose texts must fit: the room they need in its font, and the
// room its frame, margins and arrows leave for text when it is a given size.
struct TextFit {
    const ControlSpec* row;
    PixelSize need;
    std::function<PixelSize(PixelSize)> space;
};

// The smallest factor, 1 or more, at which every text fits its control, the
// table being drawn at `dotsPerInch`.
double LayoutFactor(std::span<const TextFit> fits, double dotsPerInch);

// Where the top-left corner of a window's frame goes, the frame being
// `frame` large, on a screen whose free area is `area`: centred on it; in a
// direction where the window is larger than the area, at the area's left or
// top edge, so that its title bar and left edge stay on the screen.
PixelRect CentredOnScreen(PixelSize frame, const PixelRect& area);

}  // namespace vadozoz::ui
