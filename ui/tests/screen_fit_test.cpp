// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "ui/screen_fit.h"

using namespace vadozoz::ui;

namespace {

// A window as a toolkit lays it out: a frame that keeps its size, and a
// client area of which only a part shrinks with the scale (controls keep
// their own margins). About what the Qt window is at scale 2 under Fusion.
struct FakeWindow {
    int calls = 0;
    double laidOutAt = 0;
    PixelSize operator()(double scale) {
        ++calls;
        laidOutAt = scale;
        return {8 + static_cast<int>(std::lround(60 + 987 * scale)),
                30 + static_cast<int>(std::lround(20 + 290 * scale))};
    }
};

}  // namespace

TEST(ScreenFit, AWindowThatFitsIsLaidOutOnceAsDesigned) {
    FakeWindow window;
    EXPECT_EQ(ScreenScale(std::ref(window), {1280, 800}, SmallestScale(9)), 1.0);
    EXPECT_EQ(window.calls, 1);
    FakeWindow exact;  // 1055 x 340: as large as the area still fits
    EXPECT_EQ(ScreenScale(std::ref(exact), {1055, 340}, SmallestScale(9)), 1.0);
}

// The largest scale that fits, or nearly: a hundredth more would not.
TEST(ScreenFit, ALargerWindowShrinksUntilItsFrameFits) {
    struct Case {
        const char* name;
        PixelSize area;
    };
    const Case cases[] = {
        {"1600x1000 at scale 2, a panel at the top", {800, 476}},
        {"too wide by a pixel", {1054, 340}},
        {"too tall only", {1280, 300}},
    };
    for (const Case& c : cases) {
        FakeWindow window;
        const double scale = ScreenScale(std::ref(window), c.area, SmallestScale(12));
        EXPECT_EQ(window.laidOutAt, scale) << c.name;
        const PixelSize frame = window(scale);
        EXPECT_LT(scale, 1.0) << c.name;
        EXPECT_TRUE(frame.width <= c.area.width && frame.height <= c.area.height) << c.name;
        const PixelSize larger = window(scale + 0.01);
        EXPECT_FALSE(larger.width <= c.area.width && larger.height <= c.area.height) << c.name;
        EXPECT_LE(window.calls, 8) << c.name;
    }
}

TEST(ScreenFit, NeverBelowAReadableFont) {
    EXPECT_NEAR(SmallestScale(9), 6.0 / 9, 1e-12);
    EXPECT_NEAR(SmallestScale(12), 0.5, 1e-12);
    EXPECT_EQ(SmallestScale(6), 1.0);
    EXPECT_EQ(SmallestScale(5), 1.0);  // a font smaller still is never enlarged either

    FakeWindow window;
    EXPECT_EQ(ScreenScale(std::ref(window), {480, 300}, SmallestScale(9)), 6.0 / 9);
    EXPECT_EQ(window.laidOutAt, 6.0 / 9);
    FakeWindow tiny;
    EXPECT_EQ(ScreenScale(std::ref(tiny), {480, 300}, SmallestScale(6)), 1.0);
    EXPECT_EQ(tiny.calls, 1);
}
