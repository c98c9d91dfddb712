// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vadozoz::ui {

// The capital of one character by Unicode's one-to-one mapping, or the
// character itself. Each toolkit's window hands over its platform's own.
using CapitalRule = std::function<char32_t(char32_t)>;

// The call sign in capitals, character for character: a character becomes
// its capital only where that capital is one character, so the text keeps
// its length ("ß" stays "ß" where a full upper-casing writes "SS"). The same
// in every locale. A lone surrogate stays as it is.
std::u16string CapitalsOf(std::u16string_view text, const CapitalRule& capitalOf);

// The call-sign box after any change of its text: the text to set, or
// nothing when it is in capitals already (setting it again would be a change
// of its own). The length holds, so the window puts the caret and the
// selection back where the edit left them, as in any text box.
std::optional<std::u16string> CallSignCapitals(std::u16string_view text, const CapitalRule& capitalOf);

}  // namespace vadozoz::ui
