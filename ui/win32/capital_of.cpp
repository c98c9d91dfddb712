// SPDX-License-Identifier: GPL-3.0-or-later
// Windows' own case rules for the call sign's capitals.
#include <windows.h>

#include "ui/capitals.h"

namespace vadozoz::ui {

char32_t CapitalOf(char32_t c) {
    wchar_t in[2];
    int length = 1;
    if (c > 0xFFFF) {
        in[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
        in[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        length = 2;
    } else {
        in[0] = static_cast<wchar_t>(c);
    }
    // The invariant locale: the same capitals whatever the user's language
    // (no Turkish dotted I).
    wchar_t out[4];
    const int written = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, in, length, out, 4, nullptr, nullptr, 0);
    if (written != length) return c;
    if (length == 1) return out[0];
    if (out[0] < 0xD800 || out[0] >= 0xDC00 || out[1] < 0xDC00 || out[1] >= 0xE000) return c;
    return 0x10000 + ((char32_t(out[0]) - 0xD800) << 10) + (char32_t(out[1]) - 0xDC00);
}

}  // namespace vadozoz::ui
