// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "core/message.h"
#include "question.h"

namespace vadozoz::ui {

// What a box of the program's looks like, the same in every window; each
// toolkit only shows it with its own box.
enum class BoxIcon { None, Information, Warning };

struct BoxLook {
    BoxIcon icon;
    std::string_view title;
    std::string text;  // lines end in "\r\n"
};

// A message, with one OK button. A refusal of what was typed has no icon
// and a title of its own; the rest show their kind's icon under kAppTitle.
BoxLook LookOf(const Message& message);

// A question always shows an icon, the warning one unless it only informs,
// under kAppTitle.
BoxLook LookOf(const Question& question);

// An answer as its button says it: its first letter is the Alt key that
// presses it ("&" marks it for both toolkits).
std::string ButtonLabel(std::string_view answer);

}  // namespace vadozoz::ui
