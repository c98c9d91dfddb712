// SPDX-License-Identifier: GPL-3.0-or-later
#include "question.h"

#include "texts.h"

namespace vadozoz::ui {

Question GoOnWithoutLockQuestion(const Message& why) {
    return {{MessageKind::Warning, why.text + "\r\n\r\n" + std::string(kNoLockRisk)}, kGoOnWithoutLock, kEndNow};
}

}  // namespace vadozoz::ui
