// SPDX-License-Identifier: GPL-3.0-or-later
#include "leave_prompt.h"

#include <string>

#include "question_box.h"
#include "ui/texts.h"

namespace vadozoz::ui {

bool ConfirmLeavingUnsaved(QWidget* parent, const Message& failure) {
    const std::string text = failure.text + "\r\n\r\n" + std::string(kLeaveAnywayQuestion);
    return Ask(parent, {{MessageKind::Warning, text}, kLeaveAnyway, kStay});
}

}  // namespace vadozoz::ui
