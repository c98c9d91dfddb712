// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout_table.h"

#include <algorithm>
#include <cmath>

namespace vadozoz::ui {
namespace {

int Round(double pixels) { return static_cast<int>(std::lround(pixels)); }

bool Fits(const TextFit& fit, double pixelsPerTwip) {
    const PixelRect rect = ToPixels(*fit.row, pixelsPerTwip);
    const PixelSize space = fit.space({rect.width, rect.height});
    return space.width >= fit.need.width && space.height >= fit.need.height;
}

}  // namespace

PixelRect ToPixels(const ControlSpec& row, double pixelsPerTwip) {
    const int left = Round(row.left * pixelsPerTwip);
    const int top = Round(row.top * pixelsPerTwip);
    return {left, top, Round((row.left + row.width) * pixelsPerTwip) - left,
            Round((row.top + row.height) * pixelsPerTwip) - top};
}

PixelSize ClientSize(double pixelsPerTwip) {
    return {Round(kClientWidth * pixelsPerTwip), Round(kClientHeight * pixelsPerTwip)};
}

std::vector<std::string_view> TextsShown(const ControlSpec& row) {
    std::vector<std::string_view> texts;
    if (const std::string_view shown = row.shows.empty() ? row.text : row.shows; !shown.empty()) {
        texts.push_back(shown);
    }
    for (const ListSpec& list : EntryLists()) {
        if (list.combo == row.id) texts.insert(texts.end(), list.items.begin(), list.items.end());
    }
    return texts;
}

double LayoutFactor(std::span<const TextFit> fits, double dotsPerInch) {
    const double designPixelsPerTwip = dotsPerInch / 1440.0;
    double factor = 1.0;
    for (const TextFit& fit : fits) {
        const PixelRect rect = ToPixels(*fit.row, designPixelsPerTwip);
        // The style's frames, margins and arrows keep their size as the
        // control grows: only the room for the text grows with it.
        const PixelSize space = fit.space({rect.width, rect.height});
        const int marginsX = rect.width - space.width;
        const int marginsY = rect.height - space.height;
        factor = std::max(
            {factor, double(fit.need.width + marginsX) / rect.width, double(fit.need.height + marginsY) / rect.height});
    }
    // Rounding to whole pixels can take back a pixel: grow in small steps
    // until every text fits. The bound only guards against a style whose
    // margins grow with the control.
    for (int step = 0; step < 200; ++step) {
        const double pixelsPerTwip = designPixelsPerTwip * factor;
        if (std::all_of(fits.begin(), fits.end(), [&](const TextFit& fit) { return Fits(fit, pixelsPerTwip); })) {
            break;
        }
        factor += 0.005;
    }
    return factor;
}

PixelRect CentredOnScreen(PixelSize frame, const PixelRect& area) {
    return {area.left + std::max(0, (area.width - frame.width) / 2),
            area.top + std::max(0, (area.height - frame.height) / 2), frame.width, frame.height};
}

}  // namespace vadozoz::ui
