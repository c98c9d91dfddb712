// SPDX-License-Identifier: GPL-3.0-or-later
#include "question.h"

#include "texts.h"

namespace vadozoz::ui {

// Two CR LF pairs leave one empty line between the core's reason and the risk text.
Question GoOnWithoutLockQuestion(const Message& why) {
    return {{MessageKind::Warning, why.text + "\r\n\r\n" + std::string(kNoLockRisk)}, kGoOnWithoutLock, kEndNow};
}

// Same layout: the failure's text, an empty line, then the question.
Question LeaveAnywayQuestion(const Message& failure) {
    return {{MessageKind::Warning, failure.text + "\r\n\r\n" + std::string(kLeaveAnywayQuestion)}, kLeaveAnyway, kStay};
}

}  // namespace vadozoz::ui
