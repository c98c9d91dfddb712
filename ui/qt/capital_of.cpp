// SPDX-License-Identifier: GPL-3.0-or-later
#include "capital_of.h"

#include <QChar>

namespace vadozoz::ui {

char32_t CapitalOf(char32_t character) { return QChar::toUpper(character); }

}  // namespace vadozoz::ui
