// SPDX-License-Identifier: GPL-3.0-or-later
#include <QChar>

#include "ui/capitals.h"

namespace vadozoz::ui {

// QChar::toUpper is Unicode's one-to-one mapping: never "SS".
char32_t CapitalOf(char32_t character) { return QChar::toUpper(character); }

}  // namespace vadozoz::ui
