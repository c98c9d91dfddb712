// SPDX-License-Identifier: GPL-3.0-or-later
#include "box_look.h"

namespace vadozoz::ui {

BoxLook LookOf(const Message& message) {
    switch (message.kind) {
        case MessageKind::Validation:
            return {BoxIcon::None, ValidationTitle, message.text};
        case MessageKind::Information:
            return {BoxIcon::Information, AppTitle, message.text};
        case MessageKind::Warning:
            break;
    }
    return {BoxIcon::Warning, AppTitle, message.text};
}

BoxLook LookOf(const Question& question) {
    const bool informs = question.message.kind == MessageKind::Information;
    return {informs ? BoxIcon::Information : BoxIcon::Warning, AppTitle, question.message.text};
}

std::string ButtonLabel(std::string_view answer) { return "&" + std::string(answer); }

}  // namespace vadozoz::ui
