// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/question.h"

class QWidget;

namespace vadozoz::ui {

// Shows the question in a modal box over `parent` and waits; true only for
// its `goOn` answer. `stop` is the default and the Escape answer.
bool Ask(QWidget* parent, const Question& question);

}  // namespace vadozoz::ui
