// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "core/message.h"

namespace vadozoz::ui {

// A box that asks before the program goes on, as every window shows it: the
// message's text, icon and title, then a button for each answer. Stopping
// is the default, and the answer of Escape and of the box's close button,
// so that a key pressed without reading never goes on. Without `goOn` the
// box offers only `stop`: there is nothing the program can do for the user.
struct Question {
    Message message;
    std::string_view goOn;  // the answer that goes on
    std::string_view stop;  // the default
};

// At start, where the log folder cannot be locked: why (the core's
// message), what going on without the lock risks, and whether to.
Question GoOnWithoutLockQuestion(const Message& why);

// On leaving, where the log could not be saved: a closed window must never
// hold the user hostage, nor lose the log without asking. Why the save
// failed (the core's message), then whether to leave anyway.
Question LeaveAnywayQuestion(const Message& failure);

}  // namespace vadozoz::ui
