// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include "core/message.h"
#include "ui/question.h"

namespace vadozoz::ui::win32 {

// A modal box over `owner` (none while the window is not shown yet): the
// kind picks the icon and the title, as on every toolkit.
void ShowMessage(HWND owner, const Message& message);

// The question over `owner`; true only for its `goOn` answer. Its `stop`
// answer is the default, and Escape's.
bool Ask(HWND owner, const Question& question);

// After a failed save on leaving: why, and whether to leave anyway. True
// only for "Chiudi comunque"; "Annulla" is the default and Escape's answer.
bool ConfirmLeavingUnsaved(HWND owner, const Message& failure);

}  // namespace vadozoz::ui::win32
