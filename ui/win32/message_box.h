// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include "core/message.h"
#include "ui/question.h"

namespace vadozoz::ui::win32 {

// A modal box over `owner` (none while the window is not shown yet), as
// LookOf(message) says.
void ShowMessage(HWND owner, const Message& message);

// Shows the question as LookOf(question) says and waits; true only for its
// `goOn` answer. `stop` is the default and Escape's answer.
bool Ask(HWND owner, const Question& question);

}  // namespace vadozoz::ui::win32
