// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/message.h"

class QWidget;

namespace vadozoz::ui {

// Asked when the log could not be saved on leaving: a closed window must
// never hold the user hostage, nor lose the log without asking. Shows why
// the save failed and asks; true only for "Chiudi comunque". "Annulla" is
// the default and the Escape answer.
bool ConfirmLeavingUnsaved(QWidget* parent, const Message& failure);

}  // namespace vadozoz::ui
