// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace vadozoz::ui {

// The capital of one character where it is one character, else the
// character itself; each toolkit gives its own.
char32_t CapitalOf(char32_t c);

// The text in capitals, character for character, keeping its length; a lone
// surrogate stays as it is.
std::u16string CapitalsOf(std::u16string_view text);

}  // namespace vadozoz::ui
