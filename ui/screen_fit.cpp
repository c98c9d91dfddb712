// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_fit.h"

#include <algorithm>

namespace vadozoz::ui {
namespace {

bool Fits(PixelSize frame, PixelSize area) { return frame.width <= area.width && frame.height <= area.height; }

}  // namespace

double SmallestScale(double points) { return points > kSmallestPoints ? kSmallestPoints / points : 1.0; }

double ScreenScale(const std::function<PixelSize(double)>& frameAt, PixelSize area, double floor) {
    double scale = 1.0;
    PixelSize frame = frameAt(scale);
    // A frame and the texts' margins do not shrink with the scale, so the
    // proportional guess can fall a little short: guess again from there.
    // Each step shrinks by at least a hundredth, so the floor ends it.
    while (!Fits(frame, area) && scale > floor) {
        const double ratio =
            std::min(double(area.width) / std::max(1, frame.width), double(area.height) / std::max(1, frame.height));
        scale = std::max(floor, scale * std::min(ratio, 0.99));
        frame = frameAt(scale);
    }
    return scale;
}

}  // namespace vadozoz::ui
