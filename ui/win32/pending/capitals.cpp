// SPDX-License-Identifier: GPL-3.0-or-later
#include "capitals.h"

namespace vadozoz::ui {
namespace {

// Leading surrogates are D800 to DBFF, and IsLow covers the trailing ones, DC00 to DFFF.
bool IsHigh(char16_t u) { return u >= 0xD800 && u < 0xDC00; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u < 0xE000; }

// Appends c only when its width matches `pair`: one unit for a single, two for a pair. Otherwise
// it appends nothing, and the caller sees out unchanged and copies the original units.
void Put(std::u16string& out, char32_t c, bool pair) {
    // A capital in another plane than its letter would change the length.
    if ((c > 0xFFFF) != pair) return;
    if (pair) {
        // For example, U+10400 becomes 0x400, then D801 and DC00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

}  // namespace

std::u16string CapitalsOf(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const std::size_t before = out.size();
        // Only a well-formed pair is decoded. A lone surrogate takes the else branch and is kept
        // as it is, not looked up.
        if (IsHigh(unit) && i + 1 < text.size() && IsLow(text[i + 1])) {
            const char32_t c = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            Put(out, CapitalOf(c), true);
            if (out.size() == before) out.append(text.substr(i, 2));
            ++i;
        } else {
            Put(out, IsHigh(unit) || IsLow(unit) ? unit : CapitalOf(unit), false);
            if (out.size() == before) out += unit;
        }
    }
    return out;
}

}  // namespace vadozoz::ui
