// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vadozoz::ui {

// The capital of one character by Unicode's one-to-one mapping, as Qt
// knows it: never "SS".
char32_t CapitalOf(char32_t character);

}  // namespace vadozoz::ui
