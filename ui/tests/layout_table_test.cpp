// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "ui/layout_table.h"

using namespace vadozoz::ui;

namespace {}  // namespace

TEST(LayoutTable, CentredOrAtTheAreasEdge) {
    struct Case {
        const char* name;
        PixelSize frame;
        PixelRect area;
        int left, top;
    };
    // A frame that fits is centred with halves rounded down: (1280 - 867) / 2 = 206.5 gives 206.
    // On any axis where the frame is larger than the area, it starts at the area's own edge. In
    // "too wide", 1049 > 800 puts left at 0 while top is still centred: (450 - 335) / 2 = 57.
    const Case cases[] = {
        {"fits", {867, 281}, {0, 0, 1280, 800}, 206, 259},
        {"panel on top, second screen", {1049, 335}, {1920, 32, 1280, 768}, 2035, 248},
        {"as large as the area", {1280, 800}, {0, 0, 1280, 800}, 0, 0},
        // Scale 2 on a 1600-pixel screen: 800 device-independent pixels.
        {"too wide", {1049, 335}, {0, 0, 800, 450}, 0, 57},
        {"too tall", {700, 500}, {0, 24, 1024, 400}, 162, 24},
        {"too large, area off the origin", {2000, 900}, {-1280, 30, 1280, 770}, -1280, 30},
    };
    for (const Case& c : cases) {
        // PixelRect reads left, top, width, height, so "second screen" centres from x 1920: 1920 +
        // (1280 - 1049) / 2 gives 2035.
        const PixelRect placed = CentredOnScreen(c.frame, c.area);
        EXPECT_EQ(placed, (PixelRect{c.left, c.top, c.frame.width, c.frame.height})) << c.name;
    }
}

// At 96 dpi the table is whole pixels; elsewhere each edge is rounded on its
// own, so neighbours keep their gaps.
TEST(LayoutTable, TwipsToPixels) {
    EXPECT_EQ(ToPixels(ControlRow(ControlId::Text4), 1.0 / 15), (PixelRect{240, 104, 617, 57}));
    EXPECT_EQ(ClientSize(1.0 / 15), (PixelSize{865, 256}));
    // 144 dpi over 1440 twips per inch gives 0.1 pixel per twip.
    const double at150 = 144.0 / 1440;
    const PixelRect text1 = ToPixels(ControlRow(ControlId::Text1), at150);
    // Text1's right edge at 1335 twips scales to 133.5 and rounds to 134.
    const PixelRect combo1 = ToPixels(ControlRow(ControlId::Combo1), at150);
    EXPECT_EQ(text1.left + text1.width, 134);  // 1335 twips, rounded on its own
    EXPECT_EQ(combo1.left, 156);
}

TEST(LayoutTable, TextsShownAreTheDesignTextOrItsStandInAndTheList) {
    EXPECT_EQ(TextsShown(ControlRow(ControlId::Label1)), std::vector<std::string_view>{"Nominativo"});
    EXPECT_EQ(TextsShown(ControlRow(ControlId::Frame1)), std::vector<std::string_view>{"1000000 record presenti"});
    // A combo gives its design text first, then each list item, so SSB shows twice.
    EXPECT_EQ(TextsShown(ControlRow(ControlId::Combo5)),
              (std::vector<std::string_view>{"SSB", "SSB", "RTTY", "FM", "AM", "CW"}));
    EXPECT_TRUE(TextsShown(ControlRow(ControlId::Text1)).empty());
}

// The factor is the least at which every text fits, whatever the margins.
TEST(LayoutTable, FactorFitsTheWidestText) {
    const PixelSize margins{10, 4};
    const auto space = [&](PixelSize size) {
        return PixelSize{size.width - margins.width, size.height - margins.height};
    };
    const ControlSpec& button = ControlRow(ControlId::Command1);  // 73 x 25 at 96 dpi
    // The 10 by 4 margins leave the 73 by 25 button 63 by 21, the text's exact size, so the factor
    // stays 1.
    const TextFit fits[] = {{&button, {63, 21}, space}};
    EXPECT_DOUBLE_EQ(LayoutFactor(fits, 96), 1.0);
    const TextFit wide[] = {{&button, {136, 21}, space}};
    // A 136-pixel text needs the button 146 wide, twice 73, so the factor lands just at or above
    // 2.
    const double factor = LayoutFactor(wide, 96);
    const PixelRect placed = ToPixels(button, 96.0 / 1440 * factor);
    EXPECT_GE(placed.width - margins.width, 136);
    EXPECT_LT(factor, 146.0 / 73 + 0.01);
}
