// SPDX-License-Identifier: GPL-3.0-or-later
// The call sign's capitals by Windows' own case rules, against the cases
// every toolkit's window is held to.
#include <gtest/gtest.h>

#include "capital_of.h"
#include "ui/capitals.h"
#include "ui/tests/capital_cases.h"

namespace vadozoz::ui {
namespace {

TEST(CapitalOf, EveryToolkitsCases) {
    for (const testing::CapitalCase& c : testing::kCapitalCases) {
        EXPECT_EQ(CapitalsOf(c.typed, win32::CapitalOf), c.shown) << c.name;
    }
}

}  // namespace
}  // namespace vadozoz::ui
