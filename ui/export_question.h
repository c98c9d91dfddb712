// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/adif_check.h"
#include "question.h"

namespace vadozoz::ui {

// The box "Genera Log" shows when a reader would misread the log: the first
// problems by line, each with what a reader would read, and either the
// offer to set the lengths right and export, or only the way back, naming
// the line to fix by hand. Nothing has been written when it shows.
Question ExportQuestion(const AdifCheck& check);

}  // namespace vadozoz::ui
