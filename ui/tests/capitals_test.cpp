// SPDX-License-Identifier: GPL-3.0-or-later
// The call sign's capitals keep its length in UTF-16 units, whatever the
// platform's rule answers: here a rule of the test's own, with answers no
// real platform gives, so that each way out of the length shows.
#include "ui/capitals.h"

#include <gtest/gtest.h>

namespace vadozoz::ui {
namespace {

char32_t TestRule(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - U'a' + U'A';
    if (c == U'\u0101') return U'\U00010400';  // one unit to two
    if (c == U'\U00010428') return U'\U00010400';
    if (c == U'\U00010429') return U'B';  // two units to one
    return c;
}

TEST(CapitalsOf, KeepsTheLengthInUnits) {
    const struct {
        const char* name;
        std::u16string_view typed;
        std::u16string_view shown;
    } cases[] = {
        {"letters, digits, a stroke", u"ik2/qx9", u"IK2/QX9"},
        {"a capital beyond 16 bits for a 16-bit character", u"a\u0101b", u"A\u0101B"},
        {"a pair to a pair", u"x\U00010428", u"X\U00010400"},
        {"a pair whose capital is 16 bits", u"\U00010429y", u"\U00010429Y"},
        {"lone surrogates, the high one last", u"\xDC01q\xD801", u"\xDC01Q\xD801"},
        {"a high surrogate before a letter", u"\xD801q", u"\xD801Q"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CapitalsOf(c.typed, TestRule), c.shown) << c.name;
    }
}

}  // namespace
}  // namespace vadozoz::ui
