// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/message.h"
#include "ui/question.h"

class QWidget;

namespace vadozoz::ui {

// A modal box with one OK button, as LookOf(message) says.
void ShowMessage(QWidget* parent, const Message& message);

// Shows the question in a modal box over `parent`, as LookOf(question)
// says, and waits; true only for its `goOn` answer. `stop` is the default
// and the Escape answer.
bool Ask(QWidget* parent, const Question& question);

}  // namespace vadozoz::ui
