// SPDX-License-Identifier: GPL-3.0-or-later
// Windows' own case rules for the call sign's capitals.
#include "capital_of.h"

#include <windows.h>

#include <string>

#include "core/text_encoding.h"

namespace vadozoz::ui::win32 {

char32_t CapitalOf(char32_t c) {
    std::u16string in;
    AppendUtf16(in, c);
    const int length = static_cast<int>(in.size());
    // The invariant locale: the same capitals whatever the user's language
    // (no Turkish dotted I).
    wchar_t out[4];
    const int written = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE,
                                      reinterpret_cast<const wchar_t*>(in.data()), length, out, 4, nullptr, nullptr, 0);
    if (written != length) return c;
    if (length == 1) return out[0];
    if (!IsHighSurrogate(out[0]) || !IsLowSurrogate(out[1])) return c;
    return FromSurrogates(out[0], out[1]);
}

}  // namespace vadozoz::ui::win32
