// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace vadozoz {

// How the window shows a message: the kind picks the icon and the title.
enum class MessageKind {
    Validation,   // no icon, title kValidationTitle
    Information,  // information icon, title kAppTitle
    Warning,      // warning icon, title kAppTitle
};

struct Message {
    MessageKind kind;
    std::string text;
};

// A message with a notice below it, in one box: a notice is worth the
// warning icon.
inline Message WithNotice(Message message, std::string_view notice) {
    if (notice.empty()) return message;
    if (!message.text.empty()) message.text.append("\r\n\r\n");
    message.text.append(notice);
    if (message.kind == MessageKind::Information) message.kind = MessageKind::Warning;
    return message;
}

inline constexpr std::string_view kAppTitle = "Vadozoz";
inline constexpr std::string_view kValidationTitle = "Vadozoz_10";

}  // namespace vadozoz
