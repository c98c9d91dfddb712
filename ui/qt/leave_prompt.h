// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/message.h"
#include "ui/question.h"

class QWidget;

namespace vadozoz::ui {

// The question as a box over `parent`; true only for its `goOn` answer.
// Its `stop` answer is the default, and Escape's.
bool Ask(QWidget* parent, const Question& question);

// Asked when the log could not be saved on leaving: a closed window must
// never hold the user hostage, nor lose the log without asking. Shows why
// the save failed and asks; true only for "Chiudi comunque". "Annulla" is
// the default and the Escape answer.
bool ConfirmLeavingUnsaved(QWidget* parent, const Message& failure);

}  // namespace vadozoz::ui
