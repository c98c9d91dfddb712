// SPDX-License-Identifier: GPL-3.0-or-later
#include "box_look.h"

namespace vadozoz::ui {

// Warning, and any kind the switch does not name, falls through to the warning look.
BoxLook LookOf(const Message& message) {
    switch (message.kind) {
        case MessageKind::Validation:
            return {BoxIcon::None, kValidationTitle, message.text};
        case MessageKind::Information:
            return {BoxIcon::Information, kAppTitle, message.text};
        case MessageKind::Warning:
            break;
    }
    return {BoxIcon::Warning, kAppTitle, message.text};
}

BoxLook LookOf(const Question& question) {
    const bool informs = question.message.kind == MessageKind::Information;
    return {informs ? BoxIcon::Information : BoxIcon::Warning, kAppTitle, question.message.text};
}

std::string ButtonLabel(std::string_view answer) {
    // The "&" makes the answer's first letter its Alt key; an empty answer yields just "&".
    std::string label = "&";
    label += answer;
    return label;
}

}  // namespace vadozoz::ui
