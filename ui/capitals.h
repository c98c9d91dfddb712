// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace vadozoz::ui {

// The text in capitals, character for character: a character becomes its
// capital only where that capital is one character, so the text keeps its
// length ("ß" stays "ß" where a full upper-casing writes "SS"). The same in
// every locale. A lone surrogate stays as it is.
QString CapitalsOf(const QString& text);

}  // namespace vadozoz::ui
