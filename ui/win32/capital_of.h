// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vadozoz::ui::win32 {

// The capital of one character by Windows' own case rules in the invariant
// locale, or the character itself.
char32_t CapitalOf(char32_t character);

}  // namespace vadozoz::ui::win32
