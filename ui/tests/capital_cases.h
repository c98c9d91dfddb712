// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

// Call signs as typed, one key per character, and as the box must show
// them: each toolkit's window is tested against the same cases.
namespace vadozoz::ui::testing {

struct CapitalCase {
    const char* name;
    std::u16string_view typed;
    std::u16string_view shown;
};

inline constexpr std::array<CapitalCase, 5> kCapitalCases{{
    {"letters and digits", u"qx1abc", u"QX1ABC"},
    {"sharp s has no one-letter capital", u"dl\u00DF1", u"DL\u00DF1"},
    {"ligature and n with apostrophe", u"\uFB01\u0149", u"\uFB01\u0149"},
    {"accented, and a title-case pair", u"\u00E9\u01C6", u"\u00C9\u01C4"},
    {"beyond 16 bits", u"\U00010428x\U0001F600", u"\U00010400X\U0001F600"},
}};

}  // namespace vadozoz::ui::testing
