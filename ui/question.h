// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "core/message.h"

namespace vadozoz::ui {

// A box that asks before the program goes on: its text, icon and title as
// for a message, the answer that goes on, and the one that stops. Stopping
// is the default and the Escape answer. Without `goOn` the box offers
// only `stop`: there is nothing the program can do for the user.
struct Question {
    Message message;
    std::string_view goOn;
    std::string_view stop;
};

}  // namespace vadozoz::ui
