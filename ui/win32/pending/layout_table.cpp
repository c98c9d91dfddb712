// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout_table.h"

#include <algorithm>
#include <cmath>

namespace vadozoz::ui {
namespace {

// std::lround rounds halves away from zero.
int Round(double pixels) { return static_cast<int>(std::lround(pixels)); }

bool Fits(const TextFit& fit, double pixelsPerTwip) {
    const PixelRect rect = ToPixels(*fit.row, pixelsPerTwip);
    const PixelSize space = fit.space({rect.width, rect.height});
    return space.width >= fit.need.width && space.height >= fit.need.height;
}

}  // namespace

// Edges are rounded and the size is taken as their difference, so controls sharing an edge in
// twips still share it in pixels. For example, at 0.1 a row at 105 with width 10 gets left 11 and
// width 1.
PixelRect ToPixels(const ControlSpec& row, double pixelsPerTwip) {
    const int left = Round(row.left * pixelsPerTwip);
    const int top = Round(row.top * pixelsPerTwip);
    return {left, top, Round((row.left + row.width) * pixelsPerTwip) - left,
            Round((row.top + row.height) * pixelsPerTwip) - top};
}

PixelSize ClientSize(double pixelsPerTwip) {
    return {Round(kClientWidth * pixelsPerTwip), Round(kClientHeight * pixelsPerTwip)};
}

// A non-empty `shows` replaces `text`. A combo also adds every item of its entry list.
std::vector<std::string> TextsShown(const ControlSpec& row) {
    std::vector<std::string> texts;
    if (const std::string_view shown = row.shows.empty() ? row.text : row.shows; !shown.empty()) {
        texts.emplace_back(shown);
    }
    for (const ListSpec& list : EntryLists()) {
        if (list.combo != row.name) continue;
        for (std::string_view item : list.items) texts.emplace_back(item);
    }
    return texts;
}

// Starts from the largest ratio of need plus margin to rect at design size. At 96 dpi a 1500-twip
// row is 100 px; with space 92 and need 110 that gives (110+8)/100 = 1.18. The factor then grows
// by 0.005 until all fit, for at most 200 steps.
double LayoutFactor(std::span<const TextFit> fits, double dotsPerInch) {
    const double designPixelsPerTwip = dotsPerInch / 1440.0;
    double factor = 1.0;
    for (const TextFit& fit : fits) {
        const PixelRect rect = ToPixels(*fit.row, designPixelsPerTwip);
        const PixelSize space = fit.space({rect.width, rect.height});
        const int marginX = rect.width - space.width, marginY = rect.height - space.height;
        factor = std::max({factor, double(fit.need.width + marginX) / rect.width,
                           double(fit.need.height + marginY) / rect.height});
    }
    for (int step = 0; step < 200; ++step) {
        const double pixelsPerTwip = designPixelsPerTwip * factor;
        if (std::all_of(fits.begin(), fits.end(), [&](const TextFit& fit) { return Fits(fit, pixelsPerTwip); })) {
            break;
        }
        factor += 0.005;
    }
    return factor;
}

// A frame at least as large as the area sits at the area's start. Otherwise it is centred; for
// example, 800 in 1920 from 0 gives 560.
PixelPoint CentredOnScreen(PixelSize frame, PixelRect area) {
    const auto place = [](int size, int start, int length) {
        return size >= length ? start : start + (length - size) / 2;
    };
    return {place(frame.width, area.left, area.width), place(frame.height, area.top, area.height)};
}

}  // namespace vadozoz::ui
