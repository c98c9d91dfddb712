// SPDX-License-Identifier: GPL-3.0-or-later
#include "capitals.h"

namespace vadozoz::ui {
namespace {

bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::u16string CapitalsOf(std::u16string_view text) {
    std::u16string capitals;
    capitals.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsHigh(unit) && i + 1 < text.size() && IsLow(text[i + 1])) {
            const char32_t c = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            const char32_t capital = CapitalOf(c);
            // Outside the BMP a capital stays outside it: the length holds.
            if (capital < 0x10000) {
                capitals.append(text.substr(i, 2));
            } else {
                capitals += static_cast<char16_t>(0xD800 + ((capital - 0x10000) >> 10));
                capitals += static_cast<char16_t>(0xDC00 + ((capital - 0x10000) & 0x3FF));
            }
            ++i;
        } else if (IsHigh(unit) || IsLow(unit)) {
            capitals += unit;
        } else {
            const char32_t capital = CapitalOf(unit);
            capitals += capital < 0x10000 ? static_cast<char16_t>(capital) : unit;
        }
    }
    return capitals;
}

}  // namespace vadozoz::ui
