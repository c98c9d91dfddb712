// SPDX-License-Identifier: GPL-3.0-or-later
#include "capitals.h"

#include "core/text_encoding.h"

namespace vadozoz::ui {

// Works unit by unit, so each capital must fit the same number of UTF-16 units as the character it
// replaces; where it would not, the character stays as written.
std::u16string CapitalsOf(std::u16string_view text, const CapitalRule& capitalOf) {
    std::u16string capitals;
    capitals.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            const char32_t capital = capitalOf(FromSurrogates(unit, text[i + 1]));
            // Outside the BMP a capital stays outside it: the length holds.
            if (capital < 0x10000) {
                // An astral character whose capital falls inside the BMP keeps its original pair,
                // so it still takes two units.
                capitals.append(text.substr(i, 2));
            } else {
                AppendUtf16(capitals, capital);
            }
            // Skips the low surrogate just consumed.
            ++i;
        } else if (IsSurrogate(unit)) {
            capitals += unit;
        } else {
            const char32_t capital = capitalOf(unit);
            // A BMP character whose capital lies beyond the BMP would need two units, so the
            // character itself is kept.
            capitals += capital < 0x10000 ? static_cast<char16_t>(capital) : unit;
        }
    }
    return capitals;
}

std::optional<std::u16string> CallSignCapitals(std::u16string_view text, const CapitalRule& capitalOf) {
    std::u16string capitals = CapitalsOf(text, capitalOf);
    // Unchanged text gives nothing, so the window does not set the same text again.
    if (capitals == text) return std::nullopt;
    return capitals;
}

}  // namespace vadozoz::ui
